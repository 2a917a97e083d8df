// The sample data set as make-sample-data builds it, against what the
// program reads while a new player plays the sample adventure through: the
// start screens, character creation, the game screen, the start map, the
// villager's question, the fight and the travel to the village and back. A
// reviewed list names the entries of that play; beside it, every picture a
// layout of the set names and every monster of the monster table must be in
// the set as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Adventure/ZA_MonsterData.h"
#include "Adventure/ZA_MonsterDataTable.h"
#include "Adventure/ZA_TextColumns.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "display/AlbumFile.h"
#include "display/ImageLib.h"
#include "display/MpfImage.h"
#include "panels/GameMessagePane.h"
#include "panes/LayoutControl.h"
#include "panes/LayoutFileIO.h"
#include "panes/PopupMenuPane.h"
#include "platform/File.h"
#include "support/TempDir.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ConfigFileWriter.h"
#include "world/GameMessage.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif

namespace {

struct ManifestEntry {
  const char* archive;
  const char* name;
};

// What the play reads, by archive. Start-up: the palette, the message
// table and the fonts, the start screens' layouts and pictures, the
// version and the announcement. The game: the adventure's tables, people,
// patterns, scripts and start map; the map's tiles, their flags, shades and
// animations; the figures' parts; the icons of what the player holds; the
// sounds and the effect of the skills he uses; the game screen's panels,
// orbs, bar, message and question dialogs; the intro movie the start
// script shows; the village's map and its objects; the palettes of every
// picture family; the monsters' sprites (checked apart below).
// clang-format off
constexpr ManifestEntry kPlayThroughEntries[] = {
    {"Qorvin.dat", "qorvin.pal"},      {"Qorvin.dat", "Skill.tbl"},      {"Qorvin.dat", "item001.epf"},
    {"Qorvin.dat", "item002.epf"},     {"Qorvin.dat", "emot01.epf"},     {"Qorvin.dat", "Clock01.epf"},
    {"Qorvin.dat", "1.wav"},           {"Qorvin.dat", "2.wav"},          {"Qorvin.dat", "3.wav"},
    {"national.dat", "msg.tbl"},       {"national.dat", "daz.lft"},      {"national.dat", "qv.lft"},
    {"national.dat", "addimg.pcx"},    {"setoa.dat", "skill001.epf"},    {"setoa.dat", "spell001.epf"},
    {"setoa.dat", "zymbk00.epf"},      {"advg.dat", "mouse.epf"},        {"advg.dat", "lterm.txt"},
    {"advg.dat", "ltermbk.epf"},       {"advg.dat", "ltermbtn.epf"},     {"advg.dat", "lmain.txt"},
    {"advg.dat", "lmain_av.txt"},      {"advg.dat", "lmainbk.epf"},      {"advg.dat", "lmainbtn.epf"},
    {"advg.dat", "lcre_av.txt"},       {"advg.dat", "lcrebk.epf"},       {"advg.dat", "lcrebtn.epf"},
    {"advg.dat", "lcresex.epf"},       {"advg.dat", "lback.txt"},        {"advg.dat", "lback01.epf"},
    {"advg.dat", "lstat.txt"},         {"advg.dat", "status.epf"},       {"advg.dat", "lscroll.txt"},
    {"advg.dat", "scroll.epf"},        {"advg.dat", "lmsg.txt"},         {"advg.dat", "lmerc.txt"},
    {"advg.dat", "npcdlg.epf"},        {"advg.dat", "DlgFrame.epf"},     {"advg.dat", "DlgBack.epf"},
    {"advg.dat", "butt001.epf"},       {"advg.dat", "orb001.epf"},       {"advg.dat", "orb002.epf"},
    {"advg.dat", "invback.epf"},       {"advg.dat", "panbtn.epf"},       {"advg.dat", "barbtn.epf"},
    {"advg.dat", "botbtn.epf"},        {"advg.dat", "spelled.epf"},      {"advg.dat", "intro"},
    {"advg.dat", "field001.txt"},      {"advg.dat", "field001.pcx"},     {"adv.dat", "Version.nfo"},
    {"adv.dat", "announce.txt"},       {"adv.dat", "000001.map"},        {"adv.dat", "bi_item.daz"},
    {"adv.dat", "bi_mon.daz"},         {"adv.dat", "bi_skill.daz"},      {"adv.dat", "bi_spell.daz"},
    {"adv.dat", "human1.txt"},         {"adv.dat", "pattern.txt"},       {"adv.dat", "START.txt"},
    {"adv.dat", "TOWN.txt"},           {"seo.dat", "GOTP.DAT"},          {"seo.dat", "gndattr.tbl"},
    {"seo.dat", "tilea.bmp"},          {"seo.dat", "gndani.tbl"},        {"ia.dat", "SOTP.DAT"},
    {"ia.dat", "stcani.tbl"},          {"ia.dat", "stc00013.hpf"},       {"ia.dat", "stc00014.hpf"},
    {"ia.dat", "stc00015.hpf"},        {"ia.dat", "stc01997.hpf"},       {"ia.dat", "stc06842.hpf"},
    {"roh.dat", "Effect.tbl"},         {"roh.dat", "Efct001.efa"},       {"roh.dat", "meffect.tbl"},
    {"roh.dat", "Mefc000.epf"},        {"khan.dat", "palB000.pal"},      {"hades.dat", "mns000.pal"},
    {"advg.dat", "luser.txt"},         {"advg.dat", "luser.epf"},        {"adv.dat", "000002.map"},
    {"ia.dat", "stc00016.hpf"},        {"ia.dat", "stc00017.hpf"},       {"ia.dat", "stc00018.hpf"},
    {"ia.dat", "stc00019.hpf"},        {"ia.dat", "stc00020.hpf"},
    // The family palettes and their tables, the colour ramps of the hair,
    // and the figures' hair over and behind the body and the scabbard.
    {"Qorvin.dat", "color.tbl"},       {"Qorvin.dat", "item000.pal"},    {"Qorvin.dat", "itempal.tbl"},
    {"seo.dat", "mpt.pal"},            {"seo.dat", "mpt0000.tbl"},       {"seo.dat", "mpt0001.tbl"},
    {"seo.dat", "mptpal.tbl"},         {"ia.dat", "stc.pal"},            {"ia.dat", "stc0000.tbl"},
    {"ia.dat", "stcpal.tbl"},          {"setoa.dat", "gui00.pal"},       {"advg.dat", "pal_av00.pal"},
    {"roh.dat", "eff000.pal"},         {"khan.dat", "palF000.pal"},      {"khan.dat", "palH.tbl"},
    {"khan.dat", "ME00701.epf"},       {"khan.dat", "WF00702.epf"},      {"khan.dat", "MP02602.epf"},
};
// clang-format on

constexpr const char* kManifestArchives[] = {"Qorvin.dat", "seo.dat",   "khan.dat", "setoa.dat", "national.dat",
                                             "ia.dat",     "hades.dat", "roh.dat",  "adv.dat",   "advg.dat"};

// Runs the sample data builder over a folder; true when it succeeded.
bool BuildSampleDataInto(const std::string& folder) {
  const std::string command = "\"" + std::string(QV_SAMPLE_DATA_BUILDER) + "\" \"" + folder + "\" >/dev/null";
  return std::system(command.c_str()) == 0;
}

class SampleDataManifest : public testing::Test {
 protected:
  void SetUp() override {
    if (std::string(QV_SAMPLE_DATA_BUILDER).empty()) GTEST_SKIP() << "built without the sample data builder";
    ASSERT_TRUE(BuildSampleDataInto(dir.Path()));
    for (const char* name : kManifestArchives) {
      auto archive = std::make_unique<FastFile>();
      ASSERT_EQ(archive->OpenHostPath(dir.File(name)), 1) << name << ": " << archive->LastError();
      archives[name] = std::move(archive);
    }
  }

  // The bytes of an entry; empty when the archive lacks it.
  std::vector<uint8_t> Read(const std::string& archive, const std::string& name) {
    FastFile* file = archives.at(archive).get();
    FastFileHandle* h = file->OpenEntry(name.c_str());
    if (!h) return {};
    const uint8_t* data = file->GetData(h);
    std::vector<uint8_t> bytes(data, data + FastFile::GetSize(h));
    FastFile::CloseEntry(h);
    return bytes;
  }
  // The archive of the set that holds the name, or null.
  FastFile* Holder(const std::string& name) {
    for (auto& [archiveName, archive] : archives)
      if (FastFileHandle* h = archive->OpenEntry(name.c_str())) {
        FastFile::CloseEntry(h);
        return archive.get();
      }
    return nullptr;
  }

  TempDir dir;
  std::map<std::string, std::unique_ptr<FastFile>> archives;
};

}  // namespace

TEST_F(SampleDataManifest, EveryEntryOfThePlayThroughIsWritten) {
  for (const ManifestEntry& e : kPlayThroughEntries)
    EXPECT_FALSE(Read(e.archive, e.name).empty()) << e.archive << ": " << e.name;
}

TEST_F(SampleDataManifest, EveryPictureALayoutNamesIsThereWithItsFrame) {
  int layouts = 0;
  for (auto& [archiveName, archive] : archives)
    for (size_t i = 0; i < archive->EntryCount(); ++i) {
      const std::string name = archive->EntryName(i);
      if (name.size() < 5 || name[0] != 'l' || name.substr(name.size() - 4) != ".txt") continue;
      const std::vector<uint8_t> text = Read(archiveName, name);
      LayoutFromMem in;
      in.SetBuffer(text.data(), static_cast<int>(text.size()));
      ++layouts;
      LayoutControl control;
      int blocks = 0;
      while (in.ReadControl(control)) {
        ++blocks;
        for (int32_t k = 0; k < control.GetImageCount(); ++k) {
          LayoutImage image;
          ASSERT_TRUE(control.GetImage(static_cast<uint32_t>(k), &image));
          FastFile* holder = Holder(image.name);
          ASSERT_NE(holder, nullptr) << name << " names " << image.name;
          if (image.name.find(".epf") == std::string::npos) continue;
          int32_t width = 0, height = 0, frames = 0;
          ImageLib::ReadEpfHeader(image.name.c_str(), &width, &height, &frames, holder);
          EXPECT_LT(image.frame, frames) << name << ": " << control.Name() << " " << image.name;
        }
        control.Clear();
      }
      EXPECT_GT(blocks, 0) << name;
    }
  EXPECT_GE(layouts, 10);
}

TEST_F(SampleDataManifest, EveryMonsterOfTheTableHasItsSpriteAndPalette) {
  // The monsters the story creates, by name (a new game's script hands
  // over to it).
  const std::vector<uint8_t> script = Read("adv.dat", std::string(adventure_sample::kStoryScriptName) + ".txt");
  std::set<std::string> created;
  const std::string text(script.begin(), script.end());
  for (size_t at = text.find("CreateCreature"); at != std::string::npos; at = text.find("CreateCreature", at + 1)) {
    const size_t open = text.find('"', at), close = text.find('"', open + 1);
    ASSERT_NE(close, std::string::npos);
    created.insert(text.substr(open + 1, close - open - 1));
  }
  // Every row of the monster table the server reads, created at the start
  // or by a later script, has its sprite.
  ASSERT_EQ(GetHadesArchive()->OpenHostPath(dir.File("hades.dat")), 1);
  ZA_MonsterDataTable table;
  ASSERT_EQ(GetAdvArchive()->OpenHostPath(dir.File("adv.dat")), 1);
  EXPECT_TRUE(table.LoadFromArchive(ZA_MonsterDataTable::kArchiveEntry).complete);
  EXPECT_EQ(table.Count(), 5) << "the squirrel, the wolf, the king and the band of two";
  std::set<uint32_t> sprites;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const ZA_MonsterData* row = table.GetAt(i);
    ASSERT_NE(row, nullptr);
    char sprite[32];
    std::snprintf(sprite, sizeof sprite, "mns%03u.mpf", static_cast<unsigned>(row->spriteNumber));
    SCOPED_TRACE(sprite);
    sprites.insert(row->spriteNumber);
    MpfImage image;
    int32_t paletteId = 0;
    ASSERT_TRUE(image.Load(GetHadesArchive(), sprite, &paletteId));
    EXPECT_GE(image.GetFrameCount(), 8);
    char palette[32];
    std::snprintf(palette, sizeof palette, "mns%03d.pal", static_cast<int>(image.GetPaletteNumber()));
    EXPECT_EQ(Read("hades.dat", palette).size(), 768u) << palette;
  }
  EXPECT_EQ(sprites.size(), 5u) << "each monster looks like itself";
  int monsters = 0;
  for (const std::string& name : created)
    if (table.FindByName(name.c_str())) ++monsters;  // the rest are people of the character file
  EXPECT_EQ(monsters, 4) << "the squirrel, the wolf and the band of two";
  GetHadesArchive()->Close();
  GetAdvArchive()->Close();
}

// The program reads every message of the table as the builder wrote it:
// none starts with a blank, which the reading would drop.
TEST_F(SampleDataManifest, EveryMessageReadsAsWritten) {
  const std::vector<uint8_t> table = Read("national.dat", "msg.tbl");
  std::vector<std::string> written;
  const std::string text(table.begin(), table.end());
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    std::string line = text.substr(at, end - at);
    std::replace(line.begin(), line.end(), '^', '\n');
    written.push_back(line);
    at = end + 2;
  }
  std::vector<char> block(table.begin(), table.end());
  const char* read[Language::kMessageCount] = {};
  const int count = Language::SplitLines(block.data(), block.size(), read, Language::kMessageCount);
  ASSERT_EQ(static_cast<size_t>(count), written.size());
  for (int i = 0; i < count; ++i) EXPECT_EQ(read[i], written[static_cast<size_t>(i)]) << "message " << i;
}

// The album's notices: a picture's line and its note, and a refusal, share
// one notice line and stay whole on it with the largest number they carry
// (the album's last place, an hour's minutes). The messages are read as the
// program reads the table, which drops the blanks a line starts with: the
// blank between a line and its note must end the line.
TEST_F(SampleDataManifest, AlbumNoticesFitTheNoticeLine) {
  std::vector<uint8_t> table = Read("national.dat", "msg.tbl");
  ASSERT_FALSE(table.empty());
  std::vector<char> block(table.begin(), table.end());
  const char* read[Language::kMessageCount] = {};
  const int count = Language::SplitLines(block.data(), block.size(), read, Language::kMessageCount);
  const std::vector<std::string> messages(read, read + count);
  const size_t columns = static_cast<size_t>(GameMessagePane::kGameFrame.Width() / GameMessagePane::kCellWidth - 1);
  using namespace album_notice;
  const struct {
    int line, note;
    int64_t number;
  } cases[] = {{kStoredMessage, kStoredNote, AlbumFile::kSlotCount},
               {kWaitMessage, kWaitNote, 60},
               {kNoAlbumMessage, -1, 0},
               {kStoreFailedMessage, -1, 0}};
  for (const auto& c : cases) {
    ASSERT_LT(static_cast<size_t>(std::max(c.line, c.note)), messages.size());
    const std::string line = FormatMessageNumber(messages[static_cast<size_t>(c.line)].c_str(), c.number);
    std::string shown = line;
    if (c.note >= 0) {
      const std::string& note = messages[static_cast<size_t>(c.note)];
      ASSERT_FALSE(line.empty() || note.empty()) << c.line;
      EXPECT_TRUE(line.back() == ' ' || note.front() == ' ')
          << "no blank between \"" << line << "\" and \"" << note << "\"";
      shown += note;
    }
    EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;
    EXPECT_LE(shown.size(), columns) << shown;
  }
}

// The story's lines are written from its creatures' records: a name without
// one is refused by name, never written with another creature's flag and
// message.
TEST(SampleStoryFoes, AnUnknownNameIsRefusedAndEachKnownOneFindsItsOwnRecord) {
  for (const adventure_sample::StoryFoe& foe : adventure_sample::kStoryFoes)
    EXPECT_EQ(&adventure_sample::SampleFoe(foe.name), &foe) << foe.name;
  try {
    adventure_sample::SampleFoe("곰");
    ADD_FAILURE() << "an unknown creature was answered";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"곰\""), std::string::npos) << e.what();
  }
}

// The builder run again over the folder a player played in (as every
// `make run` does) refreshes what it owns and keeps what the program and
// the player wrote there: a setting changed in the game's settings, a
// spell book line, the save.
TEST_F(SampleDataManifest, ABuildOverAPlayedFolderKeepsThePlayersFilesAndRefreshesItsOwn) {
  const auto read = [this](const std::string& name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(plat::ReadWholeFile(dir.File(name), bytes)) << name;
    return std::string(bytes.begin(), bytes.end());
  };
  const auto write = [this](const std::string& name, const std::string& text) {
    ASSERT_TRUE(plat::AtomicWriteFile(dir.File(name), text)) << name;
  };
  // What the player's play left: the walking scroll set smooth, the attack
  // spell's first line changed, the portrait and profile his own, a save.
  std::string settings = read(qvfmt::kSampleConfigName);
  const size_t scroll = settings.find("ScrollLevel : 0");
  ASSERT_NE(scroll, std::string::npos) << settings;
  settings.replace(scroll, 15, "ScrollLevel : 1");
  write(qvfmt::kSampleConfigName, settings);
  std::string spells = read("adventure/SpellBook.cfg");
  const size_t line = spells.find("Spell0:");
  ASSERT_NE(line, std::string::npos) << spells;
  spells.replace(line, spells.find('\n', line) - line, "Spell0:My own words");
  write("adventure/SpellBook.cfg", spells);
  const std::string skills = read("adventure/SkillBook.cfg") + "Skill:again\n";
  write("adventure/SkillBook.cfg", skills);
  write("adventure/portrait.epf", "his picture");
  write("adventure/profile.txt", "his words");
  write("adventure/save.dat", "his save");
  // What the builder owns, gone stale as an older build left it.
  const std::string messages = read("national.dat"), music = read("music/1.mus"), servers = read("mServer2.tbl");
  ASSERT_FALSE(messages.empty() || music.empty() || servers.empty());
  for (const char* owned : {"national.dat", "music/1.mus", "mServer2.tbl"}) write(owned, "stale");

  ASSERT_TRUE(BuildSampleDataInto(dir.Path()));
  EXPECT_EQ(read(qvfmt::kSampleConfigName), settings);
  EXPECT_EQ(read("adventure/SpellBook.cfg"), spells);
  EXPECT_EQ(read("adventure/SkillBook.cfg"), skills);
  EXPECT_EQ(read("adventure/portrait.epf"), "his picture");
  EXPECT_EQ(read("adventure/profile.txt"), "his words");
  EXPECT_EQ(read("adventure/save.dat"), "his save");
  EXPECT_EQ(read("national.dat"), messages);
  EXPECT_EQ(read("music/1.mus"), music);
  EXPECT_EQ(read("mServer2.tbl"), servers);
}

// Where the player has none yet, the shipped settings and books are written.
TEST(SampleDataBuild, AFreshFolderGetsTheShippedSettingsAndBooks) {
  if (std::string(QV_SAMPLE_DATA_BUILDER).empty()) GTEST_SKIP() << "built without the sample data builder";
  TempDir dir;
  ASSERT_TRUE(BuildSampleDataInto(dir.Path()));
  const struct {
    const char* name;
    std::string text;
  } kShipped[] = {{qvfmt::kSampleConfigName, qvfmt::SampleConfigFile()},
                  {"adventure/SpellBook.cfg", adventure_sample::SpellBookText()},
                  {"adventure/SkillBook.cfg", adventure_sample::SkillBookText()}};
  for (const auto& file : kShipped) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(dir.File(file.name), bytes)) << file.name;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), file.text) << file.name;
  }
}

// The character menu's first item sends the ordinary click, which makes the
// person say his line: the table names it for that, not for a look window
// that never comes.
TEST_F(SampleDataManifest, TheCharacterMenusFirstItemIsNamedForTheTalkItGives) {
  const std::vector<uint8_t> table = Read("national.dat", "msg.tbl");
  std::vector<char> block(table.begin(), table.end());
  const char* read[Language::kMessageCount] = {};
  const int count = Language::SplitLines(block.data(), block.size(), read, Language::kMessageCount);
  ASSERT_GT(count, PopupMenuPane::kWhisperMessage);
  EXPECT_STREQ(read[PopupMenuPane::kClickMessage], "Talk");
}
