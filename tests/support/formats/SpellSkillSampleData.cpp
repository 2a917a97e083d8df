// The spell and skill pages' fixtures.
#include "support/formats/SpellSkillSampleData.h"

#include "support/formats/EpfWriter.h"
#include "support/formats/LayoutWriter.h"

namespace spell_skill_sample {
namespace {

std::vector<uint8_t> SpellSkillSampleBytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> SpellSkillSamplePicture(int width, int height, std::vector<uint8_t> colours) {
  std::vector<qvfmt::EpfFrame> frames;
  for (uint8_t c : colours) frames.push_back(qvfmt::DiscFrame(width, height, c));
  return qvfmt::BuildEpf(frames, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

}  // namespace

Rect GroupButtonRect(int32_t i) { return Rect{155, 10 + i * 40, 175, 40 + i * 40}; }

std::string ViewLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kViewFrame).Image("lssview.epf", 0);
  t.Control("InContent", kContentRect).Image("lssview.epf", 1).Image("lssview.epf", 2).Image("lssview.epf", 3);
  t.Control("Property", kPropertyRect);
  for (int32_t i = 0; i < 3; ++i)
    t.Control(("BTN" + std::to_string(i + 1)).c_str(), GroupButtonRect(i))
        .Image("lssbtn.epf", 2 * i)
        .Image("lssbtn.epf", 2 * i + 1);
  return t.Text();
}

std::string PropertyLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kPropertyRect).Image("lssprop.epf", 0);
  t.Control("Icon", Rect{16, 16, 48, 48});
  t.Control("Title", Rect{20, 60, 36, 284}).Color(kTextInk).Color(kTextPaper);
  t.Control("Description", kDescriptionRect).Color(kTextInk).Color(kTextPaper);
  t.Control("OK", Rect{178, 120, 196, 180}).Value(6);
  return t.Text();
}

std::vector<qvfmt::ArchiveEntry> Entries() {
  std::vector<qvfmt::ArchiveEntry> e = {
      {"llspell.txt", SpellSkillSampleBytes(ViewLayout())},
      {"llsprop.txt", SpellSkillSampleBytes(PropertyLayout())},
      {"lssview.epf", SpellSkillSamplePicture(240, 180, {11, 12, 13, 14})},
      {"lssbtn.epf", SpellSkillSamplePicture(30, 20, {21, 22, 23, 24, 25, 26})},
      {"lssprop.epf", SpellSkillSamplePicture(300, 200, {15})},
      {"lsspsk2.epf", SpellSkillSamplePicture(120, 60, {30})},
  };
  for (int look = 1; look <= 3; ++look)
    for (int page = 0; page < 2; ++page) {
      const uint8_t colour = IconColour(look, page == 0);
      e.push_back({std::string(page == 0 ? "spell00" : "skill00") + static_cast<char>('0' + look) + ".epf",
                   SpellSkillSamplePicture(32, 32, std::vector<uint8_t>(kIconFrames, colour))});
    }
  const char* const letters = "wrzpm";
  for (int c = 0; c < 5; ++c)
    for (const char* prefix : {"lssp", "lssk"})
      for (const char* tab : {"", "m"})
        e.push_back({std::string(prefix) + letters[c] + tab + ".epf",
                     SpellSkillSamplePicture(120, 60, {static_cast<uint8_t>(32 + c)})});
  return e;
}

std::vector<qvfmt::MetaRowContents> ClassRows() {
  // Fields: level/grade/second, icon/x/y/group, five minimums, two
  // prerequisites, the description.
  return {
      {"Spell", {}},
      {"Spark", {"1/0/0", "0/8/8/0", "0/0/0/0/0", "0/0", "0/0", "A small spark.$Hurts one foe."}},
      {"Flame", {"12/0/0", "1/48/8/0", "0/10/0/0/0", "Spark/2", "0/0", "A ring of fire."}},
      {"Storm", {"1/3/0", "2/8/48/0", "0/0/0/0/0", "Flame/5", "0/0", "Rain and thunder.$Needs a grade."}},
      {"Calm", {"1/0/4", "3/8/8/0", "0/0/0/0/0", "0/0", "0/0", "First of the second path."}},
      {"Still", {"1/0/4", "0/48/8/1", "0/0/0/0/0", "0/0", "0/0", "Second group."}},
      {"Void", {"1/0/4", "1/88/8/2", "0/0/0/0/0", "0/0", "0/0", "Third group."}},
      {"Spell_End", {}},
      {"Skill", {}},
      {"Kick", {"1/0/0", "0/8/8/0", "0/0/0/0/0", "0/0", "0/0", "A swift kick."}},
      {"Sweep", {"5/0/0", "1/48/8/0", "10/0/0/0/0", "Kick/1", "0/0", "Knocks down."}},
      {"Focus", {"1/2/0", "2/8/48/0", "0/0/0/0/0", "0/0", "0/0", "Inner calm."}},
      {"Skill_End", {}},
  };
}

}  // namespace spell_skill_sample
