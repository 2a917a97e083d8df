// Builds the sample data set the program starts on: the ten data archives
// and the adventure folder, made from the same writers the tests use. The
// set grows as the program reads more of its data. Built again over the
// same folder, it refreshes what it owns (the archives, the music, the
// server table) and keeps what the program and the player write there: the
// settings, the spell and skill books, the portrait and profile only go
// where none is yet, and the saves, screenshots and lists are never touched.
//
//   make-sample-data <folder>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FontConverter.h"
#include "platform/File.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/ConfigFileWriter.h"
#include "support/formats/EmployeeSampleData.h"
#include "support/formats/ExchangeSampleData.h"
#include "support/formats/FieldMapSampleData.h"
#include "support/formats/FigureSampleData.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/InfoDeedsSampleData.h"
#include "support/formats/MapFileWriter.h"
#include "support/formats/MapSampleData.h"
#include "support/formats/MonsterSampleData.h"
#include "support/formats/PaletteSampleData.h"
#include "support/formats/ServerListWriter.h"
#include "support/formats/SoundSampleWriter.h"
#include "support/formats/StorySampleData.h"
#include "support/formats/TerritorySampleData.h"
#include "support/formats/TownMapSampleData.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The message table: one message per line, '^' a line break.
std::string MessageTable() {
  std::string text;
  for (int i = 0; i < 91; ++i) {
    char line[96];
    // The start screens show these three.
    if (i == 0) {
      std::snprintf(line, sizeof line, "Read the notice to its end, then choose OK.\r\n");
    } else if (i >= 1 && i <= 3) {
      // The board's answers: an article or mail that is gone, a highlight
      // the server refused.
      static const char* const kBoardLines[3] = {"This article is no longer on the board.",
                                                 "This mail is no longer in the mailbox.",
                                                 "The article could not be highlighted."};
      std::snprintf(line, sizeof line, "%s\r\n", kBoardLines[i - 1]);
    } else if (i == 5 || i == 6) {
      // The gold dialogs' prompt lines.
      std::snprintf(line, sizeof line, "%s\r\n", i == 5 ? "How much gold to drop?" : "How much gold to give?");
    } else if (i == 7) {
      // The server's refusal of a greeting, and a log-in left unanswered.
      std::snprintf(line, sizeof line, "The server did not answer or let you in. Please try again later.\r\n");
    } else if (i == 20 || i == 21) {
      // The password change: the two new passwords differ; it was done.
      std::snprintf(line, sizeof line, "%s\r\n",
                    i == 20 ? "The new password and its confirmation differ. Type them again."
                            : "Your password has been changed.");
    } else if (i == 26) {
      std::snprintf(line, sizeof line, "Local play\r\n");
    } else if (i == 27) {
      std::snprintf(line, sizeof line, "Connect: start   Setup: line   Space: keyboard   Exit: quit\r\n");
    } else if (i == 25) {
      // The leave alert, once the server lets the player go.
      std::snprintf(line, sizeof line, "You may leave now. Choose OK for the main menu.\r\n");
    } else if (i == 31) {
      // The leave alert, while it waits for the server.
      std::snprintf(line, sizeof line, "Leaving the game... waiting for the world.\r\n");
    } else if (i == 32) {
      // The reconnect alert.
      std::snprintf(line, sizeof line, "The link to the world was lost. OK starts again, No leaves the game.\r\n");
    } else if (i == 33) {
      // The board's question before a delete (Yes and No buttons).
      std::snprintf(line, sizeof line, "Delete it for good?\r\n");
    } else if (i == 35) {
      // The town map on a map it has no picture of.
      std::snprintf(line, sizeof line, "There is no map of this place.\r\n");
    } else if (i == 34) {
      // The word of the item amount prompt, "%s [ 0 - %d ]: ".
      std::snprintf(line, sizeof line, "Amount\r\n");
    } else if (i == 44 || i == 46) {
      // The hired merchant's prompts: items put into the shop, money taken out.
      std::snprintf(line, sizeof line, "%s\r\n",
                    i == 44 ? employee_sample::kPutPrompt : employee_sample::kWithdrawPrompt);
    } else if (i == 45) {
      // The NPC goods' quantity prompt.
      std::snprintf(line, sizeof line, "How many?\r\n");
    } else if (i >= 36 && i <= 43) {
      // The emoticons' names and descriptions.
      static const char* const kEmoticons[8] = {
          "Smile;A warm smile",    "Laugh;A hearty laugh", "Sad;Tears well up",    "Angry;Red with anger",
          "Surprise;Eyes wide open", "Shy;A bashful blush",  "Love;Hearts all around", "Sleepy;A long yawn"};
      std::snprintf(line, sizeof line, "%s\r\n", kEmoticons[i - 36]);
    } else if (i >= 50 && i <= 52) {
      // The game settings' page-choice row: its name, then how the page
      // keys choose a half (flag clear, flag set).
      static const char* const kPageChoice[3] = {"Skill and spell halves", "Shift picks", "Each press flips"};
      std::snprintf(line, sizeof line, "%s\r\n", kPageChoice[i - 50]);
    } else if (i == 53) {
      // The group invitation; "%s" stands for the inviter's name.
      std::snprintf(line, sizeof line, "%s asks you into a group.\r\n", "%s");
    } else if (i >= 64 && i <= 67) {
      // The game settings' own rows: the group invitation alerts (" : ON"
      // or " : OFF" follows), the walking scroll and its two speeds.
      static const char* const kSettingRows[4] = {"Group invitation alerts", "Walking scroll", "Quick", "Smooth"};
      std::snprintf(line, sizeof line, "%s\r\n", kSettingRows[i - 64]);
    } else if (i >= 68 && i <= 73) {
      // The album snapshot's lines; "%d" is the one number a line carries.
      // A line and the note after it share one notice line of 48
      // characters, so both are short, and the line ends with the blank
      // between them: the table drops the blanks a message starts with.
      static const char* const kAlbumLines[6] = {
          "Taken as album picture %d. ",           "Look in the album.",       "No album could be opened or made.",
          "The album could not take the picture.", "Next picture in %d min. ", "One picture an hour."};
      std::snprintf(line, sizeof line, "%s\r\n", kAlbumLines[i - 68]);
    } else if (i >= 78 && i <= 80) {
      // The bottom buttons' tips: group, screenshot, mail.
      static const char* const kBottomTips[3] = {"Group answer on or off", "Picture of your character for the album",
                                                 "Mail box"};
      std::snprintf(line, sizeof line, "%s\r\n", kBottomTips[i - 78]);
    } else if (i >= 28 && i <= 30) {
      // The block list's action line and its two name lines.
      static const char* const kBlockPrompts[3] = {"Block list - Shift+?: show  a: add  d: remove  ",
                                                   "Block whose words: ", "Hear again: "};
      std::snprintf(line, sizeof line, "%s\r\n", kBlockPrompts[i - 28]);
    } else if (i == 22) {
      // The prompt of an NPC's text question.
      std::snprintf(line, sizeof line, "Answer:\r\n");
    } else if (i >= 87 && i <= 89) {
      // The bottom bar's button tips.
      static const char* const kBarTips[3] = {"Help", "Town map", "Group"};
      std::snprintf(line, sizeof line, "%s\r\n", kBarTips[i - 87]);
    } else if (i >= 8 && i <= 17) {
      // The ten chat macros a new character starts with.
      static const char* const kMacros[10] = {"Hello!",         "Thank you.",   "Well met, traveller.", "Follow me.",
                                              "Wait a moment.", "Need a hand?", "Good hunting!",        "See you later.",
                                              "Sorry!",         "Farewell!"};
      std::snprintf(line, sizeof line, "%s\r\n", kMacros[i - 8]);
    } else if (i >= 54 && i <= 63) {
      // The requirements of a skill or spell in the information window:
      // level, master, second level (its number), the five attribute
      // minimums, then the prerequisite label and its empty value.
      static const char* const kRequirements[10] = {"Level", "Master", "Second level %d", "STR", "INT",
                                                    "WIS",   "DEX",    "CON",             "Needs ", "none"};
      std::snprintf(line, sizeof line, "%s\r\n", kRequirements[i - 54]);
    } else if (i >= 74 && i <= 77) {
      // The album's questions; the numbers are pictures and places.
      static const char* const kAlbumQuestions[4] = {"Take picture %d out of the album?", "Save picture %d as a file?",
                                                     "Move picture %d to place %d?",
                                                     "Place %d holds a picture. Put this one there instead?"};
      std::snprintf(line, sizeof line, "%s\r\n", kAlbumQuestions[i - 74]);
    } else if (i >= 81 && i <= 85) {
      // A character's menu: talk (the ordinary click, which makes the
      // person say his line), the group item (invite, take out as the
      // leader, a member's own), whisper.
      static const char* const kCharacterMenu[5] = {"Talk", "Invite to group", "Remove from group", "Leave the group",
                                                    "Whisper"};
      std::snprintf(line, sizeof line, "%s\r\n", kCharacterMenu[i - 81]);
    } else {
      // The rest: the board's write refusal, character creation's look and
      // name refusals, a text answer too long, an action that does
      // nothing, the count dialog's title, two trade lines, the town card
      // of an unknown town and the interface guide's hint.
      static const struct {
        int number;
        const char* text;
      } kOthers[] = {{4, "The board did not take the article."},
                     {18, "This look cannot be chosen. Pick another hair or colour."},
                     {19, "That name is taken. Choose another."},
                     {23, "The answer is too long."},
                     {24, "Nothing happens."},
                     {47, "How many?"},
                     {48, "This item cannot be traded."},
                     {49, "The trade was called off."},
                     {86, "Unknown town"},
                     {90, "Point at a part of the picture to read about it."}};
      const char* text = nullptr;
      for (const auto& other : kOthers)
        if (other.number == i) text = other.text;
      if (!text) {
        std::fprintf(stderr, "make-sample-data: message %d has no text\n", i);
        std::abort();
      }
      std::snprintf(line, sizeof line, "%s\r\n", text);
    }
    text += line;
  }
  return text;
}

std::string SkillMotionTable() {
  // Skill motion 0 (image 'a', frames from 0, two poses per facing) for the
  // sample sword's look.
  char row[64];
  std::snprintf(row, sizeof row, "0 0 0 2 %d\n", figure_sample::kSword);
  return std::string("; skill motions: row, image, first frame, poses - 1, then the weapon looks it allows\n") + row;
}

// A file the program writes from then on as the player changes it: the
// shipped one goes only where there is none yet.
bool SampleDataWriteUnlessPresent(const std::string& path, const std::string& text,
                                  plat::FileAccess access = plat::FileAccess::Shared) {
  if (plat::FileExists(path)) return true;
  return plat::AtomicWriteFile(path, text.data(), text.size(), access);
}

bool WriteArchive(const std::string& folder, const std::string& name, std::vector<qvfmt::ArchiveEntry> entries) {
  // The start screens' files of the two archives written whole below.
  if (name == "adv.dat" || name == "national.dat")
    for (auto& e : gui_sample::Entries(name)) entries.push_back(std::move(e));
  std::vector<uint8_t> bytes;
  std::string error;
  if (!qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes, &error)) {
    std::fprintf(stderr, "make-sample-data: %s: %s\n", name.c_str(), error.c_str());
    return false;
  }
  if (!plat::AtomicWriteFile(folder + "/" + name, bytes.data(), bytes.size())) {
    std::fprintf(stderr, "make-sample-data: cannot write %s/%s\n", folder.c_str(), name.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-sample-data <folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  plat::MakeFolder(folder);
  plat::MakeFolder(folder + "/adventure");
  plat::MakeFolder(folder + "/adventure/script");
  plat::MakeFolder(folder + "/music");

  // Captions of the interface pictures are drawn with the sample font.
  std::string captionNote;
  qvfmt::SetCaptionFont(fontconv::SampleGlyphs(fontconv::kLatinFontPath, fontconv::kHangulFontPath, &captionNote));

  bool ok = true;
  std::vector<qvfmt::ArchiveEntry> mainEntries = {{"qorvin.pal", image_sample::DefaultPalette()},
                                                   {"Skill.tbl", Bytes(SkillMotionTable())}};
  for (auto& e : image_sample::Entries("Qorvin.dat")) mainEntries.push_back(std::move(e));
  for (auto& e : gui_sample::Entries("Qorvin.dat")) mainEntries.push_back(std::move(e));
  for (auto& e : story_sample::Entries("Qorvin.dat")) mainEntries.push_back(std::move(e));
  for (auto& e : qvfmt::SampleSoundEffects()) mainEntries.push_back(std::move(e));
  for (auto& e : palette_sample::Entries("Qorvin.dat")) mainEntries.push_back(std::move(e));
  // The player's portrait (the 48 x 56 picture form) and profile.
  const std::vector<uint8_t> portrait = gui_sample::PlayerPortrait();
  ok &= SampleDataWriteUnlessPresent(folder + "/adventure/portrait.epf", std::string(portrait.begin(), portrait.end()));
  ok &= SampleDataWriteUnlessPresent(folder + "/adventure/profile.txt", gui_sample::PlayerProfile());
  ok &= SampleDataWriteUnlessPresent(folder + "/adventure/SkillBook.cfg", adventure_sample::SkillBookText());
  ok &= SampleDataWriteUnlessPresent(folder + "/adventure/SpellBook.cfg", adventure_sample::SpellBookText());
  // The settings a new player starts with: without them the first start
  // would write the sound players' own levels, and the effects would be mute.
  ok &= SampleDataWriteUnlessPresent(folder + "/" + qvfmt::kSampleConfigName, qvfmt::SampleConfigFile(),
                                     plat::FileAccess::OwnerOnly);
  // The field's tune and the village's.
  const struct {
    int number;
    std::vector<uint8_t> bytes;
  } tunes[] = {{adventure_sample::kFieldMusic, qvfmt::SampleMusic()},
               {adventure_sample::kVillageMusic, qvfmt::SampleVillageMusic()}};
  for (const auto& tune : tunes)
    ok &= plat::AtomicWriteFile(folder + "/music/" + std::to_string(tune.number) + ".mus", tune.bytes.data(),
                                tune.bytes.size());
  // Two servers for the server selection, the first a gateway to the second.
  const std::vector<qvfmt::ServerRow> serverRows = {{1, 0x7F000001u, 2610, "Gateway;Leads to every world", 1, " "},
                                                     {2, 0x7F000001u, 2611, "Alpha;The first world", 0, " "}};
  const std::vector<uint8_t> servers = Bytes(qvfmt::BuildServerTable(0, serverRows, 255, true));
  ok &= plat::AtomicWriteFile(folder + "/mServer2.tbl", servers.data(), servers.size());
  ok &= WriteArchive(folder, "Qorvin.dat", std::move(mainEntries));
  // The font of every language, from the font packages when they are
  // installed, else from the converter's built-in glyphs.
  std::vector<uint8_t> font;
  std::string fontNote;
  if (!fontconv::BuildSampleFont(fontconv::kLatinFontPath, fontconv::kHangulFontPath, &font, &fontNote)) {
    std::fprintf(stderr, "make-sample-data: cannot build the font\n");
    return 1;
  }
  std::printf("make-sample-data: font: %s\n", fontNote.c_str());
  std::vector<qvfmt::ArchiveEntry> national = {{"msg.tbl", Bytes(MessageTable())},
                                               {"daz.lft", font},
                                               {"qv.lft", font},
                                               {"kesu.lft", font},
                                               {"taiwan.lft", font}};
  for (qvfmt::ArchiveEntry& e : image_sample::Entries("national.dat")) national.push_back(std::move(e));
  for (qvfmt::ArchiveEntry& e : story_sample::Entries("national.dat")) national.push_back(std::move(e));
  for (qvfmt::ArchiveEntry& e : town_map_sample::Entries("national.dat")) national.push_back(std::move(e));
  ok &= WriteArchive(folder, "national.dat", std::move(national));
  ok &= WriteArchive(
      folder, "adv.dat",
      {{"bi_item.daz", adventure_sample::ItemTableBytes()},
       {"bi_mon.daz", adventure_sample::MonsterTableBytes()},
       {"bi_skill.daz", adventure_sample::SkillTableBytes()},
       {"bi_spell.daz", adventure_sample::SpellTableBytes()},
       {"human1.txt", Bytes(adventure_sample::HumanText())},
       {"pattern.txt", Bytes(adventure_sample::PatternText())},
       {"START.txt", Bytes(adventure_sample::StartScriptText())},
       {std::string(adventure_sample::kStoryScriptName) + ".txt", Bytes(adventure_sample::StoryScriptText())},
       {std::string(adventure_sample::kSecondScriptName) + ".txt", Bytes(adventure_sample::SecondScriptText())},
       {qvfmt::MapEntryName(adventure_sample::kStartMapNumber), adventure_sample::StartMap()},
       {qvfmt::MapEntryName(adventure_sample::kVillageMapNumber), adventure_sample::VillageMap()}});
  for (const char* name : {"seo.dat", "khan.dat", "setoa.dat", "ia.dat", "hades.dat", "roh.dat", "advg.dat"}) {
    std::vector<qvfmt::ArchiveEntry> entries = image_sample::Entries(name);
    if (std::string(name) == "ia.dat") entries.push_back({"SOTP.DAT", adventure_sample::StaticTileFlags()});
    for (auto& e : gui_sample::Entries(name)) entries.push_back(std::move(e));
    for (auto& e : map_sample::Entries(name)) entries.push_back(std::move(e));
    for (auto& e : monster_sample::Entries(name)) entries.push_back(std::move(e));
    for (auto& e : territory_sample::Entries(name)) entries.push_back(std::move(e));
    for (auto& e : story_sample::Entries(name)) entries.push_back(std::move(e));
    for (auto& e : field_map_sample::Entries(name)) entries.push_back(std::move(e));
    for (auto& e : info_deeds_sample::Entries(name)) entries.push_back(std::move(e));
    if (std::string(name) == "advg.dat")
      for (auto& e : exchange_sample::Entries()) entries.push_back(std::move(e));
    for (auto& e : palette_sample::Entries(name)) entries.push_back(std::move(e));
    ok &= WriteArchive(folder, name, std::move(entries));
  }
  return ok ? 0 : 1;
}
