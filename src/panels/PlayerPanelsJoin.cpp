// The panels' share of the player pane's door.
#include "panels/PlayerPanelsJoin.h"

#include "panels/BackPane.h"
#include "panels/BlockListenInputPane.h"
#include "panels/ChatInputPane.h"
#include "panels/EquipPane.h"
#include "panels/FriendListDialog.h"
#include "panels/GameWindows.h"
#include "panels/MapItemPane.h"
#include "panels/PanelHooks.h"
#include "panels/SidePanel.h"
#include "panels/WindowButtonsPane.h"

// Only map items can be picked up; any other object pane is ignored.
void PlayerPanelsJoin::PickUpItem(ObjectPane& item, uint8_t slot) {
  if (auto* mapItem = dynamic_cast<MapItemPane*>(&item)) mapItem->PickUp(slot);
}

// This is the same test as panels::ItemRequestsHeld: an open trade or an existing manufacture
// window blocks drops.
bool PlayerPanelsJoin::IsItemDropBlocked() {
  GameWindows& windows = GameWindows::Current();
  return windows.TradeOpenCount() > 0 || windows.ManufactureWindowExists();
}

bool PlayerPanelsJoin::HasEquipmentWindow() { return GameWindows::Current().EquipmentWindowExists(); }

bool PlayerPanelsJoin::OpenInformationWindow() { return GameWindows::Current().OpenInformationWindow(); }

void PlayerPanelsJoin::TakeOffWeaponAndShield() {
  // Does nothing while there is no equipment window.
  if (EquipPane* window = EquipPane::GetInstance()) window->TakeOffWeaponAndShield();
}

void PlayerPanelsJoin::ToggleEquipmentWindow() { EquipPane::Toggle(false); }

// False when the chat-mode hook is not set.
bool PlayerPanelsJoin::IsChattingMode() { return panel_hooks::ChatMode(); }

void PlayerPanelsJoin::InvalidateEmoticonButton() {
  // This and the next forwards do nothing without a window button row.
  if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->InvalidateEmoticonButton();
}

void PlayerPanelsJoin::ClearPressedButton() {
  if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->ClearPressedButton();
}

void PlayerPanelsJoin::ShowCoordinates(const Point& cell) {
  // Does nothing without the bar.
  if (BackPane* bar = BackPane::GetInstance()) bar->SetCoordinates(cell);
}

bool PlayerPanelsJoin::UseSlotOfCurrentPanel(int32_t n) { return side_panel::UseSlotOfCurrentPanel(n); }

void PlayerPanelsJoin::RequestSelfLook() { side_panel::RequestSelfLook(); }

// The mode is narrowed to a byte. The prompt and text pointers last only for this call.
bool PlayerPanelsJoin::OpenChatLine(const ChatLineRequest& request) {
  return chat_lines::OpenChatLine(request.chatType, static_cast<uint8_t>(request.mode), request.prompt.c_str(),
                                  request.text.c_str(), request.key);
}

// Every line opens at the one place on the bar.
void PlayerPanelsJoin::OpenWhisperReceiverLine(const Rect&) { chat_lines::OpenWhisperReceiverLine(); }

// The name is passed on as a C string that lasts only for the call.
void PlayerPanelsJoin::AddRecentWhisperName(const std::string& name) { chat_lines::AddRecentWhisperName(name.c_str()); }

void PlayerPanelsJoin::OpenBlockListenInput() { BlockListenInputPane::Open(); }

// Empty text when the macro hook is not set.
std::string PlayerPanelsJoin::GetChatMacro(int32_t n) { return panel_hooks::Macro(n); }

void PlayerPanelsJoin::OpenFriendList() {
  // Creates the dialog only when none exists. The pointer from new is not kept here.
  if (!FriendListDialog::GetInstance()) new FriendListDialog(false);
}
