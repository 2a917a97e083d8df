// The first adventure played through the whole program as a user plays it:
// the sample data set built into a fresh folder, the program started there
// headless on the fake clock, and the input script of this folder replayed
// into it. After each step of the script the state it should have left
// behind is checked here; a step that hangs fails its own "wait for" with its
// name. Screenshots of the run land in the build's test-output folder.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Map.h"
#include "app/QorvinApp.h"
#include "core/ClientPlayerName.h"
#include "core/FastFile.h"
#include "dialogs/FieldMap.h"
#include "display/BGMPlayer.h"
#include "display/PixelTables.h"
#include "display/sound.h"
#include "panels/BackPane.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/InventoryPane.h"
#include "panels/ItemPane.h"
#include "panels/OrbPane.h"
#include "panels/SkillInvItemPane.h"
#include "panels/SpellInvItemPane.h"
#include "panels/StatusInfoPane.h"
#include "panels/SystemMessagePane.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
#include "panes/TextEditPane.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/InputScript.h"
#include "platform/InputScriptPlayer.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "screens/CreateUserDialogPane.h"
#include "support/LocalServerHarness.h"
#include "support/PaneHarness.h"
#include "support/SaveFileHeads.h"
#include "support/TempDir.h"
#include "support/TestOutput.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ConfigFileWriter.h"
#include "support/formats/FigureSampleData.h"
#include "world/BalloonPane.h"
#include "world/BlindPane.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

#include "Adventure/story/GameOverPane.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif
#ifndef QV_PLAY_FOLDER
#define QV_PLAY_FOLDER ""
#endif

namespace {

std::vector<std::string> g_playMisses;
void RecordPlayMiss(const FastFile& archive, const char* name) { g_playMisses.push_back(archive.Label() + ":" + name); }

// The client packets the link handed to the server, in order.
std::vector<std::vector<uint8_t>> g_playSent;
void RecordPlaySent(const uint8_t* data, int16_t length) { g_playSent.emplace_back(data, data + length); }
// The packets of that opcode sent since the step began.
std::vector<std::vector<uint8_t>> PlaySent(uint8_t opcode) {
  std::vector<std::vector<uint8_t>> out;
  for (const auto& p : g_playSent)
    if (!p.empty() && p[0] == opcode) out.push_back(p);
  return out;
}

// The headless audio's requests from the start of the running step on.
size_t g_playAudioFrom = 0;
std::vector<std::string> PlayAudioSince() {
  const std::vector<std::string>& log = plat::audio::HeadlessLog();
  return std::vector<std::string>(log.begin() + static_cast<ptrdiff_t>(std::min(g_playAudioFrom, log.size())),
                                  log.end());
}
// The tune the music player plays or fades over to; the field's is the
// story's music 1, the village's music 2.
constexpr const char* kPlayFieldMusic = ".\\music\\1.mp3";
constexpr const char* kPlayVillageMusic = ".\\music\\2.mp3";
std::string PlayMusicFile() {
  const BGMPlayer* music = BGMPlayer::GetInstance();
  return music ? music->FileName() : "";
}
// The volumes the sound effects of the running step started with.
std::vector<int> PlayEffectVolumes() {
  std::map<std::string, int> volume;
  std::vector<int> started;
  for (const std::string& line : PlayAudioSince()) {
    const size_t space = line.rfind(' ');
    if (line.rfind("sample_volume ", 0) == 0 && space > 14)
      volume[line.substr(14, space - 14)] = std::atoi(line.c_str() + space + 1);
    else if (line.rfind("start_sample ", 0) == 0)
      started.push_back(volume.count(line.substr(13)) ? volume[line.substr(13)] : -1);
  }
  return started;
}

std::string PlayFile(const std::string& name) { return std::string(QV_PLAY_FOLDER) + "/" + name; }

// The reviewed patterns of entries the run may miss, one a line.
std::vector<std::string> AllowedMisses() {
  std::vector<uint8_t> bytes;
  std::vector<std::string> patterns;
  if (!plat::ReadWholeFile(PlayFile("missing-entries.txt"), bytes)) return patterns;
  std::string line;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\n') {
      line += static_cast<char>(bytes[i]);
      continue;
    }
    if (!line.empty() && line[0] != '#') patterns.push_back(line);
    line.clear();
  }
  return patterns;
}

bool HasPane(const char* name) {
  const Screen* tree = Screen::GetInstance();
  return tree && HasPaneOfClass(*tree, name);
}

// Pixels of the shown frame in a rectangle that are near white (text).
int BrightPixels(int top, int left, int bottom, int right) {
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  int n = 0;
  for (int v = top; v < bottom; ++v)
    for (int h = left; h < right; ++h) {
      const size_t at = static_cast<size_t>(v) * 640 + static_cast<size_t>(h);
      if (at >= front.size()) continue;
      const uint16_t p = front[at];
      if ((p >> 11) >= 24 && ((p >> 5) & 63) >= 48 && (p & 31) >= 24) ++n;
    }
  return n;
}

// Pixels of the shown frame in a rectangle in the light grey of dialog
// text.
int GreyTextPixels(int top, int left, int bottom, int right) {
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  int n = 0;
  for (int v = top; v < bottom; ++v)
    for (int h = left; h < right; ++h) {
      const size_t at = static_cast<size_t>(v) * 640 + static_cast<size_t>(h);
      if (at >= front.size()) continue;
      const int r = front[at] >> 11, g = (front[at] >> 5) & 63, b = front[at] & 31;
      if (r >= 18 && r <= 25 && g >= 36 && g <= 50 && b >= 18 && b <= 25) ++n;
    }
  return n;
}

// Pixels of the shown frame in a rectangle that are not black.
int LitPixels(int top, int left, int bottom, int right) {
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  int n = 0;
  for (int v = top; v < bottom; ++v)
    for (int h = left; h < right; ++h) {
      const size_t at = static_cast<size_t>(v) * 640 + static_cast<size_t>(h);
      if (at < front.size() && front[at] != 0) ++n;
    }
  return n;
}

// The balloon's words as the frame shows them: pixels of its text box that
// it paints in its ink and that reach the screen unblended. Its body is
// blended with the map under it, and every pixel of the body's colour with
// it: ink of the same colour would vanish.
int PlayBalloonWordPixels(BalloonPane* balloon) {
  const uint16_t ink = PaletteIndexToPixel(BalloonPane::kInkColour);
  if (ink == PaletteIndexToPixel(BalloonPane::kBodyColour)) return 0;
  const Point at = balloon->GetScreenOrigin();
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  int n = 0;
  for (int32_t v = BalloonPane::kInset; v < balloon->Height() - BalloonPane::kInset; ++v)
    for (int32_t h = BalloonPane::kInset; h < balloon->Width() - BalloonPane::kInset; ++h) {
      if (PaneHarness::PanePixel(balloon, v, h) != ink) continue;
      const size_t i = static_cast<size_t>(at.v + v) * 640 + static_cast<size_t>(at.h + h);
      if (i < front.size() && front[i] == ink) ++n;
    }
  return n;
}

// Pixels of a figure's own picture that are not see-through.
int PlayFigurePixels(HumanPane* human) {
  int n = 0;
  for (int32_t v = 0; v < human->Height(); ++v)
    for (int32_t h = 0; h < human->Width(); ++h)
      if (PaneHarness::PanePixel(human, v, h) != 0) ++n;
  return n;
}

// The live panes of a class, as that class.
template <typename T>
std::vector<T*> PlayPanes(const char* className) {
  std::vector<T*> out;
  if (const Screen* tree = Screen::GetInstance())
    for (Pane* pane : PanesOfClass(*tree, className))
      if (T* typed = dynamic_cast<T*>(pane)) out.push_back(typed);
  return out;
}

// How many of an item the inventory holds, over all its slots.
constexpr const char* kPlayPotion = "빨간 물약";
// The mana the sample attack, heal and recover spells cost, and the HP the player is
// left with before the heal.
constexpr int32_t kPlayAttackSpellMana = 10;
constexpr int32_t kPlayHealSpellMana = 5;
constexpr int32_t kPlayRecoverSpellMana = 20;
constexpr int32_t kPlayHurtHP = 5;
uint32_t PlayItemCount(const std::string& baseName) {
  uint32_t n = 0;
  for (const InvItemPane* item : PlayPanes<InvItemPane>("InvItemPane"))
    if (std::string(item->GetName()).rfind(baseName, 0) == 0) n += static_cast<uint32_t>(item->GetCount());
  return n;
}

// Every item, skill and spell pane lies inside the page that holds it: a
// cell off the page is one the player never sees.
void ExpectSlotsOnTheirPages() {
  const char* const kSlotClasses[] = {"InvItemPane", "SkillInvItemPane", "SpellInvItemPane"};
  for (const char* name : kSlotClasses)
    for (Pane* slot : PlayPanes<Pane>(name)) {
      const Pane* page = slot->GetParent();
      if (!page) continue;
      Rect f;
      slot->GetFrame(&f);
      EXPECT_TRUE(f.top >= 0 && f.left >= 0 && f.bottom <= page->Height() && f.right <= page->Width())
          << name << " at {" << f.top << "," << f.left << "," << f.bottom << "," << f.right << "} off its "
          << page->Height() << " x " << page->Width() << " page";
    }
}

// What of a screen rectangle the panes drawn after `under` paint over:
// panes later in the drawing order, shown, outside `under` and its
// children, each where it composes a pixel of its own (copy mode 1 leaves
// colour 0 see-through). One entry a pixel of the area, set when covered.
void PlayCover(const HierList* list, int depth, const Pane* under, bool childrenCover, const Rect& area,
               const Rect& clip, bool& passed, std::vector<uint8_t>& covered, std::set<std::string>& by) {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    const HierList::Entry* e = list->EntryAt(i);
    const PaneNode* node = Screen::NodeOf(e);
    if (!Screen::IsNodeAlive(node) || node->removed) continue;
    Pane* p = node->pane;
    if (!p->IsVisible()) continue;
    const Point o = p->GetScreenOrigin();
    Rect shown{std::max(o.v, clip.top), std::max(o.h, clip.left), std::min(o.v + p->Height(), clip.bottom),
               std::min(o.h + p->Width(), clip.right)};
    if (p == under) {
      passed = true;
      if (childrenCover && e->child && !shown.IsEmpty())
        PlayCover(e->child, depth + 1, under, childrenCover, area, shown, passed, covered, by);
      continue;
    }
    // A pane that names its drawn rectangles reaches the screen only there.
    std::vector<Rect> drawn(static_cast<size_t>(std::max(p->GetDrawRects(nullptr), 0)));
    if (!drawn.empty()) p->GetDrawRects(drawn.data());
    const auto drawsAt = [&drawn](int32_t v, int32_t h) {
      return drawn.empty() || std::any_of(drawn.begin(), drawn.end(), [v, h](const Rect& d) {
               return v >= d.top && v < d.bottom && h >= d.left && h < d.right;
             });
    };
    if (depth > 0 && passed && p->GetCopyMode() != Pane::kNeverComposed)
      for (int32_t v = std::max(shown.top, area.top); v < std::min(shown.bottom, area.bottom); ++v)
        for (int32_t h = std::max(shown.left, area.left); h < std::min(shown.right, area.right); ++h)
          if (drawsAt(v - o.v, h - o.h) &&
              (p->GetCopyMode() != 1 || PaneHarness::PanePixel(p, v - o.v, h - o.h) != 0)) {
            covered[static_cast<size_t>(v - area.top) * static_cast<size_t>(area.Width()) +
                    static_cast<size_t>(h - area.left)] = 1;
            by.insert(PaneClassName(p));
          }
    if (e->child && !shown.IsEmpty())
      PlayCover(e->child, depth + 1, under, childrenCover, area, shown, passed, covered, by);
  }
}
// The covered pixels' count, and the classes of the panes that cover them.
// `under`'s own children cover it only where it draws the area itself
// rather than through them.
int PlayCoveredPixels(const Rect& area, const Pane* under, bool childrenCover, std::string* by) {
  const Screen* tree = Screen::GetInstance();
  if (!tree || area.IsEmpty()) return 0;
  std::vector<uint8_t> covered(static_cast<size_t>(area.Height()) * static_cast<size_t>(area.Width()), 0);
  bool passed = false;
  std::set<std::string> classes;
  PlayCover(tree, 0, under, childrenCover, area, Rect{0, 0, 480, 640}, passed, covered, classes);
  for (const std::string& name : classes) *by += " " + name;
  return static_cast<int>(std::count(covered.begin(), covered.end(), 1));
}

// A place a player must see: every live pane of a class, or an area that
// the bottom bar draws itself (under it the bar, whose own panes must keep
// clear of it).
struct PlayMustSee {
  std::string name;
  Rect area;
  const Pane* under;
  bool drawnByTheBar = false;
};
std::vector<PlayMustSee> PlayMustSeePlaces(const char* openLine) {
  std::vector<PlayMustSee> out;
  std::vector<const char*> classes = {"SystemMessagePane", "GameButtonsPane", "HPMPIndicatorPane"};
  if (openLine) classes.push_back(openLine);
  for (const char* name : classes) {
    const auto panes = PlayPanes<Pane>(name);
    if (panes.empty()) out.push_back({std::string(name) + " (missing)", Rect{-1, -1, 0, 0}, nullptr, false});
    for (Pane* pane : panes) {
      const Point o = pane->GetScreenOrigin();
      out.push_back({name, Rect{o.v, o.h, o.v + pane->Height(), o.h + pane->Width()}, pane, false});
    }
  }
  const BackPane* bar = BackPane::GetInstance();
  out.push_back({"the clock", BackPane::kClockArea, bar, true});
  out.push_back({"the frame below the map", Rect{310, 0, 316, 640}, bar, true});
  out.push_back({"the name plate", MainLayout().userNameRect, bar, true});
  return out;
}
void ExpectPlayerSees(const char* openLine = nullptr) {
  for (const PlayMustSee& place : PlayMustSeePlaces(openLine)) {
    const Rect& r = place.area;
    EXPECT_TRUE(r.top >= 0 && r.left >= 0 && r.bottom <= 480 && r.right <= 640 && !r.IsEmpty())
        << place.name << " lies off the screen at {" << r.top << "," << r.left << "," << r.bottom << "," << r.right
        << "}";
    std::string by;
    EXPECT_EQ(PlayCoveredPixels(r, place.under, place.drawnByTheBar, &by), 0) << place.name << " is covered by" << by;
  }
}

// A closed input line leaves nothing in its well: what the screen shows
// there is the bar's own picture.
void ExpectLineWellClear() {
  BackPane* bar = BackPane::GetInstance();
  ASSERT_NE(bar, nullptr);
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  ASSERT_EQ(front.size(), size_t{640} * 480);
  int stray = 0;
  for (int v = 444; v < 456; ++v)
    for (int h = 94; h < 524; ++h)
      if (front[static_cast<size_t>(v) * 640 + static_cast<size_t>(h)] != PaneHarness::PanePixel(bar, v, h)) ++stray;
  EXPECT_EQ(stray, 0) << "the closed line left pixels behind";
}

const ZA_HumanObject* PlayServerPlayer() {
  return LocalServer::GetInstance() ? LocalServer::GetInstance()->GetUserHuman() : nullptr;
}

// The player's cell as the server, the player's own pane and the bottom
// bar's coordinates see it.
struct PlayCells {
  int serverX = -1, serverY = -1, clientX = -1, clientY = -1, barX = -1, barY = -1;
};
PlayCells PlayerCells() {
  PlayCells c;
  if (const ZA_HumanObject* player = PlayServerPlayer()) {
    c.serverX = player->GetX();
    c.serverY = player->GetY();
  }
  if (const UserPane* user = UserPane::GetInstance()) {
    c.clientX = static_cast<int>(user->GetCellX());
    c.clientY = static_cast<int>(user->GetCellY());
  }
  if (const BackPane* bar = BackPane::GetInstance()) {
    c.barX = bar->Coordinates().h;
    c.barY = bar->Coordinates().v;
  }
  return c;
}

void ExpectPlayerAt(int x, int y) {
  const PlayCells c = PlayerCells();
  EXPECT_EQ(c.serverX, x);
  EXPECT_EQ(c.serverY, y);
  EXPECT_EQ(c.clientX, x);
  EXPECT_EQ(c.clientY, y);
  EXPECT_EQ(c.barX, x);
  EXPECT_EQ(c.barY, y);
}

// The player on a map and a cell, as the server and the client's map view
// both have it.
void ExpectPlayerOnMap(int number, adventure_sample::Cell cell) {
  ASSERT_NE(LocalServer::GetInstance(), nullptr);
  const ZA_Map* current = LocalServer::GetInstance()->GetCurrentMap();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->GetNumber(), number);
  const ZA_HumanObject* player = PlayServerPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetMap(), current);
  ASSERT_NE(MapPane::GetInstance(), nullptr);
  EXPECT_EQ(MapPane::GetInstance()->GetGrid().GetMapNumber(), number);
  EXPECT_EQ(MapPane::GetInstance()->GetGrid().GetWidth(), current->GetWidth());
  ExpectPlayerAt(cell.x, cell.y);
}

// A text pane's whole text.
std::string PlayText(const TextEditPane* pane) {
  if (!pane) return std::string();
  const uint8_t* text = pane->GetTextPointer();
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(pane->GetTextLength()));
}
std::string PlayMessageBoxText() { return PlayText(SystemMessagePane::GetInstance()); }

// The save file in the program's folder.
std::string PlaySavePath() { return plat::ProgramFolder() + "/" + plat::NormalizePath(LocalServer::kSavePath); }

// How many pixels of the shown frame are the picture's.
int PlayPictureMatch(const PixMap& picture) {
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  if (!picture.pBaseAddr || picture.bounds.Height() != 480 || picture.bounds.Width() != 640 ||
      front.size() != size_t{640} * 480)
    return 0;
  int n = 0;
  for (int v = 0; v < 480; ++v) {
    const auto* row =
        reinterpret_cast<const uint16_t*>(picture.pBaseAddr + static_cast<ptrdiff_t>(v) * picture.rowBytes);
    for (int h = 0; h < 640; ++h)
      if (front[static_cast<size_t>(v) * 640 + static_cast<size_t>(h)] == row[h]) ++n;
  }
  return n;
}

// A double click on a person of the story sent his click, and he answered
// with his own line: in the chat log, and in the one balloon, over him.
void ExpectPersonAnswered(const char* name, const char* line) {
  const uint32_t id = LocalServerHarness::IdOf(name);
  ASSERT_NE(id, 0u) << name;
  std::vector<uint8_t> click = {0x43, 1};
  for (const int shift : {24, 16, 8, 0}) click.push_back(static_cast<uint8_t>(id >> shift));
  EXPECT_EQ(PlaySent(0x43), std::vector<std::vector<uint8_t>>{click}) << name;
  const auto logs = PlayPanes<TextEditPane>("ChattingPane");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(PlayText(logs[0]).find(line), std::string::npos) << PlayText(logs[0]);
  const auto balloons = PlayPanes<BalloonPane>("BalloonPane");
  ASSERT_EQ(balloons.size(), 1u) << name;
  ASSERT_NE(MapPane::GetInstance(), nullptr);
  Pane* figure = MapPane::GetInstance()->FindObject(id);
  ASSERT_NE(figure, nullptr) << name;
  Rect balloon, body;
  balloons[0]->GetFrame(&balloon);
  figure->GetFrame(&body);
  EXPECT_NEAR((balloon.left + balloon.right) / 2, (body.left + body.right) / 2, 1) << name;
  EXPECT_GT(PlayBalloonWordPixels(balloons[0]), 30) << name;
}

class PlayThrough : public testing::Test {
 protected:
  void SetUp() override {
    const std::string builder = QV_SAMPLE_DATA_BUILDER;
    ASSERT_FALSE(builder.empty());
    const std::string command = builder + " " + data.Path() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    plat::SelectBackend(plat::Backend::Headless);
    plat::ClearScriptedEvents();
    plat::UseFakeClock(1000);
    g_playMisses.clear();
    FastFile::SetMissObserver(&RecordPlayMiss);
    g_playSent.clear();
    LocalSocket::SetSendObserver(&RecordPlaySent);
    plat::audio::ClearHeadlessLog();
    g_playAudioFrom = 0;
  }
  void TearDown() override {
    FastFile::SetMissObserver(nullptr);
    LocalSocket::SetSendObserver(nullptr);
    QorvinApp::GetInstance()->SetInputScript(nullptr);
    QorvinApp::GetInstance()->SetOptions(AppOptions{});
    plat::ClearScriptedEvents();
    plat::ChangeFolder(saved);
    plat::SetProgramFolder(".");
  }

  TempDir data;
  std::string saved = plat::CurrentFolder();
};

}  // namespace

TEST_F(PlayThrough, TheFirstAdventureFromTheTerminalOn) {
  std::vector<plat::InputStep> steps;
  std::string error;
  ASSERT_TRUE(plat::LoadInputScript(PlayFile("play-through.txt"), &steps, &error)) << error;
  std::vector<std::string> scripted;
  for (const plat::InputStep& step : steps)
    if (step.kind == plat::InputStepKind::Step) scripted.push_back(step.text);
  auto player = std::make_unique<plat::InputScriptPlayer>(std::move(steps), qvtest::TestOutputFolder());

  // What each step must have left behind, checked when the next one starts.
  int hairBefore = -1;
  int32_t hpBefore = 0;
  uint32_t experienceBefore = 0;
  int32_t mpBefore = 0, squirrelHpBefore = 0;
  uint32_t squirrelId = 0;
  uint32_t moneyBefore = 0;
  uint32_t potionsBefore = 0;
  // What the save at the squirrel's death holds.
  uint32_t savedMoney = 0, savedExperience = 0, savedPotions = 0, savedApples = 0;
  // The field map's arrivals the client sent, over the steps of a travel.
  std::vector<std::vector<uint8_t>> arrivals;
  // The wolf, and the save as it stood before the player met it.
  uint32_t wolfId = 0;
  int32_t wolfHpBefore = 0;
  std::vector<uint8_t> saveBeforeDeath;
  // The second hero's experience when he came back from the village.
  uint32_t experienceBack = 0;
  // The saved hero: his name and the script the save starts.
  const auto expectSaved = [&](const char* hero) {
    std::vector<uint8_t> save;
    ASSERT_TRUE(plat::ReadWholeFile(PlaySavePath(), save));
    const SaveFileHeads heads = ReadSaveFileHeads(save);
    EXPECT_EQ(heads.script, adventure_sample::kStoryScriptName);
    EXPECT_EQ(heads.player, hero);
  };
  const std::map<std::string, std::function<void()>> checks = {
      {"terminal",
       [] {
         EXPECT_TRUE(HasPane("MainMenuPane"));
         EXPECT_FALSE(HasPane("AgreementDialogPane"));
         EXPECT_FALSE(HasPane("TerminalPane"));
         // The version in the menu's bottom-right corner.
         EXPECT_GT(BrightPixels(446, 550, 462, 632), 30);
       }},
      {"reserved name",
       [] {
         // The reserved name brought the refusal over the dialog.
         EXPECT_TRUE(HasPane("CreateUserDialogPane"));
         EXPECT_TRUE(HasPane("AlertPane"));
       }},
      {"name",
       [&] {
         const CreateUserDialogPane* dialog = CreateUserDialogPane::GetInstance();
         ASSERT_NE(dialog, nullptr);
         EXPECT_FALSE(HasPane("AlertPane"));
         EXPECT_EQ(dialog->Sex(), 0);
         hairBefore = dialog->Hair();
       }},
      {"creation",
       [&] {
         EXPECT_FALSE(HasPane("CreateUserDialogPane"));
         EXPECT_STREQ(ClientPlayerName(), "하늘");
         // Male, and the hair style after the one shown before.
         const ZA_HumanObject* player =
             LocalServer::GetInstance() ? LocalServer::GetInstance()->GetUserHuman() : nullptr;
         ASSERT_NE(player, nullptr);
         EXPECT_STREQ(player->GetName(), "하늘");
         EXPECT_EQ(player->GetGender(), 0);
         EXPECT_EQ(player->GetHair(), hairBefore % CreateUserDialogPane::kMaleHairStyles + 1);
         // After the menu's fade: the game screen under the black it left,
         // pane by pane as reviewed. The run's dump lands in the test output.
         ASSERT_NE(Screen::GetInstance(), nullptr);
         const std::string tree = DumpPaneTree(*Screen::GetInstance());
         qvtest::WriteTestOutput("play-through-game-screen-panes.txt", std::vector<uint8_t>(tree.begin(), tree.end()));
         std::vector<uint8_t> golden;
         ASSERT_TRUE(plat::ReadWholeFile(PlayFile("game-screen-panes.txt"), golden));
         EXPECT_EQ(tree, std::string(golden.begin(), golden.end()))
             << "the game screen's panes differ from tests/app/play/game-screen-panes.txt; the run's tree is "
                "play-through-game-screen-panes.txt in the test output";
       }},
      {"intro first",
       [] {
         // The intro opens before the story brings the player in: the world
         // has not been faded in yet, and the menu's fade still stands black
         // under the intro.
         EXPECT_TRUE(HasPane("AdvStoryPane"));
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_EQ(player->GetMap(), nullptr) << "the world came before the intro";
         ASSERT_NE(BlindPane::GetInstance(), nullptr) << "the world came before the intro";
         EXPECT_EQ(BlindPane::GetInstance()->GetLevel(), BlindPane::kBlackLevel);
       }},
      {"game screen",
       [] {
         namespace as = adventure_sample;
         EXPECT_FALSE(HasPane("AdvStoryPane"));
         // The sample set's settings: the effects and the music well up, and
         // the field's tune playing from the game's start.
         EXPECT_EQ(SoundManager::GetSoundVolume(), qvfmt::kSampleSoundVolume);
         EXPECT_EQ(SoundManager::GetMusicVolume(), qvfmt::kSampleMusicVolume);
         EXPECT_EQ(PlayMusicFile(), kPlayFieldMusic) << "the field's music did not start with the game";
         ASSERT_NE(BGMPlayer::GetInstance(), nullptr);
         // Playing, or on its way: after the intro the player fades the
         // silence out before it opens the tune.
         EXPECT_TRUE(BGMPlayer::GetInstance()->StreamHandle() != 0u || BGMPlayer::GetInstance()->RequestPending())
             << "the field's music is neither playing nor asked for";
         // The map is lit: nearly every pixel of the map area has colour.
         EXPECT_GT(LitPixels(10, 10, 320, 470), 300 * 450 * 9 / 10);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_EQ(player->GetMoney(), as::kGivenGold);
         // The status page, the orbs and their read-outs.
         const StatusInfoPane* status = StatusInfoPane::GetInstance();
         ASSERT_NE(status, nullptr);
         EXPECT_EQ(status->GetText(5), std::to_string(player->GetHP()));
         EXPECT_EQ(status->GetText(9), std::to_string(player->GetExperience()));
         EXPECT_EQ(status->GetText(11), std::to_string(as::kGivenGold));
         ASSERT_NE(HPMPIndicatorPane::HpReadout(), nullptr);
         EXPECT_EQ(HPMPIndicatorPane::HpReadout()->GetValue(), player->GetHP());
         ASSERT_NE(OrbPane::GetInstance(), nullptr);
         const OrbImagePane* hpOrb = OrbPane::GetInstance()->HpOrb();
         EXPECT_EQ(hpOrb->GetFrameShown(), OrbImagePane::FrameFor(static_cast<uint32_t>(player->GetHP()),
                                                                  static_cast<uint32_t>(player->GetMaxHP()),
                                                                  hpOrb->LastFrame()));
         // The inventory: the stack given, and the gold line.
         bool stack = false, gold = false;
         for (const InvItemPane* item : PlayPanes<InvItemPane>("InvItemPane")) {
           if (std::string(item->GetName()).rfind(as::kGivenItem, 0) == 0 && item->GetCount() == as::kGivenItemCount)
             stack = true;
           if (item->GetSlot() == InventoryPane::kGoldSlot &&
               std::string(item->GetName()) == "Gold( " + std::to_string(as::kGivenGold) + " )")
             gold = true;
         }
         EXPECT_TRUE(stack) << "no stack of " << as::kGivenItemCount << " " << as::kGivenItem;
         EXPECT_TRUE(gold) << "no gold line of " << as::kGivenGold;
         // The skill and spell pages hold what was given.
         const auto skills = PlayPanes<SkillInvItemPane>("SkillInvItemPane");
         EXPECT_TRUE(std::any_of(skills.begin(), skills.end(),
                                 [](const SkillInvItemPane* p) { return p->GetBaseName() == as::kGivenSkill; }));
         const auto spells = PlayPanes<SpellInvItemPane>("SpellInvItemPane");
         EXPECT_TRUE(std::any_of(spells.begin(), spells.end(),
                                 [](const SpellInvItemPane* p) { return p->GetBaseName() == as::kGivenSpell; }));
         // The greeting in the message box, and the screen's read-outs in
         // sight.
         EXPECT_NE(PlayMessageBoxText().find(as::kGreeting), std::string::npos) << PlayMessageBoxText();
         ExpectPlayerSees();
         ExpectSlotsOnTheirPages();
         ExpectPlayerAt(as::kPlayerStart.x, as::kPlayerStart.y);
         // The villager and the squirrel, placed before the player came,
         // stand on the client's map too.
         MapPane* map = MapPane::GetInstance();
         ASSERT_NE(map, nullptr);
         for (const char* name : {as::kPerson, as::kMonster}) {
           const uint32_t id = LocalServerHarness::IdOf(name);
           EXPECT_NE(id, 0u) << name;
           EXPECT_NE(map->FindObject(id), nullptr) << name;
         }
         // The people who stand still are drawn too, not just their names:
         // their one paint came before their figure's bounds were known.
         for (const char* name : {as::kPerson, "시약상인"}) {
           auto* human = dynamic_cast<HumanPane*>(map->FindObject(LocalServerHarness::IdOf(name)));
           ASSERT_NE(human, nullptr) << name;
           EXPECT_GT(PlayFigurePixels(human), 500) << name;
         }
       }},
      {"blocked west",
       [] {
         namespace as = adventure_sample;
         // Turned west, and the tree kept him where he stood.
         ASSERT_NE(UserPane::GetInstance(), nullptr);
         EXPECT_EQ(UserPane::GetInstance()->GetDirection(), 3);
         ExpectPlayerAt(as::kPlayerStart.x, as::kPlayerStart.y);
       }},
      {"walk east",
       [] {
         namespace as = adventure_sample;
         ExpectPlayerAt(as::kPlayerStart.x + 1, as::kPlayerStart.y);
         // A turn, then the step; the blocked step before it sent nothing.
         EXPECT_EQ(PlaySent(0x06).size(), 1u);
       }},
      {"talk",
       [] {
         namespace as = adventure_sample;
         // The click on the villager: {0x43, 1, his id}.
         const uint32_t id = LocalServerHarness::IdOf(as::kPerson);
         const std::vector<uint8_t> click = {0x43, 1, static_cast<uint8_t>(id >> 24), static_cast<uint8_t>(id >> 16),
                                             static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
         EXPECT_EQ(PlaySent(0x43), std::vector<std::vector<uint8_t>>{click});
         EXPECT_TRUE(HasPane("QuestionMessageDialog"));
         // The two answers read on their bars: text, not a bar of the
         // text's own colour.
         for (const int top : {244, 268}) {
           const int text = GreyTextPixels(top, 115, top + 22, 330);
           EXPECT_GT(text, 30) << "answer row at " << top;
           EXPECT_LT(text, 22 * 215 / 4) << "answer row at " << top;
         }
       }},
      {"answer",
       [] {
         namespace as = adventure_sample;
         EXPECT_FALSE(HasPane("QuestionMessageDialog"));
         // One answer, the second entry chosen (form 1, entry 2).
         const auto answers = PlaySent(0x3A);
         ASSERT_EQ(answers.size(), 1u);
         ASSERT_GE(answers[0].size(), 12u);
         EXPECT_EQ(answers[0][10], 1);
         EXPECT_EQ(answers[0][11], 2);
         // His reply in the chat log and as a balloon over him.
         const auto logs = PlayPanes<TextEditPane>("ChattingPane");
         ASSERT_EQ(logs.size(), 1u);
         EXPECT_NE(PlayText(logs[0]).find(as::kSecondReply), std::string::npos) << PlayText(logs[0]);
         EXPECT_EQ(PlayText(logs[0]).find(as::kFirstReply), std::string::npos);
         // Two seconds on, the balloon is still there: centred over his
         // head, its tail above it, its words legible - white text on the
         // see-through body, not a blank bar.
         const auto balloons = PlayPanes<BalloonPane>("BalloonPane");
         ASSERT_EQ(balloons.size(), 1u);
         ASSERT_NE(MapPane::GetInstance(), nullptr);
         auto* villager =
             dynamic_cast<HumanPane*>(MapPane::GetInstance()->FindObject(LocalServerHarness::IdOf(as::kPerson)));
         ASSERT_NE(villager, nullptr);
         // Both stand on the map: their frames share its coordinates.
         Rect balloon, figure;
         balloons[0]->GetFrame(&balloon);
         villager->GetFrame(&figure);
         EXPECT_NEAR((balloon.left + balloon.right) / 2, (figure.left + figure.right) / 2, 1);
         EXPECT_LE(balloon.bottom - 3, figure.top + figure_sample::kHeadTopRow) << "the tail reaches into his head";
         EXPECT_GE(balloon.bottom, figure.top) << "the balloon floats away from him";
         const int text = PlayBalloonWordPixels(balloons[0]);
         EXPECT_GT(text, 60) << "the reply's words do not show in the balloon";
         EXPECT_LT(text, (balloon.Height() - 16) * (balloon.Width() - 16) / 2) << "the balloon is a bar of ink";
       }},
      {"smith", [] { ExpectPersonAnswered(adventure_sample::kSmith, adventure_sample::kSmithLine); }},
      {"elder", [] { ExpectPersonAnswered(adventure_sample::kCompanion, adventure_sample::kCompanionLine); }},
      {"to the squirrel",
       [&] {
         namespace as = adventure_sample;
         ExpectPlayerAt(as::kMonsterStart.x, as::kMonsterStart.y - 1);
         // The reply's balloon has had its time.
         EXPECT_FALSE(HasPane("BalloonPane"));
         ASSERT_NE(UserPane::GetInstance(), nullptr);
         EXPECT_EQ(UserPane::GetInstance()->GetDirection(), 2);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         hpBefore = player->GetHP();
         experienceBefore = player->GetExperience();
         ASSERT_NE(OrbPane::GetInstance(), nullptr);
       }},
      {"spell",
       [&] {
         // The spell waits for its target with its icon at the pointer.
         const auto drags = PlayPanes<DraggedSpellInvItemPane>("DraggedSpellInvItemPane");
         ASSERT_EQ(drags.size(), 1u);
         ASSERT_NE(drags[0]->Picture(), nullptr);
         EXPECT_TRUE(drags[0]->Picture()->IsInTree() && drags[0]->Picture()->IsVisible())
             << "nothing tells the player the game waits for a target";
         Rect f;
         drags[0]->GetFrame(&f);
         const Point at = drags[0]->GetParent() ? drags[0]->GetParent()->GetScreenOrigin() : Point{};
         EXPECT_EQ(at.v + f.top, 208);
         EXPECT_EQ(at.h + f.left, 282);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         mpBefore = player->GetMP();
         squirrelId = LocalServerHarness::IdOf(adventure_sample::kMonster);
         const ZA_LivingObject* squirrel = LocalServer::GetInstance()->FindLivingObject(squirrelId);
         ASSERT_NE(squirrel, nullptr);
         squirrelHpBefore = squirrel->GetHP();
       }},
      {"cast",
       [&] {

         EXPECT_TRUE(PlayPanes<Pane>("DraggedSpellInvItemPane").empty());
         // The attack spell took its mana and struck the squirrel.
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_EQ(player->GetMP(), mpBefore - kPlayAttackSpellMana);
         const ZA_LivingObject* squirrel = LocalServer::GetInstance()->FindLivingObject(squirrelId);
         EXPECT_TRUE(!squirrel || squirrel->GetHP() < squirrelHpBefore) << "the spell did not strike";
         ASSERT_NE(HPMPIndicatorPane::MpReadout(), nullptr);
         EXPECT_EQ(HPMPIndicatorPane::MpReadout()->GetValue(), player->GetMP());
       }},
      {"fight",
       [&] {
         // It struck back, and its blows reached the HP orb and the
         // read-out (the seconds of the chant and of the fight give back
         // what they took, so the HP itself may be whole again).
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_EQ(player->GetLastAttackerId(), squirrelId);
         EXPECT_LE(player->GetHP(), hpBefore);
         const OrbImagePane* hpOrb = OrbPane::GetInstance()->HpOrb();
         EXPECT_EQ(hpOrb->GetFrameShown(), OrbImagePane::FrameFor(static_cast<uint32_t>(player->GetHP()),
                                                                 static_cast<uint32_t>(player->GetMaxHP()),
                                                                 hpOrb->LastFrame()));
         ASSERT_NE(HPMPIndicatorPane::HpReadout(), nullptr);
         EXPECT_EQ(HPMPIndicatorPane::HpReadout()->GetValue(), player->GetHP());
         EXPECT_EQ(PlaySent(0x13).size(), 3u);
         // Every blow is heard, at the level of the shipped settings.
         const std::vector<int> volumes = PlayEffectVolumes();
         EXPECT_GE(volumes.size(), 3u);
         for (const int volume : volumes) EXPECT_EQ(volume, qvfmt::kSampleSoundVolume * SoundManager::kLevelStep);
       }},
      {"fight on",
       [&] {
         namespace as = adventure_sample;
         // The squirrel is gone from both sides.
         const uint32_t squirrel = LocalServerHarness::IdOf(as::kMonster);
         EXPECT_EQ(LocalServer::GetInstance()->FindLivingObject(squirrel), nullptr);
         ASSERT_NE(MapPane::GetInstance(), nullptr);
         EXPECT_EQ(MapPane::GetInstance()->FindObject(squirrel), nullptr);
         // The experience grew on the status page.
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_GT(player->GetExperience(), experienceBefore);
         ASSERT_NE(StatusInfoPane::GetInstance(), nullptr);
         EXPECT_EQ(StatusInfoPane::GetInstance()->GetText(9), std::to_string(player->GetExperience()));
         EXPECT_EQ(StatusInfoPane::GetInstance()->GetText(5), std::to_string(player->GetHP()));
         EXPECT_NE(PlayMessageBoxText().find(as::kMonsterDeathMessage), std::string::npos) << PlayMessageBoxText();
         ExpectPlayerSees();
         savedMoney = player->GetMoney();
         savedExperience = player->GetExperience();
         savedPotions = PlayItemCount(kPlayPotion);
         savedApples = PlayItemCount(as::kBeastDropItem);
       }},
      {"no mana",
       [&] {
         // Refused, and told why: the recover spell costs more mana than
         // the player has at the most.
         EXPECT_NE(PlayMessageBoxText().find("마나가 부족합니다."), std::string::npos) << PlayMessageBoxText();
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_LT(player->GetMaxMP(), kPlayRecoverSpellMana);
       }},
      {"mana",
       [&] {
         ZA_HumanObject* player = LocalServer::GetInstance() ? LocalServer::GetInstance()->GetUserHuman() : nullptr;
         ASSERT_NE(player, nullptr);
         EXPECT_EQ(player->GetMP(), player->GetMaxMP());
         // Hurt as a long fight would leave him, for the heal to mend.
         player->SetHP(kPlayHurtHP, true);
         mpBefore = player->GetMP();
       }},
      {"heal",
       [&] {
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         // The heal's 50 points, far beyond what the seconds of the chant
         // give back by themselves, for its mana.
         EXPECT_GE(player->GetHP(), kPlayHurtHP + 40) << "the heal spell mended nothing";
         EXPECT_LE(player->GetMP(), mpBefore - kPlayHealSpellMana + 1);
         ASSERT_NE(HPMPIndicatorPane::HpReadout(), nullptr);
         EXPECT_EQ(HPMPIndicatorPane::HpReadout()->GetValue(), player->GetHP());
       }},
      {"shop",
       [&] {
         EXPECT_TRUE(HasPane("ServerItemMenuDialog2"));
         moneyBefore = PlayServerPlayer() ? PlayServerPlayer()->GetMoney() : 0;
         potionsBefore = PlayItemCount(kPlayPotion);
       }},
      {"purchase",
       [&] {
         // The red potion bought: the money dropped, one more potion, and
         // every item of the inventory lies on its page where the player
         // looks; the screen's read-outs are in sight again.
         EXPECT_FALSE(HasPane("ServerItemMenuDialog2"));
         ASSERT_NE(PlayServerPlayer(), nullptr);
         EXPECT_LT(PlayServerPlayer()->GetMoney(), moneyBefore);
         EXPECT_EQ(PlayItemCount(kPlayPotion), potionsBefore + 1);
         ExpectSlotsOnTheirPages();
         ExpectPlayerSees();
       }},
      {"say line",
       [] {
         // The say line is open where the player reads it.
         EXPECT_TRUE(HasPane("ChatInputPane"));
         ExpectPlayerSees("ChatInputPane");
       }},
      {"say line closed",
       [] {
         EXPECT_FALSE(HasPane("ChatInputPane"));
         ExpectLineWellClear();
       }},
      {"block line",
       [] {
         // The block list's prompt in the same well, where it is read.
         EXPECT_TRUE(HasPane("BlockListenInputPane"));
         ExpectPlayerSees("BlockListenInputPane");
       }},
      {"block line closed",
       [] {
         EXPECT_FALSE(HasPane("BlockListenInputPane"));
         ExpectLineWellClear();
       }},
      {"equipment",
       [] {
         // The equipment window came and went; the bar's portrait stays
         // inside its frame.
         EXPECT_FALSE(HasPane("ChatInputPane"));
         const MainScreenLayout& L = MainLayout();
         const BackPane* bar = BackPane::GetInstance();
         ASSERT_NE(bar, nullptr);
         ASSERT_FALSE(bar->Portrait().Empty());
         const PixMap& picture = bar->Portrait().Map();
         EXPECT_LE(L.portraitPictureRect.top + picture.bounds.Height(), L.portraitRect.bottom);
         EXPECT_LE(L.portraitPictureRect.left + picture.bounds.Width(), L.portraitRect.right);
         ExpectPlayerSees();
       }},
      {"leave",
       [] {
         const auto leaves = PlaySent(0x0B);
         ASSERT_FALSE(leaves.empty());
         EXPECT_EQ(leaves[0], (std::vector<uint8_t>{0x0B, 1}));
         EXPECT_FALSE(HasPane("BackPane"));
         EXPECT_EQ(MapPane::GetInstance(), nullptr);
         EXPECT_TRUE(HasPane("MainMenuPane"));
       }},
      {"continue",
       [&] {
         namespace as = adventure_sample;
         // The story goes on where the save left it: no intro over the
         // game screen, the player on the cell he fought from, with the
         // gold, experience and possessions of that moment (the apple and
         // the potion came after it), the gifts not given twice, and the
         // squirrel gone.
         EXPECT_TRUE(HasPane("BackPane"));
         EXPECT_FALSE(HasPane("AdvStoryPane"));
         ASSERT_NE(LocalServer::GetInstance(), nullptr);
         EXPECT_EQ(LocalServer::GetInstance()->GetCurrentScript(), as::kStoryScriptName);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_EQ(player->GetMoney(), savedMoney);
         EXPECT_EQ(player->GetExperience(), savedExperience);
         ExpectPlayerAt(as::kMonsterStart.x, as::kMonsterStart.y - 1);
         EXPECT_EQ(PlayItemCount(kPlayPotion), savedPotions);
         EXPECT_EQ(PlayItemCount(as::kBeastDropItem), savedApples);
         EXPECT_EQ(PlayItemCount(as::kGivenItem), static_cast<uint32_t>(as::kGivenItemCount));
         EXPECT_EQ(LocalServerHarness::IdOf(as::kMonster), 0u);
         EXPECT_EQ(PlayMessageBoxText().find(as::kGreeting), std::string::npos) << PlayMessageBoxText();
         EXPECT_NE(PlayMessageBoxText().find(as::kFieldReturnMessage), std::string::npos) << PlayMessageBoxText();
         EXPECT_EQ(PlayMusicFile(), kPlayFieldMusic) << "the field's music did not come back";
         ASSERT_NE(MapPane::GetInstance(), nullptr);
         EXPECT_NE(MapPane::GetInstance()->FindObject(LocalServerHarness::IdOf(as::kPerson)), nullptr);
       }},
      {"leave continued",
       [] {
         EXPECT_FALSE(HasPane("BackPane"));
         EXPECT_TRUE(HasPane("MainMenuPane"));
       }},
      {"second start",
       [] {
         namespace as = adventure_sample;
         EXPECT_TRUE(HasPane("BackPane"));
         EXPECT_FALSE(HasPane("MainMenuPane"));
         EXPECT_STREQ(ClientPlayerName(), "바다");
         // The adventure from its start: the gold of the start, the player
         // where the start puts him.
         EXPECT_EQ(PlayServerPlayer() ? PlayServerPlayer()->GetMoney() : 0u, as::kGivenGold);
         ExpectPlayerAt(as::kPlayerStart.x, as::kPlayerStart.y);
       }},
      {"leave new game", [&] { expectSaved("바다"); }},
      {"continue new game",
       [&] {
         namespace as = adventure_sample;
         // The second hero, as his new game left him: where the adventure
         // starts, with the gifts and none of the first hero's experience;
         // the squirrel the first one felled waits for him.
         EXPECT_FALSE(HasPane("AdvStoryPane"));
         EXPECT_STREQ(ClientPlayerName(), "바다");
         ASSERT_NE(LocalServer::GetInstance(), nullptr);
         EXPECT_EQ(LocalServer::GetInstance()->GetCurrentScript(), as::kStoryScriptName);
         ExpectPlayerOnMap(as::kStartMapNumber, as::kPlayerStart);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_STREQ(player->GetName(), "바다");
         ASSERT_GT(savedExperience, 0u);
         EXPECT_EQ(player->GetExperience(), 0u);
         EXPECT_EQ(player->GetMoney(), as::kGivenGold);
         EXPECT_EQ(PlayItemCount(as::kGivenItem), static_cast<uint32_t>(as::kGivenItemCount));
         EXPECT_NE(LocalServerHarness::IdOf(as::kMonster), 0u);
         EXPECT_EQ(PlayMusicFile(), kPlayFieldMusic);
       }},
      {"leave back", [&] { expectSaved("바다"); }},
      {"continue back",
       [&] {
         namespace as = adventure_sample;
         // On the field where the road from the village comes in, not in
         // the village: the way back saved.
         EXPECT_STREQ(ClientPlayerName(), "바다");
         ASSERT_NE(LocalServer::GetInstance(), nullptr);
         EXPECT_EQ(LocalServer::GetInstance()->GetCurrentScript(), as::kStoryScriptName);
         ExpectPlayerOnMap(as::kStartMapNumber, as::kFieldReturn);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_STREQ(player->GetName(), "바다");
         EXPECT_EQ(player->GetExperience(), experienceBack);
         MapPane* map = MapPane::GetInstance();
         ASSERT_NE(map, nullptr);
         EXPECT_NE(map->FindObject(LocalServerHarness::IdOf(as::kPerson)), nullptr);
         EXPECT_EQ(map->FindObject(LocalServerHarness::IdOf(as::kInnkeeper)), nullptr);
         EXPECT_EQ(PlayMusicFile(), kPlayFieldMusic);
       }},
      {"blow",
       [] {
         // One blow, and its pose was over well before the next step.
         EXPECT_EQ(PlaySent(0x13).size(), 1u);
         ASSERT_NE(UserPane::GetInstance(), nullptr);
         EXPECT_EQ(UserPane::GetInstance()->GetDirection(), 2);
         EXPECT_EQ(UserPane::GetInstance()->GetActivity(), LivingObjectPane::kIdle) << "the blow still holds him";
       }},
      {"step after the blow",
       [] {
         // A few passes after the key, the step is on its way.
         EXPECT_EQ(PlaySent(0x06).size(), 1u);
         ASSERT_NE(UserPane::GetInstance(), nullptr);
         EXPECT_EQ(UserPane::GetInstance()->GetActivity(), LivingObjectPane::kWalking);
       }},
      {"to the den",
       [&] {
         namespace as = adventure_sample;
         ExpectPlayerAt(as::kWolfStart.x, as::kWolfStart.y - 4);
         // The wolf keeps to its den while nobody comes near.
         wolfId = LocalServerHarness::IdOf(as::kWolf);
         const ZA_LivingObject* wolf = LocalServer::GetInstance()->FindLivingObject(wolfId);
         ASSERT_NE(wolf, nullptr);
         EXPECT_EQ(wolf->GetX(), as::kWolfStart.x);
         EXPECT_EQ(wolf->GetY(), as::kWolfStart.y);
         ASSERT_NE(MapPane::GetInstance(), nullptr);
         EXPECT_NE(MapPane::GetInstance()->FindObject(wolfId), nullptr);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_NE(player->GetLastAttackerId(), wolfId);
       }},
      {"the wolf",
       [&] {
         namespace as = adventure_sample;
         // It came out of its den to the cell in front of him and struck
         // first.
         ExpectPlayerAt(as::kWolfStart.x, as::kWolfStart.y - 3);
         const ZA_LivingObject* wolf = LocalServer::GetInstance()->FindLivingObject(wolfId);
         ASSERT_NE(wolf, nullptr);
         EXPECT_EQ(wolf->GetX(), as::kWolfStart.x);
         EXPECT_EQ(wolf->GetY(), as::kWolfStart.y - 2);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_EQ(player->GetLastAttackerId(), wolfId);
         EXPECT_LT(player->GetHP(), player->GetMaxHP());
         hpBefore = player->GetHP();
         wolfHpBefore = wolf->GetHP();
         ASSERT_TRUE(plat::ReadWholeFile(PlaySavePath(), saveBeforeDeath));
       }},
      {"fight the wolf",
       [&] {
         // His blows landed, and the wolf's took more than he can last.
         EXPECT_FALSE(PlaySent(0x13).empty());
         const ZA_LivingObject* wolf = LocalServer::GetInstance()->FindLivingObject(wolfId);
         ASSERT_NE(wolf, nullptr);
         EXPECT_LT(wolf->GetHP(), wolfHpBefore);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_LT(player->GetHP(), hpBefore);
         ASSERT_NE(HPMPIndicatorPane::HpReadout(), nullptr);
         EXPECT_EQ(HPMPIndicatorPane::HpReadout()->GetValue(), player->GetHP());
       }},
      {"game over",
       [&] {
         // The player is dead, and the game-over screen holds its picture
         // over the whole screen.
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_TRUE(player->IsDead());
         EXPECT_LE(player->GetHP(), 0);
         const GameOverPane* over = GameOverPane::GetInstance();
         ASSERT_NE(over, nullptr);
         EXPECT_EQ(over->GetKind(), GameOverPane::kGameOver);
         EXPECT_EQ(over->GetState(), GameOverPane::kPictureOut);
         EXPECT_EQ(over->GetLevel(), GameOverPane::kLevels);
         // The picture fills the frame but for the pointer over it.
         EXPECT_GT(PlayPictureMatch(over->Picture()), 640 * 480 * 99 / 100);
         // Dying writes nothing.
         std::vector<uint8_t> save;
         ASSERT_TRUE(plat::ReadWholeFile(PlaySavePath(), save));
         EXPECT_EQ(save, saveBeforeDeath);
       }},
      {"back to the menu",
       [&] {
         // The restart told the client to quit; the bar answered and took
         // the game screen down to the menu, and the game-over screen went
         // with the old game.
         const auto leaves = PlaySent(0x0B);
         ASSERT_EQ(leaves.size(), 1u);
         EXPECT_EQ(leaves[0], (std::vector<uint8_t>{0x0B, 0}));
         EXPECT_TRUE(HasPane("MainMenuPane"));
         EXPECT_FALSE(HasPane("BackPane"));
         EXPECT_FALSE(HasPane("GameOverPane"));
         EXPECT_EQ(MapPane::GetInstance(), nullptr);
         std::vector<uint8_t> save;
         ASSERT_TRUE(plat::ReadWholeFile(PlaySavePath(), save));
         EXPECT_EQ(save, saveBeforeDeath);
       }},
      {"continue after death",
       [&] {
         // The last save goes on: its script, its player, alive.
         EXPECT_TRUE(HasPane("BackPane"));
         EXPECT_FALSE(HasPane("GameOverPane"));
         const SaveFileHeads saved = ReadSaveFileHeads(saveBeforeDeath);
         ASSERT_FALSE(saved.player.empty());
         ASSERT_NE(LocalServer::GetInstance(), nullptr);
         EXPECT_EQ(LocalServer::GetInstance()->GetCurrentScript(), saved.script);
         EXPECT_EQ(std::string(ClientPlayerName()), saved.player);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_STREQ(player->GetName(), saved.player.c_str());
         EXPECT_FALSE(player->IsDead());
         EXPECT_GT(player->GetHP(), 0);
       }},
      {"pick up",
       [] {
         namespace as = adventure_sample;
         EXPECT_EQ(PlaySent(0x07).size(), 2u);
         const ZA_HumanObject* player = PlayServerPlayer();
         ASSERT_NE(player, nullptr);
         EXPECT_EQ(player->GetMoney(), as::kGivenGold + as::kBeastDropMoney);
         bool apple = false, gold = false;
         for (const InvItemPane* item : PlayPanes<InvItemPane>("InvItemPane")) {
           if (std::string(item->GetName()).rfind(as::kBeastDropItem, 0) == 0) apple = true;
           if (item->GetSlot() == InventoryPane::kGoldSlot &&
               std::string(item->GetName()) == "Gold( " + std::to_string(as::kGivenGold + as::kBeastDropMoney) + " )")
             gold = true;
         }
         EXPECT_TRUE(apple) << "no " << as::kBeastDropItem << " in the inventory";
         EXPECT_TRUE(gold);
       }},
      {"ask the way",
       [] {
         namespace as = adventure_sample;
         // The first answer (form 1, entry 1), then the page of the way
         // turned; his reply in the chat log.
         const auto answers = PlaySent(0x3A);
         ASSERT_EQ(answers.size(), 2u);
         ASSERT_GE(answers[0].size(), 12u);
         EXPECT_EQ(answers[0][11], 1);
         const auto logs = PlayPanes<TextEditPane>("ChattingPane");
         ASSERT_EQ(logs.size(), 1u);
         EXPECT_NE(PlayText(logs[0]).find(as::kFirstReply), std::string::npos) << PlayText(logs[0]);
         EXPECT_FALSE(HasPane("TextMessageDialog"));
       }},
      {"field map",
       [&] {
         // The story's places are the field map's own: each drawn by its
         // picture, not as a bare name.
         FieldMapPane* map = FieldMapPane::OpenMap();
         ASSERT_NE(map, nullptr);
         ASSERT_EQ(map->GetPointCount(), 2);
         for (int32_t i = 0; i < 2; ++i) {
           FieldMapPointPane* point = map->GetPoint(i);
           ASSERT_TRUE(point->IsKindOf(&ImageFieldMapPointPane::classInfo)) << i;
           EXPECT_TRUE(static_cast<ImageFieldMapPointPane*>(point)->HasPicture()) << i;
         }
         arrivals = PlaySent(0x3F);
       }},
      {"travel",
       [&] {
         namespace as = adventure_sample;
         // The marker's arrival at the village, destination 1.
         for (const auto& sent : PlaySent(0x3F)) arrivals.push_back(sent);
         EXPECT_EQ(arrivals, (std::vector<std::vector<uint8_t>>{{0x3F, 0, 1, 0, 1, 0, 1, 0, 1}}));
         EXPECT_FALSE(HasPane("FieldMapPane"));
         ExpectPlayerOnMap(as::kVillageMapNumber, as::kVillageArrival);
         EXPECT_EQ(LocalServer::GetInstance()->GetCurrentScript(), as::kSecondScriptName);
         EXPECT_NE(PlayMessageBoxText().find(as::kVillageArrivalMessage), std::string::npos) << PlayMessageBoxText();
         // The village's own people: the innkeeper drawn beside him, none of
         // the field's.
         MapPane* map = MapPane::GetInstance();
         auto* innkeeper = dynamic_cast<HumanPane*>(map->FindObject(LocalServerHarness::IdOf(as::kInnkeeper)));
         ASSERT_NE(innkeeper, nullptr);
         EXPECT_GT(PlayFigurePixels(innkeeper), 500);
         for (const char* name : {as::kPerson, as::kSmith, as::kSage})
           EXPECT_EQ(map->FindObject(LocalServerHarness::IdOf(name)), nullptr) << name;
         EXPECT_GT(LitPixels(10, 10, 320, 470), 300 * 450 * 9 / 10);
         ExpectPlayerSees();
         // The village's own tune, in place of the field's.
         EXPECT_EQ(PlayMusicFile(), kPlayVillageMusic) << "the village is silent";
         // Saved on arrival, with the village's script to start again.
         std::vector<uint8_t> save;
         ASSERT_TRUE(plat::ReadWholeFile(data.File("adventure/save.dat"), save));
         ASSERT_GT(save.size(), 275u);
         EXPECT_STREQ(reinterpret_cast<const char*>(save.data() + 19), as::kSecondScriptName);
       }},
      {"village talk",
       [] {
         namespace as = adventure_sample;
         const uint32_t id = LocalServerHarness::IdOf(as::kInnkeeper);
         std::vector<uint8_t> click = {0x43, 1};
         for (const int shift : {24, 16, 8, 0}) click.push_back(static_cast<uint8_t>(id >> shift));
         EXPECT_EQ(PlaySent(0x43), std::vector<std::vector<uint8_t>>{click});
         EXPECT_FALSE(HasPane("QuestionMessageDialog"));
         const auto answers = PlaySent(0x3A);
         ASSERT_EQ(answers.size(), 1u);
         ASSERT_GE(answers[0].size(), 12u);
         EXPECT_EQ(answers[0][11], 2);
         const auto logs = PlayPanes<TextEditPane>("ChattingPane");
         ASSERT_EQ(logs.size(), 1u);
         EXPECT_NE(PlayText(logs[0]).find(as::kVillageReply), std::string::npos) << PlayText(logs[0]);
         const auto balloons = PlayPanes<BalloonPane>("BalloonPane");
         ASSERT_EQ(balloons.size(), 1u);
         EXPECT_GT(PlayBalloonWordPixels(balloons[0]), 60);
         ExpectPlayerOnMap(as::kVillageMapNumber, as::kVillageArrival);
       }},
      {"leave village",
       [] {
         EXPECT_FALSE(HasPane("BackPane"));
         EXPECT_TRUE(HasPane("MainMenuPane"));
       }},
      {"continue village",
       [] {
         namespace as = adventure_sample;
         // The save of the arrival: the village's map, its cell, its people.
         EXPECT_TRUE(HasPane("BackPane"));
         EXPECT_STREQ(ClientPlayerName(), "바다");
         ASSERT_NE(LocalServer::GetInstance(), nullptr);
         EXPECT_EQ(LocalServer::GetInstance()->GetCurrentScript(), as::kSecondScriptName);
         ExpectPlayerOnMap(as::kVillageMapNumber, as::kVillageArrival);
         ASSERT_NE(MapPane::GetInstance(), nullptr);
         EXPECT_NE(MapPane::GetInstance()->FindObject(LocalServerHarness::IdOf(as::kInnkeeper)), nullptr);
         EXPECT_GT(LitPixels(10, 10, 320, 470), 300 * 450 * 9 / 10);
         EXPECT_EQ(PlayMusicFile(), kPlayVillageMusic) << "the continued village is silent";
       }},
      {"farewell",
       [] {
         namespace as = adventure_sample;
         // The village's tune is playing by now: its file was found and
         // opened.
         ASSERT_NE(BGMPlayer::GetInstance(), nullptr);
         EXPECT_EQ(PlayMusicFile(), kPlayVillageMusic);
         EXPECT_NE(BGMPlayer::GetInstance()->StreamHandle(), 0u);
         EXPECT_EQ(BGMPlayer::GetInstance()->RequestPending(), 0);
         // A second and a half after his farewell came, it still stands in
         // its balloon over him, and the field map has not covered it.
         const auto logs = PlayPanes<TextEditPane>("ChattingPane");
         ASSERT_EQ(logs.size(), 1u);
         EXPECT_NE(PlayText(logs[0]).find(as::kVillageFarewell), std::string::npos) << PlayText(logs[0]);
         const auto balloons = PlayPanes<BalloonPane>("BalloonPane");
         ASSERT_EQ(balloons.size(), 1u);
         EXPECT_GT(PlayBalloonWordPixels(balloons[0]), 30);
         EXPECT_FALSE(HasPane("FieldMapPane")) << "the travel covers the farewell before it can be read";
       }},
      {"travel back",
       [&] {
         namespace as = adventure_sample;
         // Destination 0, the field: the story's own script on the start
         // map, the player where the road comes in, among the field's
         // people again, with the field's music.
         EXPECT_EQ(PlaySent(0x3F), (std::vector<std::vector<uint8_t>>{{0x3F, 0, 0, 0, 0, 0, 0, 0, 0}}));
         EXPECT_FALSE(HasPane("FieldMapPane"));
         EXPECT_EQ(LocalServer::GetInstance()->GetCurrentScript(), as::kStoryScriptName);
         ExpectPlayerOnMap(as::kStartMapNumber, as::kFieldReturn);
         MapPane* map = MapPane::GetInstance();
         EXPECT_NE(map->FindObject(LocalServerHarness::IdOf(as::kPerson)), nullptr);
         EXPECT_EQ(map->FindObject(LocalServerHarness::IdOf(as::kInnkeeper)), nullptr);
         EXPECT_EQ(PlayMusicFile(), kPlayFieldMusic) << "the field's music did not come back";
         // Not a new game: no intro, no gifts again, and the field's own
         // greeting on the message line in place of the village's.
         EXPECT_FALSE(HasPane("AdvStoryPane"));
         EXPECT_EQ(PlayItemCount(as::kGivenItem), static_cast<uint32_t>(as::kGivenItemCount));
         const std::string messages = PlayMessageBoxText();
         const size_t back = messages.rfind(as::kFieldReturnMessage);
         ASSERT_NE(back, std::string::npos) << messages;
         const size_t village = messages.rfind(as::kVillageArrivalMessage);
         EXPECT_TRUE(village == std::string::npos || village < back) << messages;
         // This player went to the village before he met the squirrel: it
         // is still there for him, where it waits for a newcomer.
         const uint32_t squirrel = LocalServerHarness::IdOf(as::kMonster);
         ASSERT_NE(squirrel, 0u) << "the village's save took the squirrel away";
         const ZA_LivingObject* beast = LocalServer::GetInstance()->FindLivingObject(squirrel);
         ASSERT_NE(beast, nullptr);
         EXPECT_EQ(beast->GetX(), as::kMonsterStart.x);
         EXPECT_EQ(beast->GetY(), as::kMonsterStart.y);
         EXPECT_NE(map->FindObject(squirrel), nullptr);
         EXPECT_GT(LitPixels(10, 10, 320, 470), 300 * 450 * 9 / 10);
         ExpectPlayerSees();
         experienceBack = PlayServerPlayer()->GetExperience();
       }},
  };
  std::vector<std::string> reached;
  std::string current;
  auto check = [&](const std::string& step) {
    auto it = checks.find(step);
    if (it == checks.end()) return;
    SCOPED_TRACE("step " + step);
    it->second();
  };
  player->GetHooks().stepReached = [&](const std::string& name, int) {
    check(current);
    g_playSent.clear();
    g_playAudioFrom = plat::audio::HeadlessLog().size();

    current = name;
    reached.push_back(name);
  };

  QorvinApp* app = QorvinApp::GetInstance();
  AppOptions options;
  options.dataFolder = data.Path();
  options.headless = true;
  app->SetOptions(options);
  // The whole play is bounded too, should a step wait for nothing.
  app->SetPassLimit(100000);
  ASSERT_EQ(app->Init(AppSettings{}), 0) << app->InitFailure();
  app->SetInputScript(std::move(player));
  app->Run();
  const plat::InputScriptPlayer* script = app->InputScript();
  EXPECT_EQ(script->GetState(), plat::InputScriptPlayer::State::Finished) << script->Error() << "\n"
                                                                          << app->ScriptFailureTree();
  check(current);
  app->Shutdown();

  // Every step of the script was reached in order, and each check belongs
  // to one of them.
  EXPECT_EQ(reached, scripted);
  for (const auto& entry : checks)
    EXPECT_NE(std::find(scripted.begin(), scripted.end(), entry.first), scripted.end())
        << "no step of the script is named " << entry.first;
  // What the data set lacks is what the program can do without.
  const std::set<std::string> misses(g_playMisses.begin(), g_playMisses.end());
  std::string listed;
  for (const std::string& m : misses) listed += m + "\n";
  qvtest::WriteTestOutput("play-through-missing-entries.txt", std::vector<uint8_t>(listed.begin(), listed.end()));
  const std::vector<std::string> allowed = AllowedMisses();
  ASSERT_FALSE(allowed.empty());
  for (const std::string& miss : misses) {
    const bool listed = std::any_of(allowed.begin(), allowed.end(), [&](const std::string& pattern) {
      return fnmatch(pattern.c_str(), miss.c_str(), 0) == 0;
    });
    EXPECT_TRUE(listed) << miss << " was looked up and is missing";
  }
  for (const std::string& pattern : allowed) {
    const bool used = std::any_of(misses.begin(), misses.end(), [&](const std::string& miss) {
      return fnmatch(pattern.c_str(), miss.c_str(), 0) == 0;
    });
    EXPECT_TRUE(used) << pattern << " is allowed to be missing but no lookup missed it";
  }
}
