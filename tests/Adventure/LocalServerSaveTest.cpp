// The adventure's save file: a round trip restores the player, the globals,
// the start label and the player-name text; bad files change nothing; a save
// that cannot be written keeps the old file and says what it left, and a save
// killed at any moment leaves a whole file behind and no temporary file after
// the next start-up.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/script/ZA_Script.h"
#include "Adventure/script/ZA_Script_Context.h"
#include "LocalServerFuzz.h"
#include "LocalServerSaveFuzz.h"
#include "core/ClientPlayerName.h"
#include "link/LinkLog.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/FuzzMutate.h"
#include "support/FuzzMutations.h"
#include "support/FuzzSeeds.h"
#include "support/LocalServerHarness.h"
#include "support/SaveFileHeads.h"
#include "support/TempDir.h"
#include "support/formats/AdventureSampleData.h"

namespace {

// A temporary program folder for the test's life.
class SaveFileFolder {
 public:
  SaveFileFolder() : previous_(plat::ProgramFolder()) { plat::SetProgramFolder(dir_.Path()); }
  ~SaveFileFolder() {
    plat::AllowAllWritesForTests();
    plat::SetProgramFolder(previous_);
  }
  std::string SavePath() const { return dir_.File("adventure/save.dat"); }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes;
    plat::ReadWholeFile(SavePath(), bytes);
    return bytes;
  }
  // Plainly: flushing every case to the disk would make the tables slow.
  void Write(const std::vector<uint8_t>& bytes) const {
    std::FILE* file = std::fopen(plat::PathForWrite(LocalServer::kSavePath).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) {
      EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    }
    EXPECT_EQ(std::fclose(file), 0);
  }

 private:
  TempDir dir_;
  std::string previous_;
};

ZA_HumanObject* SaveFilePlayer(LocalServerHarness& h) { return h.Server().GetUserHuman(); }

// The names in the folder that holds path.
std::set<std::string> SaveFileFolderEntries(const std::string& path) {
  std::set<std::string> names;
  if (DIR* d = opendir(path.substr(0, path.rfind('/')).c_str())) {
    while (const dirent* e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

std::vector<uint8_t> SaveFileRecord(const ZA_HumanObject* human) {
  std::vector<uint8_t> bytes;
  ZA_ByteWriter out(bytes, 1u << 20);
  human->Store(out);
  return bytes;
}

std::vector<uint8_t> SaveFileGlobals() {
  const ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  std::vector<uint8_t> blob(static_cast<size_t>(manager->GetStateBlob(nullptr)));
  manager->GetStateBlob(blob.data());
  return blob;
}

void SaveFileSetGlobal(int32_t value) {
  ZA_Script_Manager::GetInstance()->GetGlobalScope()->DefineVariable("saveflag", ZA_SCRIPT_VALUE(value));
}

void SaveFilePutI32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

int32_t SaveFileGetI32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

// Everything a load may change.
struct SaveFileState {
  std::vector<uint8_t> player;
  std::vector<uint8_t> globals;
  std::string label;
  std::string playerName;
  bool operator==(const SaveFileState&) const = default;
};

SaveFileState SaveFileCapture(LocalServerHarness& h) {
  return {SaveFileRecord(SaveFilePlayer(h)), SaveFileGlobals(), h.Server().GetStartLabel(), ClientPlayerName()};
}

// A started story, a changed player and a global of the given value.
void SaveFilePrepare(LocalServerHarness& h, int32_t value) {
  h.StartNewGame();
  SaveFilePlayer(h)->SetMoney(static_cast<uint32_t>(1000 + value));
  SaveFileSetGlobal(value);
}

// Offsets in a file of the sample world.
constexpr size_t kSaveFileNOffset = 275;

// Story lines: a wait for a click on nobody, which holds the script for
// good, and the player brought onto map 1 at once.
const std::string kSaveFileWaits = "WaitClicked \"nobody\" 0 1 {\r\n  PlayMusic 0 1\r\n}\r\n";
const std::string kSaveFileEnter = "TILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\n";

// The sample adventure with more scripts, by name and text; the fades stay
// until the test finishes them, so that a hand-over's fade holds the next
// script back.
LocalServerHarness::Options SaveFileStories(const std::vector<std::pair<std::string, std::string>>& scripts) {
  LocalServerHarness::Options options;
  for (const auto& [name, text] : scripts) options.AddScript(name, text);
  options.instantFades = false;
  return options;
}

}  // namespace

TEST(LocalServerSave, RoundTripRestoresTheFirstHumanGlobalsLabelAndName) {
  SaveFileFolder folder;
  std::vector<uint8_t> playerBytes, globals;
  std::string playerName;
  uint32_t secondMoney = 0;
  {
    LocalServerHarness h;
    SaveFilePrepare(h, 7);
    ZA_ObjectRegistry::Cursor cursor;
    ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
    ASSERT_TRUE(humans->GetFirst(cursor));
    humans->GetNext(cursor);
    ZA_HumanObject* second = humans->GetNext(cursor);
    secondMoney = second->GetMoney();
    second->SetMoney(secondMoney + 55);
    ASSERT_EQ(h.Server().GetCurrentScript(), adventure_sample::kStoryScriptName);
    h.Server().Save(LocalServer::kSavePath);
    const std::vector<uint8_t> first = folder.Bytes();
    ASSERT_GT(first.size(), 279u);
    EXPECT_EQ(std::string(first.begin(), first.begin() + 15), "ZYMADV SAVEDATA");
    // Several humans, their records in the manager's order.
    EXPECT_EQ(SaveFileGetI32(first, kSaveFileNOffset + 4 + SaveFileGetI32(first, kSaveFileNOffset)),
              static_cast<int32_t>(humans->Count()));
    h.Server().Save(LocalServer::kSavePath);
    EXPECT_EQ(folder.Bytes(), first);  // nothing changed: the same bytes
    playerBytes = SaveFileRecord(SaveFilePlayer(h));
    globals = SaveFileGlobals();
    playerName = SaveFilePlayer(h)->GetName();
  }
  SetClientPlayerName("someone");
  LocalServerHarness h;
  EXPECT_NE(SaveFileRecord(SaveFilePlayer(h)), playerBytes);
  ASSERT_EQ(h.Server().Load(LocalServer::kSavePath), 1u);
  EXPECT_EQ(SaveFileRecord(SaveFilePlayer(h)), playerBytes);
  EXPECT_EQ(SaveFileGlobals(), globals);
  EXPECT_EQ(h.Server().GetStartLabel(), adventure_sample::kStoryScriptName);
  EXPECT_EQ(std::string(ClientPlayerName()), playerName);
  // Only the first record is taken: the others are rebuilt by the scripts.
  ZA_ObjectRegistry::Cursor cursor;
  ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
  ASSERT_TRUE(humans->GetFirst(cursor));
  humans->GetNext(cursor);
  EXPECT_EQ(humans->GetNext(cursor)->GetMoney(), secondMoney);
}

TEST(LocalServerSave, NoHumanRecordKeepsThePlayerAndItsName) {
  SaveFileFolder folder;
  LocalServerHarness h;
  SaveFilePrepare(h, 3);
  const std::vector<uint8_t> image = *h.Server().BuildSaveImage();
  const size_t hAt = kSaveFileNOffset + 4 + static_cast<size_t>(SaveFileGetI32(image, kSaveFileNOffset));
  std::vector<uint8_t> none(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(hAt + 4));
  SaveFilePutI32(none, hAt, 0);
  folder.Write(none);
  const std::vector<uint8_t> player = SaveFileRecord(SaveFilePlayer(h));
  SetClientPlayerName("kept");
  SaveFileSetGlobal(99);
  h.Server().SetStartLabel("other");
  ASSERT_EQ(h.Server().Load(LocalServer::kSavePath), 1u);
  EXPECT_EQ(std::string(ClientPlayerName()), "kept");
  EXPECT_EQ(SaveFileRecord(SaveFilePlayer(h)), player);
  EXPECT_EQ(h.Server().GetStartLabel(), adventure_sample::kStoryScriptName);
  SaveFileSetGlobal(3);
  const std::vector<uint8_t> expected = SaveFileGlobals();
  ASSERT_EQ(h.Server().Load(LocalServer::kSavePath), 1u);
  EXPECT_EQ(SaveFileGlobals(), expected);
}

TEST(LocalServerSave, BadFilesChangeNothing) {
  SaveFileFolder folder;
  LocalServerHarness h;
  SaveFilePrepare(h, 5);
  const std::vector<uint8_t> image = *h.Server().BuildSaveImage();
  const int32_t n = SaveFileGetI32(image, kSaveFileNOffset);
  const size_t hAt = kSaveFileNOffset + 4 + static_cast<size_t>(n);
  const size_t kAt = hAt + 4;
  const int32_t k = SaveFileGetI32(image, kAt);
  // The state the loads must leave alone differs from the file's.
  SaveFilePlayer(h)->SetMoney(1);
  SaveFileSetGlobal(42);
  h.Server().SetStartLabel("before");
  SetClientPlayerName("before");
  const SaveFileState before = SaveFileCapture(h);

  // The new game saved once it had given its gifts: without that file there
  // is no save at all.
  ASSERT_TRUE(plat::RemoveFile(folder.SavePath()));
  EXPECT_EQ(h.Server().LoadSave(LocalServer::kSavePath), LocalServer::LoadOutcome::kNoSave);
  struct BadSave {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<BadSave> cases;
  auto with = [&](const char* what, size_t at, int32_t value) {
    std::vector<uint8_t> b = image;
    SaveFilePutI32(b, at, value);
    cases.push_back({what, b});
  };
  std::vector<uint8_t> magic = image;
  magic[3] ^= 0x20;
  cases.push_back({"magic", magic});
  with("version 569", 15, 569);
  with("version 571", 15, 571);
  with("n beyond the file", kSaveFileNOffset, static_cast<int32_t>(image.size()));
  with("n negative", kSaveFileNOffset, -1);
  with("h negative", hAt, -1);
  with("k 0", kAt, 0);
  with("k 4097", kAt, 4097);
  std::vector<uint8_t> nameTooLong = image;
  nameTooLong[kAt + 4] = static_cast<uint8_t>(k);
  std::vector<uint8_t> shortRecord(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(kAt + 4 + k));
  shortRecord[kAt + 4] = static_cast<uint8_t>(k - 1);
  SaveFilePutI32(shortRecord, kAt, k);
  cases.push_back({"name reaches the record's end", shortRecord});
  // The record holds the name and a cut body: the engine's part was taken
  // and is put back when the human refuses.
  const size_t nameLength = image[kAt + 4];
  std::vector<uint8_t> cutBody(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(kAt + 4 + 1 + nameLength + 6));
  SaveFilePutI32(cutBody, kAt, static_cast<int32_t>(1 + nameLength + 6));
  cases.push_back({"cut human body", cutBody});
  // Cut inside and at the edge of every field up to the first record's end;
  // what follows that record is never read.
  const size_t recordEnd = kAt + 4 + static_cast<size_t>(k);
  for (size_t cut : {size_t{0}, size_t{14}, size_t{15}, size_t{18}, size_t{19}, size_t{150}, size_t{274}, size_t{275},
                     size_t{278}, kSaveFileNOffset + 4 + static_cast<size_t>(n) / 2, hAt, hAt + 3, kAt, kAt + 3, kAt + 4,
                     kAt + 5, kAt + 5 + nameLength, recordEnd - 1})
    cases.push_back({"cut", std::vector<uint8_t>(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(cut))});

  for (const BadSave& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.bytes.size()));
    folder.Write(c.bytes);
    EXPECT_EQ(h.Server().LoadSave(LocalServer::kSavePath), LocalServer::LoadOutcome::kDamaged);
    EXPECT_TRUE(SaveFileCapture(h) == before);
  }
  folder.Write(image);
  EXPECT_EQ(h.Server().Load(LocalServer::kSavePath), 1u);
  EXPECT_FALSE(SaveFileCapture(h) == before);
}

TEST(LocalServerSave, UnwritableFolderKeepsTheOldSave) {
  SaveFileFolder folder;
  LocalServerHarness h;
  SaveFilePrepare(h, 1);
  h.Server().Save(LocalServer::kSavePath);
  const std::vector<uint8_t> old = folder.Bytes();
  ASSERT_FALSE(old.empty());
  SaveFilePlayer(h)->SetMoney(12345);
  int told = 0;
  ClientHooks hooks;
  hooks.tellFailure = [&told](const char* text) {
    EXPECT_STREQ(text, "The game could not be saved; the old save stays.");
    ++told;
  };
  h.Server().SetClientHooks(hooks);
  h.Pump();
  h.received.Clear();
  plat::RefuseWritesForTests(folder.SavePath());
  h.Server().Save();
  h.Pump();
  EXPECT_EQ(folder.Bytes(), old);
  EXPECT_EQ(told, 1);
  // Also a notice, which stays in the message box and the chat log after
  // the alert was closed: message type 0 with the same text.
  const std::string text = "The game could not be saved; the old save stays.";
  std::vector<uint8_t> notice{0x0A, 0x00, 0x00, static_cast<uint8_t>(text.size())};
  notice.insert(notice.end(), text.begin(), text.end());
  EXPECT_EQ(h.received.packets, std::vector<std::vector<uint8_t>>{notice});
  plat::AllowAllWritesForTests();
  h.received.Clear();
  h.Server().Save();
  h.Pump();
  EXPECT_NE(folder.Bytes(), old);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(h.received.packets.empty()) << "a save that was written is not told";
}

// What the log says of a write that failed, and of one that replaced the file
// while its folder could not be flushed: the new save is in place then.
TEST(LocalServerSave, TheLogTellsWhatAFailedWriteLeft) {
  SaveFileFolder folder;
  LocalServerHarness h;
  SaveFilePrepare(h, 1);
  h.Server().Save();
  std::vector<std::string> lines;
  const LinkLogSink previous = SetLinkLogSink([&lines](const std::string& text) { lines.push_back(text); });
  struct Case {
    void (*fault)(const std::string& path);
    const char* line;
    bool replaced;
  };
  const Case cases[] = {
      {&plat::RefuseWritesForTests, "save: adventure\\save.dat cannot be written, the old save stays", false},
      {&plat::FailFolderSyncForTests,
       "save: adventure\\save.dat is written, but its folder cannot be flushed: a power cut may bring the old save "
       "back",
       true},
  };
  uint32_t money = 100;
  for (const Case& c : cases) {
    const std::vector<uint8_t> old = folder.Bytes();
    SaveFilePlayer(h)->SetMoney(++money);
    const std::vector<uint8_t> now = *h.Server().BuildSaveImage();
    lines.clear();
    c.fault(folder.SavePath());
    h.Server().Save();
    plat::AllowAllWritesForTests();
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
    EXPECT_EQ(folder.Bytes(), c.replaced ? now : old) << c.line;
  }
  SetLinkLogSink(previous);
}

// The story's save is the state when it asked, written once the chain of
// hand-overs it was asked in has settled in a script that waits; a chain
// told as damage never writes its save, and the player's old save stays.
TEST(LocalServerSave, AStorySaveWaitsForItsHandOversToSettle) {
  SaveFileFolder folder;
  LocalServerHarness h(SaveFileStories({
      {"SAVER", kSaveFileEnter + "Save 0\r\nTILE_MOVIE_END 0 \"REST\"\r\n"},
      {"REST", kSaveFileEnter + kSaveFileWaits},
      {"LOOPA", "TILE_MOVIE_END 0 \"LOOPB\"\r\n"},
      {"LOOPB", kSaveFileEnter + "Save 0\r\nTILE_MOVIE_END 0 \"LOOPA\"\r\n"},
      // Saves before it brings the player onto its map.
      {"LATE", "TILE_MOVIE_START 1\r\nSave 0\r\nImportUser 20 10 30 N\r\n" + kSaveFileWaits},
  }));
  LocalServer& s = h.Server();
  std::vector<std::string> told;
  h.RecordDamage(&told);
  const std::vector<uint8_t> old{'o', 'l', 'd'};
  folder.Write(old);
  // The name the save holds is the script's that asked.
  const auto savedScript = [&folder] { return ReadSaveFileHeads(folder.Bytes()).script; };

  const auto play = [&h](int fades) {
    for (int i = 0; i < fades; ++i) {
      h.Pump(LocalServer::kScriptTickMs);
      h.FinishFades();
    }
  };
  h.Start("SAVER");
  h.Pump(3 * LocalServer::kScriptTickMs);
  ASSERT_EQ(s.GetCurrentScript(), "REST");
  EXPECT_TRUE(s.IsSavePending());
  EXPECT_EQ(folder.Bytes(), old) << "written before the chain settled";
  play(4);
  EXPECT_FALSE(s.IsSavePending());
  EXPECT_EQ(savedScript(), "SAVER");
  const std::vector<uint8_t> settled = folder.Bytes();

  s.Restart();
  h.Pump();
  h.Start("LOOPA");
  play(12);
  EXPECT_EQ(told, std::vector<std::string>{"scripts LOOPA, LOOPB hand over again and again without waiting"});
  EXPECT_FALSE(s.IsSavePending());
  EXPECT_EQ(folder.Bytes(), settled) << "the loop saved";

  // A save asked while the player is not yet on the story's map waits for
  // him to be there: a story that never brings him in never replaces it.
  folder.Write(old);
  s.Restart();
  h.Pump();
  h.Start("LATE");
  play(4);
  EXPECT_TRUE(s.IsSavePending());
  EXPECT_EQ(folder.Bytes(), old) << "written before the player was on the map";
  play(30);
  EXPECT_FALSE(s.IsSavePending());
  EXPECT_EQ(savedScript(), "LATE");
}

// A save the story still holds when its session ends: a clean end (the
// player's exit, answered during the hand-over's fade, a lost link, the
// story's own game over, the program closing) writes it when the player is on the story's map
// and leaves the old save when he is not there yet; a session ended for
// damage drops it, though the player stood on the map, and the old save
// stands.
TEST(LocalServerSave, AHeldSaveIsWrittenOnACleanEndAndDroppedOnDamage) {
  SaveFileFolder folder;
  LocalServerHarness h(SaveFileStories({
      // Saves on the map and hands over: the save waits behind the
      // hand-over's fade.
      {"ONMAP", kSaveFileEnter + "Save 0\r\nTILE_MOVIE_END 0 \"REST\"\r\n"},
      {"REST", kSaveFileEnter + kSaveFileWaits},
      // Saves ten seconds before it brings the player onto its map.
      {"OFFMAP", "TILE_MOVIE_START 1\r\nSave 0\r\nImportUser 20 10 30 N\r\n" + kSaveFileWaits},
      // Saves on the map and ends the game in the same hand-out.
      {"OVER", kSaveFileEnter + "Save 0\r\nGameOver 0\r\n"},
      // Saves on the map and hands over to a script that is not there.
      {"BROKEN", kSaveFileEnter + "Save 0\r\nTILE_MOVIE_END 0 \"NOSUCH\"\r\n"},
  }));
  LocalServer& s = h.Server();
  std::vector<std::string> told;
  h.RecordDamage(&told);
  const std::function<void()> exit = [&h] { h.Send("0b 01"); };
  // What the link does when it is lost.
  const std::function<void()> lose = [&s] { s.DropSession(); };
  struct EndCase {
    const char* name;
    const char* story;
    // Nothing: the story ends its session itself.
    std::function<void()> end;
    // The script the save names afterwards; null: the old save stands.
    const char* saved;
    std::string told;
  };
  const EndCase cases[] = {
      {"exit on the map", "ONMAP", exit, "ONMAP", ""},
      {"link lost on the map", "ONMAP", lose, "ONMAP", ""},
      {"exit before the map", "OFFMAP", exit, nullptr, ""},
      {"link lost before the map", "OFFMAP", lose, nullptr, ""},
      {"game over on the map", "OVER", nullptr, "OVER", ""},
      {"damage on the map", "BROKEN", nullptr, nullptr, "script BROKEN hands over to NOSUCH, which cannot be started"},
  };
  const std::vector<uint8_t> old{'o', 'l', 'd'};
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write(old);
    told.clear();
    h.Start(c.story);
    h.Pump(3 * LocalServer::kScriptTickMs);
    if (c.end) {
      ASSERT_TRUE(s.IsSavePending());
      EXPECT_EQ(s.GetUserHuman()->GetMap() == s.GetCurrentMap(), c.saved != nullptr);
      EXPECT_EQ(folder.Bytes(), old) << "written before the session ended";
      c.end();
      h.Pump();
    }
    EXPECT_EQ(s.GetRunState(), LocalServer::kIdle) << "the session goes on";
    EXPECT_FALSE(s.IsSavePending());
    EXPECT_EQ(told, c.told.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.told});
    if (c.saved) {
      EXPECT_EQ(ReadSaveFileHeads(folder.Bytes()).script, c.saved);
    } else {
      EXPECT_EQ(folder.Bytes(), old);
    }
    h.FinishFades();
    h.Pump();
  }

  // The program closing ends the session as cleanly as the player's exit.
  folder.Write(old);
  h.Start("ONMAP");
  h.Pump(3 * LocalServer::kScriptTickMs);
  ASSERT_TRUE(s.IsSavePending());
  h.DropServer();
  EXPECT_EQ(ReadSaveFileHeads(folder.Bytes()).script, "ONMAP") << "the program closed without the held save";
}

// A full inventory of long-named items makes the player's record larger
// than its field: the save is refused as a whole.
TEST(LocalServerSave, OversizedRecordKeepsTheOldSave) {
  SaveFileFolder folder;
  LocalServerHarness h;
  SaveFilePrepare(h, 1);
  h.Server().Save();
  const std::vector<uint8_t> old = folder.Bytes();
  ASSERT_FALSE(old.empty());

  const std::string name(100, 'q');
  ASSERT_EQ(ZA_ItemDataTable::GetInstance()->ImportText("Item_399_" + name + "_" + name + "_food_\"x\"_5_0_0_10\r\n"),
            1);
  ZA_HumanObject* player = SaveFilePlayer(h);
  for (int slot = 0; slot < ZA_HumanObject::kInventorySlots; ++slot) {
    ZA_ItemObject* item = ZA_ItemObjectMan::GetInstance()->CreateItemByName(name);
    ASSERT_NE(item, nullptr);
    if (!player->PlaceItem(static_cast<uint8_t>(slot), item)) ZA_DeleteItem(item);
  }
  ASSERT_GT(SaveFileRecord(player).size(), LocalServer::kSaveRecordBytes);
  EXPECT_FALSE(h.Server().BuildSaveImage());
  int told = 0;
  ClientHooks hooks;
  hooks.tellFailure = [&told](const char*) { ++told; };
  h.Server().SetClientHooks(hooks);
  h.Server().Save();
  EXPECT_EQ(folder.Bytes(), old);
  EXPECT_EQ(told, 1);
}

TEST(LocalServerSave, MutatedFilesNeverCrash) {
  SaveFileFolder folder;
  LocalServerHarness h;
  SaveFilePrepare(h, 2);
  const std::vector<uint8_t> image = *h.Server().BuildSaveImage();
  fuzzseeds::Inputs seeds = fuzzseeds::SaveFiles();
  seeds.push_back(image);
  fuzzseeds::RunMutations(
      seeds,
      [&h](const uint8_t* data, size_t size) {
        LoadSaveForFuzzing(h, data, size);
        return true;
      },
      40);
}

// The libFuzzer target loads every input into a new server of one harness
// (DropServer, NewServer): a load after others leaves the state it leaves
// in a new harness, so that a failure repeats from the input alone.
TEST(LocalServerSave, ALoadAfterOthersActsAsInAFreshHarness) {
  SaveFileFolder folder;
  fuzzseeds::Inputs inputs = fuzzseeds::SaveFiles();
  {
    // A whole save of the entry's world, its player named.
    LocalServerHarness h(FuzzWorldOptions());
    SaveFilePrepare(h, 3);
    SaveFilePlayer(h)->SetName("저장된이");
    inputs.push_back(*h.Server().BuildSaveImage());
  }
  std::mt19937 rng(157);
  for (size_t i = 0, seeds = inputs.size(); i < seeds; ++i)
    for (int n = 0; n < 4; ++n) {
      std::vector<uint8_t> mutated = inputs[i];
      fuzzseeds::Mutate(mutated, rng);
      inputs.push_back(std::move(mutated));
    }
  struct Loaded {
    std::optional<std::vector<uint8_t>> image;
    std::string label, name;
    bool operator==(const Loaded&) const = default;
  };
  auto load = [](LocalServerHarness& h, const std::vector<uint8_t>& input) {
    if (!h.HasServer()) h.NewServer();
    LoadSaveForFuzzing(h, input.data(), input.size());
    Loaded loaded{h.Server().BuildSaveImage(), h.Server().GetStartLabel(), ClientPlayerName()};
    h.DropServer();
    return loaded;
  };
  // Each fresh harness on the program's state before any load.
  std::vector<Loaded> fresh;
  for (const std::vector<uint8_t>& input : inputs) {
    SetClientPlayerName(nullptr);
    LocalServerHarness h(SaveFuzzWorldOptions());
    fresh.push_back(load(h, input));
  }
  SetClientPlayerName(nullptr);
  {
    LocalServerHarness unloaded(SaveFuzzWorldOptions());
    const Loaded none{unloaded.Server().BuildSaveImage(), unloaded.Server().GetStartLabel(), ClientPlayerName()};
    ASSERT_NE(std::count(fresh.begin(), fresh.end(), none), static_cast<std::ptrdiff_t>(fresh.size()));
  }
  LocalServerHarness h(SaveFuzzWorldOptions());
  for (int round = 0; round < 2; ++round)
    for (size_t k = 0; k < inputs.size(); ++k) {
      const size_t i = round == 0 ? k : inputs.size() - 1 - k;
      EXPECT_TRUE(load(h, inputs[i]) == fresh[i]) << "input " << i << ", round " << round;
    }
}

// A child saves two states in turn while it is killed at random moments;
// after every kill the file is whole and one of the two.
TEST(LocalServerSave, KilledSavesLeaveAWholeFile) {
  SaveFileFolder folder;
  LocalServerHarness h;
  SaveFilePrepare(h, 1);
  ZA_HumanObject* player = SaveFilePlayer(h);
  player->SetMoney(111);
  const std::vector<uint8_t> stateA = *h.Server().BuildSaveImage();
  player->SetMoney(222);
  const std::vector<uint8_t> stateB = *h.Server().BuildSaveImage();
  ASSERT_NE(stateA, stateB);
  h.Server().Save();  // the first save completes before any kill

  std::mt19937 rng(4401);
  for (int round = 0; round < 200; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (uint32_t i = 0;; ++i) {
        player->SetMoney(i % 2 ? 111 : 222);
        h.Server().Save();
      }
    }
    usleep(static_cast<useconds_t>(rng() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::vector<uint8_t> bytes = folder.Bytes();
    ASSERT_TRUE(bytes == stateA || bytes == stateB) << "round " << round << ", " << bytes.size() << " bytes";
  }
  player->SetMoney(5);
  EXPECT_EQ(h.Server().Load(LocalServer::kSavePath), 1u);
  EXPECT_TRUE(player->GetMoney() == 111 || player->GetMoney() == 222);
  // What the kills left before their rename goes at the next start-up.
  const std::string savePath = folder.SavePath();
  plat::RemoveStaleTemporariesUnder(savePath.substr(0, savePath.rfind('/')));
  EXPECT_EQ(SaveFileFolderEntries(folder.SavePath()), std::set<std::string>{"save.dat"});
}
