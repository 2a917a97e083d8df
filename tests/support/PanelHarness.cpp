// The game panels' test stage.
#include "support/PanelHarness.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/FastFile.h"
#include "panels/CastLineBook.h"
#include "panels/ChatInputPane.h"
#include "panels/ChattingPane.h"
#include "panels/ContainerPane.h"
#include "panels/GameButtonsPane.h"
#include "panels/EquipPane.h"
#include "panels/FriendListDialog.h"
#include "panels/GameSettingDialog.h"
#include "panels/GoldDialogPane.h"
#include "panels/MacroDialog.h"
#include "panels/PanelJoins.h"
#include "panels/SidePanel.h"
#include "panels/SidePanelDoor.h"
#include "panels/SystemMessagePane.h"
#include "panels/SpellDelayControlPane.h"
#include "panels/SpellInvItemPane.h"
#include "panels/SpellSkillBook.h"
#include "packet/SSelfLook.h"
#include "panes/BlackHole.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "screens/UserInfo.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/PacketWriter.h"
#include "support/ScopedArchive.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/UserPane.h"

namespace {

// Stands where the game screen's bottom bar will: the whole screen, drawing
// nothing and taking no event itself.
class PanelGameScreenPane : public Pane {
 public:
  // Never composed and accepting no drops.
  PanelGameScreenPane() : Pane(kNeverComposed, 0) {}
};

// count 32 by 32 disc frames; frame i has colour firstColour + (i*7)%150, so with 40 frame 3 is
// 61, and frames 150 apart share a colour.
std::vector<uint8_t> PanelHarnessIcons(int32_t count, int32_t firstColour) {
  std::vector<qvfmt::EpfFrame> frames;
  for (int32_t i = 0; i < count; ++i)
    frames.push_back(qvfmt::DiscFrame(32, 32, static_cast<uint8_t>(firstColour + (i * 7) % 150)));
  return qvfmt::BuildEpf(frames, 32, 32);
}

}  // namespace

// ---------------------------------------------------------------- RecordingGameWindows

void RecordingGameWindows::ShowPanelDescription(const char* text) {
  // A null text is recorded as a bare "describe ".
  calls.push_back(std::string("describe ") + (text ? text : ""));
}

// With realContainer the payload opens a real container pane; otherwise only the length is
// recorded and containerOpens is the answer.
bool RecordingGameWindows::OpenContainer(const uint8_t* payload, uint32_t length, InventoryPane* inventory) {
  calls.push_back("container " + std::to_string(length));
  if (realContainer) return ContainerPane::Open(payload, length, inventory);
  return containerOpens;
}

bool RecordingGameWindows::IsMacroDialogOpen() {
  // With realDialogs the answer comes from the dialog's instance, so closing the real dialog
  // shows; otherwise the flag set by OpenMacroDialog answers.
  return realDialogs ? MacroDialog::GetInstance() != nullptr : macroOpen;
}

void RecordingGameWindows::OpenMacroDialog() {
  macroOpen = true;
  calls.push_back("macro");
  // macroOpen is set either way, but with realDialogs IsMacroDialogOpen reads the instance instead
  // of the flag.
  if (realDialogs) new MacroDialog(false);
}

bool RecordingGameWindows::IsGameSettingDialogOpen() {
  return realDialogs ? GameSettingDialog::GetInstance() != nullptr : settingsOpen;
}

void RecordingGameWindows::OpenGameSettingDialog() {
  settingsOpen = true;
  calls.push_back("settings");
  if (realDialogs) new GameSettingDialog(false);
}

// Each call makes a new pane named "users"; userCountWindow keeps only the latest one, and the
// caller gets it.
Pane* RecordingGameWindows::CreateUserCountWindow(Pane*) {
  calls.push_back("userCount");
  userCountWindow = new RecordingPane("users");
  return userCountWindow;
}

void RecordingGameWindows::OpenFromOptions(OptionDialog dialog) {
  // Any dialog other than the friend list or the macro dialog is treated as settings.
  const char* name = dialog == OptionDialog::kFriendList ? "friends" : dialog == OptionDialog::kMacro ? "macro" : "settings";
  calls.push_back(std::string("fromOptions ") + name);
  // Without realDialogs the call is only recorded.
  if (!realDialogs) return;
  if (dialog == OptionDialog::kFriendList)
    new FriendListDialog(true);
  else if (dialog == OptionDialog::kMacro)
    new MacroDialog(true);
  else
    new GameSettingDialog(true);
}

void RecordingGameWindows::OpenDropGold(uint32_t cellX, uint32_t cellY) {
  calls.push_back("dropGold " + std::to_string(cellX) + " " + std::to_string(cellY));
}

void RecordingGameWindows::OpenGiveGold(uint32_t targetId) { calls.push_back("giveGold " + std::to_string(targetId)); }

void RecordingGameWindows::OpenTextSpellInput(SpellInvItemPane& spell) {
  calls.push_back("textInput " + std::to_string(spell.GetSlot()));
}

void RecordingGameWindows::OpenNumberSpellInput(SpellInvItemPane& spell, int32_t count) {
  calls.push_back("numberInput " + std::to_string(spell.GetSlot()) + " " + std::to_string(count));
}

void RecordingGameWindows::CastSpell(const uint8_t* packet, int32_t length, uint16_t icon, uint8_t castLineCount,
                                     const char* name) {
  // The cast packet is logged in the harness's uppercase hex.
  calls.push_back("cast " + PanelHarness::Hex(packet, static_cast<size_t>(length)) + " icon " + std::to_string(icon) +
                  " lines " + std::to_string(castLineCount) + " " + (name ? name : ""));
}

// A null name is never denied; the number is not looked at.
bool RecordingGameWindows::IsItemDenied(const char* name, uint16_t) { return name && deniedItems.count(name) != 0; }

bool RecordingGameWindows::IsSkillDenied(const char* baseName, uint16_t) {
  return baseName && deniedSkills.count(baseName) != 0;
}

bool RecordingGameWindows::IsSpellDenied(const char* baseName, uint16_t) {
  return baseName && deniedSpells.count(baseName) != 0;
}

void RecordingGameWindows::OpenSkillBook(uint8_t slot, uint16_t icon, const char* name) {
  calls.push_back("skillBook " + std::to_string(slot) + " " + std::to_string(icon) + " " + (name ? name : ""));
  // book keeps only the latest dialog opened.
  if (openBooks) book = new SkillbookDialog(slot, icon, name);
}

void RecordingGameWindows::OpenSpellBook(uint8_t slot, uint16_t icon, uint8_t kind, const char* name,
                                         const char* prompt, uint8_t castLineCount) {
  calls.push_back("spellBook " + std::to_string(slot) + " " + std::to_string(icon) + " " + std::to_string(kind) + " " +
                  (name ? name : "") + " / " + (prompt ? prompt : "") + " " + std::to_string(castLineCount));
  if (openBooks) book = new SpellbookDialog(slot, icon, kind, name, prompt, castLineCount);
}

void RecordingGameWindows::HideEquipWindow() {
  calls.push_back("hide equipment");
  // Besides being recorded, the call acts on the real equipment pane.
  EquipPane::HideShown();
}

void RecordingGameWindows::ToggleEquipWindow() {
  calls.push_back("equipment toggle");
  EquipPane::Toggle(true);
}

// The flag lets a test claim a window exists when no real equipment pane does.
bool RecordingGameWindows::EquipmentWindowExists() { return equipment || EquipPane::GetInstance() != nullptr; }

void RecordingGameWindows::HandProfileToEquipment(const uint8_t* data, int32_t length) {
  calls.push_back("profile " + std::to_string(length));
  // The profile reaches the equipment pane only when one exists; the length is recorded either
  // way.
  if (EquipPane* window = EquipPane::GetInstance()) window->ReadProfile(data, length);
}

void RecordingGameWindows::HandProfileToInformationWindow(const uint8_t*, int32_t length) {
  calls.push_back("deeds profile " + std::to_string(length));
}

void RecordingGameWindows::HandDeedsToInformationWindow(const SSelfLook& look) {
  calls.push_back("deeds " + std::to_string(look.deedsCount));
}

bool RecordingGameWindows::OpenInformationWindow() {
  calls.push_back("information");
  // The call is recorded and the test's flag is the answer.
  return informationWindow;
}

void RecordingGameWindows::ToggleInventoryExpanded() {
  // Each call flips the flag, so two calls leave it where it was.
  expanded = !expanded;
  calls.push_back("expand");
}

void RecordingGameWindows::OpenUrlAlert(const char* address, uint8_t flag) {
  calls.push_back(std::string("url ") + (address ? address : "") + " " + std::to_string(flag));
}

// ---------------------------------------------------------------- PanelHarness

PanelHarness::PanelHarness() : PanelHarness(Options{}) {}

PanelHarness::PanelHarness(Options options) {
  // The item icons go into the main archive before the map fixture builds its stage.
  options.map.harness.mainEntries.push_back({"item001.epf", ItemIcons()});
  map_ = std::make_unique<MapViewFixture>(std::move(options.map));
  // Skill and spell icons share one image, in two files of the setoa archive, for the harness's
  // lifetime.
  setoa_ = std::make_unique<qvtest::ScopedArchive>(
      GetSetoaArchive(),
      std::vector<qvfmt::ArchiveEntry>{{"skill001.epf", SkillSpellIcons()}, {"spell001.epf", SkillSpellIcons()}});
  // The joins and path makers set here are undone in the destructor.
  panels::InstallWorldJoins();
  cast_lines::SetAdventurePathMaker(&PrefixAdventureFolder);
  ChattingPane::SetRecordPathMaker(&PrefixAdventureFolder);
  // Clears whisper state that an earlier test could have left behind.
  chat_lines::ResetWhisperState();

  gameScreen_ = new PanelGameScreenPane;
  gameScreen_->Attach(Rect{0, 0, 480, 640}, nullptr, Panes().Root());
  gameScreen_->RegisterInput(nullptr, Panes().Root());
  pane_roles::Hooks hooks;
  Pane* screen = gameScreen_;
  // The hook keeps a plain pointer to the game screen, so the destructor resets the pane roles
  // before it destroys that pane.
  hooks.backPane = [screen] { return screen; };
  pane_roles::SetHooks(std::move(hooks));

  // The map is opened before the player pane is added to the view's object list.
  map_->OpenMap();
  if (options.player) {
    player_ = new UserPane(View());
    View()->GetObjectList()->Add(player_);
    player_->RegisterInput(nullptr, View());
  }
  // One pass lets setup settle, and clearing afterwards means a test starts with no packets
  // already sent.
  Run(1);
  ClearSent();
}

PanelHarness::~PanelHarness() {
  // The side panel takes its message box with it.
  BlackHole::DestroyPaneNow(sidePanel_.Get());
  // Panes the test threw away are purged only after the side panel and message box are gone.
  BlackHole::DestroyPaneNow(messageBox_.Get());
  if (BlackHole* bin = Panes().Bin()) bin->Purge();
  pane_roles::Reset();
  // The spell delay control pane is a single instance that panels may have made; it goes before
  // the game screen it may sit under.
  BlackHole::DestroyPaneNow(SpellDelayControlPane::GetInstance());
  BlackHole::DestroyPaneNow(gameScreen_);
  panels::RemoveWorldJoins();
  cast_lines::SetAdventurePathMaker(nullptr);
  ForgetBookLayout();
  ForgetGoldDialogLayout();
  ChattingPane::SetRecordPathMaker(nullptr);
  side_panel_door::Reset();
  chat_lines::ResetWhisperState();
  // The map fixture is ended only after every panel is destroyed, and the setoa archive after it.
  map_.reset();
  setoa_.reset();
}

GameButtonsPane* PanelHarness::MakeSidePanel() {
  // The message box is attached into the separator's inner rect first, since the side panel is
  // built around it.
  auto* box = new SystemMessagePane;
  box->Attach(MainLayout().separatorInnerRect, nullptr, gameScreen_);
  box->ResetHeight();
  box->RegisterInput(nullptr, gameScreen_);
  messageBox_ = LiveRef<Pane>(box);
  auto* panel = new GameButtonsPane(View(), box);
  panel->Attach(GameButtonsPane::ButtonAreaFrame(), nullptr, gameScreen_);
  panel->RegisterInput(nullptr, gameScreen_);
  sidePanel_ = LiveRef<Pane>(panel);
  // Published so that code reaching the side panel through side_panel finds this one.
  side_panel::Publish(panel);
  panel->ShowDefaultPanel();
  return panel;
}

// Before MakeSidePanel this is null; afterwards the cast holds, since only a SystemMessagePane is
// stored here.
SystemMessagePane* PanelHarness::MessageBox() const { return static_cast<SystemMessagePane*>(messageBox_.Get()); }

// Unlike PaneHarness::Add, the pane goes under the game screen and takes its input through it.
void PanelHarness::Attach(Pane* pane, const Rect& frame) {
  pane->Attach(frame, nullptr, gameScreen_);
  pane->RegisterInput(nullptr, gameScreen_);
}

void PanelHarness::Throw(Pane* pane) {
  // Without a bin the pane is left as it is.
  if (BlackHole* bin = Panes().Bin()) bin->ThrowPane(pane);
}

void PanelHarness::Run(int passes, uint32_t ms) { map_->Run(passes, ms); }

// Uppercase bytes separated by blanks ("0F 01 ..."), unlike PacketCapture's lowercase.
std::string PanelHarness::Hex(const uint8_t* bytes, size_t length) {
  std::string out;
  char part[4];
  for (size_t i = 0; i < length; ++i) {
    std::snprintf(part, sizeof part, i ? " %02X" : "%02X", bytes[i]);
    out += part;
  }
  return out;
}

std::vector<std::string> PanelHarness::Sent() const {
  std::vector<std::string> out;
  // Every packet the link has sent since the last ClearSent, in order.
  for (const auto& packet : map_->Link().sent) out.push_back(Hex(packet.data(), packet.size()));
  return out;
}

void PanelHarness::ClearSent() { map_->Link().sent.clear(); }

void PanelHarness::AddInventoryItem(uint8_t slot, uint16_t icon, const std::string& name) {
  // An 0x0F packet: slot, icon, 8-bit-length name, then fixed values for the remaining fields.
  Feed(PacketWriter(0x0F).U8(slot).U16(icon).Str8(name).U32(1).U8(0).U32(0).U32(0).Bytes());
}

void PanelHarness::PlacePlayer(uint32_t id, uint16_t x, uint16_t y, const std::string& name) {
  // Three packets in turn: 0x05 with the id, 0x04 with the position, then an 0x33 record at the
  // same position that ends with the name.
  Feed(PacketWriter(0x05).U32(id).U8(2).U8(0).U8(0).Bytes());
  Feed(PacketWriter(0x04).U16(x).U16(y).Bytes());
  PacketWriter human(0x33);
  human.U16(x).U16(y).U8(2).U32(id).U16(5).U8(0x21).U16(0x0102).U8(3).U16(0x0405).U8(6).U8(7).U8(8).U8(9).U8(10);
  human.U8(1).U8(2).Str8(name);
  Feed(human.Bytes());
  // The pass makes the packets take effect, and clearing hides whatever the client sent in reply.
  Run(1);
  ClearSent();
}

void PanelHarness::WriteAdventureFile(const std::string& name, const std::string& bytes) {
  // The adventure folder under the program folder is made if missing, and a file of the same name
  // is overwritten.
  const std::filesystem::path folder = std::filesystem::path(Panes().Folder()) / "adventure";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Built once per test program: every stage opens the same files.
std::vector<uint8_t> PanelHarness::ItemIcons() {
  // Built at the first call and copied out at every call.
  static const std::vector<uint8_t> icons = PanelHarnessIcons(kItemIconFrames, 40);
  return icons;
}

std::vector<uint8_t> PanelHarness::SkillSpellIcons() {
  static const std::vector<uint8_t> icons = PanelHarnessIcons(kSkillSpellIconFrames, 100);
  return icons;
}
