// The player pane's key table and the small senders that go with it: chat
// and whisper lines, macros, gestures, the emoticon, quick slots, the
// pick-up key, the movement keys, and the placing of the own figure from a
// record list.
#include <string>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/LObject.h"
#include "link/Socket.h"
#include "panes/AlertPane.h"
#include "platform/CodePage.h"
#include "world/MapGeometry.h"
#include "world/MapPane.h"
#include "world/PlayerPanels.h"
#include "world/UserPane.h"

namespace {

// Key codes of the program's own key table.
constexpr uint8_t kUserKeyTab = 9;
constexpr uint8_t kUserKeyEnter = 13;
constexpr uint8_t kUserKeyLeft = 128;
constexpr uint8_t kUserKeyUp = 129;
constexpr uint8_t kUserKeyRight = 130;
constexpr uint8_t kUserKeyDown = 131;
constexpr uint8_t kUserKeyF1 = 133;
constexpr uint8_t kUserKeyF9 = 141;
constexpr uint8_t kUserKeyF10 = 142;
constexpr uint8_t kUserKeyHome = 145;
constexpr uint8_t kUserKeyEnd = 146;
constexpr uint8_t kUserKeyPageDown = 148;

// Macros are numbered 0 to 9; OpenMacro ignores any other number.
constexpr int32_t kUserMacroCount = 10;
constexpr int32_t kUserAlertButton = 15;
// Sent as the second byte of every click packet.
constexpr uint8_t kUserClickKind = 1;
// Each placing record takes 13 bytes: x and y as two-byte big-endian values, then a four-byte
// big-endian object id. PlaceSelfFromRecords reads no further bytes of a record.
constexpr uint32_t kUserPlaceRecordBytes = 13;

// Alert text shown when F1 finds the equipment window but the information window does not open.
constexpr const char* kUserDiaryOfflineText = "일기장 기능은 온라인에서만 사용가능합니다.";

// Printable in the one-byte range, or the first byte of a double-byte
// character; the C library's test would judge code-page bytes by locale.
bool UserKeyIsPrintable(uint8_t code) {
  return (code >= 0x20 && code <= 0x7E) || plat::IsLeadByte(static_cast<char>(code));
}

// The event's character: the key code of key events, the first text byte of
// text and composition events.
uint8_t UserKeyCode(const Event& event) {
  if (event.kind == kText || event.kind == kCompositionString) return static_cast<uint8_t>(event.text[0]);
  return event.keyCode;
}

// Only Alt, Ctrl and Shift are kept, so exact tests such as mods == kModCtrl are not upset by
// other modifier bits.
uint8_t UserKeyModifiers(const Event& event) { return event.modifiers & (kModAlt | kModCtrl | kModShift); }

}  // namespace

// Maps a movement key to a direction: 0 for c and Up, 1 for v, Right and PageDown, 2 for x, Down
// and End, 3 for z, Left and Home. Any other key also yields 0.
int8_t UserPane::KeyToDirection(uint8_t keyCode) {
  switch (keyCode) {
    case 'c':
    case kUserKeyUp:
      return 0;
    case 'v':
    case kUserKeyRight:
    case kUserKeyPageDown:
      return 1;
    case 'x':
    case kUserKeyDown:
    case kUserKeyEnd:
      return 2;
    case 'z':
    case kUserKeyLeft:
    case kUserKeyHome:
      return 3;
    default:
      return 0;
  }
}

bool UserPane::OnKeyEvent(Event& event) {
  MapPane* map = LiveMap();
  // Keys are ignored while the map waits for the own figure or is busy; returning false leaves the
  // event unhandled.
  if (map && (map->IsWaitingForOwnFigure() || map->IsBusy())) return false;
  PlayerPanels* panels = PlayerPanels::Installed();

  // In chatting mode a typed character starts the chat line, except the
  // quick slot keys and the shout and whisper keys.
  if (event.IsKey() && panels && panels->IsChattingMode()) {
    const uint8_t code = UserKeyCode(event);
    // Digits, '-' and '=' are the quick slot keys handled further down, so they never open the
    // chat line here.
    const bool slotKey = (code >= '0' && code <= '9') || code == '-' || code == '=';
    if (code != ' ' && code != '!' && code != '"' && UserKeyIsPrintable(code) &&
        !(event.modifiers & (kModAlt | kModCtrl)) && !slotKey) {
      // The triggering event is handed on, so the typed character becomes the first character of
      // the chat line.
      OpenChatInput(0, nullptr, &event);
      return true;
    }
  }
  // Only key-down events reach the key table; text and composition events stop here.
  if (event.kind != kKeyDown) return false;

  const uint8_t mods = UserKeyModifiers(event);
  // Gestures are sent only while the figure is idle; the slot and macro keys work in any activity.
  const bool idle = GetActivity() == kIdle;
  const uint8_t key = event.keyCode;
  switch (key) {
    case kUserKeyTab:
      return true;
    case kUserKeyEnter:
    case '\'':
      OpenChatInput(0, nullptr, nullptr);
      return true;
    case ' ':
      Attack();
      return true;
    case '!':
      OpenChatInput(1, nullptr, nullptr);
      return true;
    case '"':
      OpenWhisperReceiverInput();
      return true;
    // Ctrl+Alt+'-' sends gesture 24, Ctrl+'-' sends gesture 13, and '-' alone uses quick slot 11
    // of the current panel.
    case '-':
      if (mods == (kModCtrl | kModAlt)) {
        if (idle) SendGesture(24);
      } else if (mods == kModCtrl) {
        if (idle) SendGesture(13);
      } else if (mods == 0 && panels) {
        panels->UseSlotOfCurrentPanel(11);
      }
      return true;
    case '=':
      if (mods == 0 && panels) panels->UseSlotOfCurrentPanel(12);
      return true;
    case '`':
      if (panels && panels->HasEquipmentWindow()) panels->TakeOffWeaponAndShield();
      return true;
    case 'b':
      if (map && panels) {
        // The item under the figure is taken first. Only when none lies there is the cell in the
        // facing direction tried, and only if it is on the map. FindFreeInventorySlot gives 0 when
        // the inventory is full.
        const Cell at{static_cast<int32_t>(GetCellX()), static_cast<int32_t>(GetCellY())};
        ObjectPane* item = map->FindItemAt(at.x, at.y);
        Cell delta;
        if (!item && DirectionDelta(delta, GetDirection()) && map->IsInsideMap(at.x + delta.x, at.y + delta.y))
          item = map->FindItemAt(at.x + delta.x, at.y + delta.y);
        if (item) panels->PickUpItem(*item, static_cast<uint8_t>(FindFreeInventorySlot()));
      }
      return true;
    case 'h':
      // The pending flag keeps repeated presses from sending more look requests until it is
      // cleared.
      if (map && !map->IsSelfLookPending()) {
        map->SetSelfLookPending(true);
        if (panels) panels->RequestSelfLook();
      }
      return true;
    case 'r':
      // Ctrl+R asks the server for the true position; 'r' alone does nothing but is still
      // consumed.
      if (mods & kModCtrl) SendResync();
      return true;
    case 'c':
    case 'v':
    case 'x':
    case 'z':
    case kUserKeyLeft:
    case kUserKeyUp:
    case kUserKeyRight:
    case kUserKeyDown:
      // Any queued path is dropped. With Ctrl held the key does only that and takes no step. The
      // event is returned unhandled in both cases.
      if (map) map->CancelPath();
      if (!(mods & kModCtrl)) StepByKey(key);
      return false;
    case kUserKeyF1:
      if (panels && panels->HasEquipmentWindow() && !panels->OpenInformationWindow() && map)
        new AlertPane(kUserDiaryOfflineText, map, kUserAlertButton, AlertPane::kNoSecondButton, nullptr);
      return true;
    case kUserKeyF9:
      OpenBlockListenInput();
      return true;
    case kUserKeyF10:
      if (panels) panels->OpenFriendList();
      return true;
    default:
      break;
  }
  // Worked example for 3: Ctrl+Alt sends gesture 16, Ctrl sends gesture 2, and Alt opens macro 3.
  // With no modifier it uses slot 3, or opens macro 3 if that fails. Digit 0 maps to gestures 23
  // and 12.
  if (key >= '0' && key <= '9') {
    const int32_t digit = key - '0';
    if (mods == (kModCtrl | kModAlt)) {
      if (idle) SendGesture(static_cast<uint8_t>(digit == 0 ? 23 : digit + 13));
    } else if (mods == kModCtrl) {
      if (idle) SendGesture(static_cast<uint8_t>(digit == 0 ? 12 : digit - 1));
    } else if (mods == kModAlt) {
      OpenMacro(digit);
    } else if (mods == 0) {
      if (!panels || !panels->UseSlotOfCurrentPanel(digit)) OpenMacro(digit);
    }
    return true;
  }
  return false;
}

// Mode 0 is the say line with a "Name: " prompt, and mode 1 is the shout line with "Name! ". Any
// other mode is passed on as the chat type, with the bare name as prompt. text presets the line;
// key is the event whose character starts it.
void UserPane::OpenChatInput(int32_t mode, const char* text, Event* key) {
  PlayerPanels* panels = PlayerPanels::Installed();
  if (!panels) return;
  ChatLineRequest request;
  request.mode = mode;
  request.prompt = ClientPlayerName();
  if (mode == 0) {
    request.chatType = kSayColour;
    request.prompt += ": ";
  } else if (mode == 1) {
    request.chatType = kShoutColour;
    request.prompt += "! ";
  } else {
    request.chatType = static_cast<uint8_t>(mode);
  }
  if (text) request.text = text;
  request.frame = kChatLineFrame;
  request.key = key;
  // A failed open only matters when a fatal error is pending; that error is then kept in status_.
  if (!panels->OpenChatLine(request) && GetFatalError()) status_ = GetFatalError();
}

void UserPane::OpenMacro(int32_t n) {
  if (n < 0 || n >= kUserMacroCount) return;
  PlayerPanels* panels = PlayerPanels::Installed();
  if (!panels) return;
  // The macro text only fills a say line; nothing is sent here.
  const std::string macro = panels->GetChatMacro(n);
  OpenChatInput(0, macro.c_str(), nullptr);
}

void UserPane::OpenWhisperReceiverInput() {
  if (PlayerPanels* panels = PlayerPanels::Installed()) panels->OpenWhisperReceiverLine(kChatLineFrame);
}

void UserPane::OpenBlockListenInput() {
  if (PlayerPanels* panels = PlayerPanels::Installed()) panels->OpenBlockListenInput();
}

void UserPane::SendGesture(uint8_t gesture) {
  // Two bytes, the gesture opcode and the gesture number; the number's range is not checked.
  const uint8_t packet[2] = {kGestureOpcode, gesture};
  Send(packet, 2);
}

void UserPane::SendEmoticon(int32_t emoticon) {
  // Emoticons outside 0 to 7 become 0, and the own figure then shows the same value that was sent.
  if (emoticon < 0 || emoticon > 7) emoticon = 0;
  const uint8_t packet[2] = {kEmoticonOpcode, static_cast<uint8_t>(emoticon)};
  Send(packet, 2);
  SetEmoticon(emoticon);
}

void UserPane::SendClickValue(uint16_t value) {
  // Ten bytes: opcode, kind 1, four 0xFF bytes, the value big-endian in bytes 6 and 7, and bytes 8
  // and 9 left 0 by the initializer. For 0x1234, bytes 6 and 7 are 0x12 and 0x34.
  uint8_t packet[10] = {kClickOpcode, kUserClickKind, 0xFF, 0xFF, 0xFF, 0xFF};
  packet[6] = static_cast<uint8_t>(value >> 8);
  packet[7] = static_cast<uint8_t>(value);
  // Unlike the gesture sender, this goes straight to the socket link; nothing is sent when there
  // is no link.
  if (Socket* link = Socket::GetLink()) link->SendPacket(packet, 10);
}

bool UserPane::PlaceSelfFromRecords(const uint8_t* packet, uint32_t length) {
  if (!packet || length < 3) return false;
  // The record count is big-endian in bytes 1 and 2; byte 0 is not read.
  const uint32_t count = (uint32_t{packet[1]} << 8) | packet[2];
  // A count beyond the packet's bytes is a broken packet: nothing of it is
  // taken.
  if (count > (length - 3) / kUserPlaceRecordBytes) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* r = packet + 3 + i * kUserPlaceRecordBytes;
    const int32_t x = (r[0] << 8) | r[1];
    const int32_t y = (r[2] << 8) | r[3];
    const uint32_t id = (uint32_t{r[4]} << 24) | (uint32_t{r[5]} << 16) | (uint32_t{r[6]} << 8) | r[7];
    // Only a record carrying the own object id moves the figure. Other records are skipped, and
    // among duplicates the last one wins.
    if (id == GetId()) SetCell(x, y);
  }
  return false;
}
