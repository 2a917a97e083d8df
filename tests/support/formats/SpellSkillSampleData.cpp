// The spell and skill pages' fixtures.
#include "support/formats/SpellSkillSampleData.h"

#include "support/formats/CaptionWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/LayoutWriter.h"

namespace spell_skill_sample {
namespace {

// The text is copied byte for byte with no terminator added.
std::vector<uint8_t> SpellSkillSampleBytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Each colour yields one disc frame, all of the same size; Entries passes kIconFrames copies of
// one colour, so an icon file holds that many identical frames.
std::vector<uint8_t> SpellSkillSamplePicture(int width, int height, std::vector<uint8_t> colours) {
  std::vector<qvfmt::EpfFrame> frames;
  for (uint8_t c : colours) frames.push_back(qvfmt::DiscFrame(width, height, c));
  return qvfmt::BuildEpf(frames, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

// The icon view: a raised panel, then the three content pictures (sunken
// wells of the content area, one shade each), drawn at the content place.
std::vector<uint8_t> SpellSkillViewPictures() {
  // Frame order matters: ViewLayout names frame 0 as the panel and frames 1 to 3 as the content
  // images.
  std::vector<qvfmt::EpfFrame> frames;
  qvfmt::EpfFrame back = qvfmt::BlankFrame(kViewFrame.Width(), kViewFrame.Height());
  // The arguments run top, left, bottom, right; false draws the raised panel.
  qvfmt::DrawBevel(back, 0, 0, kViewFrame.Height(), kViewFrame.Width(), false, qvfmt::ink::kShadow);
  frames.push_back(std::move(back));
  // Each item is written as uint8_t so that the braced list has a single element type, as
  // initializer_list deduction requires.
  for (uint8_t face : {kWellColour, uint8_t{qvfmt::ink::kDark}, uint8_t{qvfmt::ink::kBlack}}) {
    qvfmt::EpfFrame well = qvfmt::BlankFrame(kContentRect.Width(), kContentRect.Height());
    qvfmt::DrawBevel(well, 0, 0, kContentRect.Height(), kContentRect.Width(), true, face);
    frames.push_back(std::move(well));
  }
  return qvfmt::BuildEpf(frames, static_cast<uint16_t>(kViewFrame.Width()),
                         static_cast<uint16_t>(kViewFrame.Height()));
}

// Framed plates of one colour: the class backgrounds and the group buttons.
std::vector<uint8_t> SpellSkillPlates(int width, int height, const std::vector<uint8_t>& faces, bool sunken) {
  // Each face gives one frame, bevelled over its whole area, with sunken or raised shared by all
  // frames.
  std::vector<qvfmt::EpfFrame> frames;
  for (uint8_t face : faces) {
    qvfmt::EpfFrame f = qvfmt::BlankFrame(width, height);
    qvfmt::DrawBevel(f, 0, 0, height, width, sunken, face);
    frames.push_back(std::move(f));
  }
  return qvfmt::BuildEpf(frames, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

// The property dialog: a raised panel with one dark well under the icon,
// the title and the description with its requirement lines (light text,
// the unmet lines red), the OK button below it.
std::vector<uint8_t> SpellSkillPropertyPicture() {
  const int w = kPropertyRect.Width(), h = kPropertyRect.Height();
  qvfmt::EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, qvfmt::ink::kShadow);
  // The well is drawn after the panel, so it overwrites the panel's pixels inside its box.
  qvfmt::DrawBevel(f, kPropertyWell.top, kPropertyWell.left, kPropertyWell.bottom, kPropertyWell.right, true,
                   kWellColour);
  // A single-frame picture, frame 0 of which PropertyLayout's Noname control uses.
  return qvfmt::BuildEpf({f}, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
}

}  // namespace

// Buttons sit 40 pixels apart along the row, each 20 high and 30 wide to match the lssbtn plates:
// i = 0 gives {155, 10, 175, 40} and i = 2 gives {155, 90, 175, 120}.
Rect GroupButtonRect(int32_t i) { return Rect{155, 10 + i * 40, 175, 40 + i * 40}; }

std::string ViewLayout() {
  qvfmt::LayoutText t;
  // The image indices follow the frame order SpellSkillViewPictures builds.
  t.Control("Noname", kViewFrame).Image("lssview.epf", 0);
  t.Control("InContent", kContentRect).Image("lssview.epf", 1).Image("lssview.epf", 2).Image("lssview.epf", 3);
  t.Control("Property", kPropertyRect);
  // Controls are named BTN1 to BTN3; button i takes frames 2i and 2i + 1 of lssbtn.epf, so BTN1
  // gets the faces 21 and 22 and BTN3 gets 25 and 26.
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
  // The first Color call passes kTextInk and the second kTextPaper; Description uses the same
  // pair.
  t.Control("Title", Rect{20, 60, 36, 284}).Color(kTextInk).Color(kTextPaper);
  t.Control("Description", kDescriptionRect).Color(kTextInk).Color(kTextPaper);
  t.Control("OK", Rect{178, 120, 196, 180}).Value(6);
  return t.Text();
}

std::vector<qvfmt::ArchiveEntry> Entries() {
  std::vector<qvfmt::ArchiveEntry> e = {
      {"llspell.txt", SpellSkillSampleBytes(ViewLayout())},
      {"llsprop.txt", SpellSkillSampleBytes(PropertyLayout())},
      {"lssview.epf", SpellSkillViewPictures()},
      {"lssbtn.epf", SpellSkillPlates(30, 20, {21, 22, 23, 24, 25, 26}, false)},
      {"lssprop.epf", SpellSkillPropertyPicture()},
      {"lsspsk2.epf", SpellSkillPlates(120, 60, {30}, true)},
  };
  // This makes six icon files, "spell001.epf" to "spell003.epf" and "skill001.epf" to
  // "skill003.epf". Each is in IconColour's shade: for look 2, that is 120 on the spell page and
  // 140 on the skill page.
  for (int look = 1; look <= 3; ++look)
    for (int page = 0; page < 2; ++page) {
      const uint8_t colour = IconColour(look, page == 0);
      e.push_back({std::string(page == 0 ? "spell00" : "skill00") + static_cast<char>('0' + look) + ".epf",
                   SpellSkillSamplePicture(32, 32, std::vector<uint8_t>(kIconFrames, colour))});
    }
  // The loops give 5 × 2 × 2 = 20 plates, such as "lsspw.epf", "lsspwm.epf", "lsskw.epf" and
  // "lsskwm.epf". Each letter c gets colour 32 + c.
  const char* const letters = "wrzpm";
  for (int c = 0; c < 5; ++c)
    for (const char* prefix : {"lssp", "lssk"})
      for (const char* tab : {"", "m"})
        e.push_back({std::string(prefix) + letters[c] + tab + ".epf",
                     SpellSkillPlates(120, 60, {static_cast<uint8_t>(32 + c)}, true)});
  return e;
}

// Rows with no fields open and close each page's block. A prerequisite such as "Flame/5" names a
// row earlier in the same block.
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
