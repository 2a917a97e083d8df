// The group window: built from its layout, opened over the map view, its
// buttons refreshed from the own profile, its requests and its names.
#include "dialogs/ButtonGroupViewPane.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/General.h"
#include "dialogs/DialogLayout.h"
#include "display/VideoSystem.h"
#include "link/Socket.h"
#include "link/SpecialPacketManager.h"
#include "packet/Opcodes.h"
#include "packet/SBlockInput.h"
#include "packet/SSelfLook.h"
#include "packet/Packet.h"
#include "packet/pck_writer.h"
#include "panes/ButtonControlPane.h"
#include "panes/ControlPane.h"
#include "panes/GUI.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

const ClassInfo ButtonGroupViewPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {
// This width is used when the video system reports no width.
constexpr int32_t kGroupViewScreenWidth = 640;
// The request's opcode, mode, length byte and closing zero around the name.
constexpr uint32_t kGroupRequestFrame = 4;
// This is the longest name the request's 8-bit length can carry. The writer is given this plus the
// frame, 259 bytes.
constexpr size_t kGroupNameCap = 255;

Rect GroupViewMoved(const Rect& r, int32_t dv, int32_t dh) {
  return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}
}  // namespace

bool IsPlayerGroupName(const char* memberName, const char* playerName) {
  // A null name or an empty player name never matches. The member name is compared after
  // SkipDigitPrefix.
  if (!memberName || !playerName || !*playerName) return false;
  return std::strcmp(SkipDigitPrefix(memberName), playerName) == 0;
}

// ---------------------------------------------------------------- building

ButtonGroupViewPane::ButtonGroupViewPane() : DialogPane("GroupView", 1, 1) {
  GUI* gui = LoadDialogLayout(*this, kLayout, &frame_);
  // When the layout fails to load, the failure is recorded and the pane stays hidden with no
  // controls.
  if (!gui) {
    RecordFailure();
    Hide();
    return;
  }
  AddControl(gui->CreateImageButton("OK"));

  Rect first;
  int32_t memberColour = 0, leaderColour = 0;
  gui->GetControlRectAndColors("TextTopLeft", &first, &memberColour, &leaderColour);
  memberColour_ = static_cast<uint32_t>(memberColour);
  leaderColour_ = static_cast<uint32_t>(leaderColour);
  Rect middle, right, below;
  gui->GetControlRect(&middle, "TextTopMiddle");
  gui->GetControlRect(&right, "TextTopRight");
  gui->GetControlRect(&below, "TextBottomLeft");
  // The third column sits at the sum of both steps, so the three columns may be unevenly spaced.
  const int32_t columnStepOne = middle.left - first.left;
  const int32_t columnStepTwo = right.left - middle.left;
  const int32_t rowStep = below.top - first.top;
  int32_t number = ImageButtonControlPane::kNoStandard;
  Rect button;
  PixMap normal, pressed, disabled;
  gui->GetButtonSpec("BtnTopLeft", &number, &button, &normal, &pressed, &disabled);

  // The slots fill the first column top to bottom, then the second, then
  // the third.
  for (int32_t i = 0; i < kSlots; ++i) {
    const int32_t column = i / kRows;
    const int32_t row = i % kRows;
    const int32_t dh = column == 0 ? 0 : column == 1 ? columnStepOne : columnStepOne + columnStepTwo;
    const int32_t dv = row * rowStep;
    const Rect moved = GroupViewMoved(button, dv, dh);
    // The slot buttons are added after OK, in slot order, and start disabled until RefreshButtons.
    // Slot i is reached as control kFirstMemberButton + i.
    auto* member = new ImageButtonControlPane(number, &moved, &normal, &pressed, &disabled);
    member->Disable();
    AddControl(member);
    nameRects_[i] = GroupViewMoved(first, dv, dh);
  }
  // OK answers both the default and the cancel action, and either one closes the window.
  SetDefaultControl(kOkButton);
  SetCancelControl(kOkButton);
  Hide();
}

ButtonGroupViewPane::~ButtonGroupViewPane() = default;

// ---------------------------------------------------------------- opening

void ButtonGroupViewPane::Open(Pane* parent) {
  // Placed from the layout's own place every time: a window placed from
  // where it stood would drift by the offsets on each opening.
  const int32_t screenWidth = VideoSystem::GetWidth() > 0 ? VideoSystem::GetWidth() : kGroupViewScreenWidth;
  // For a 640-wide screen and a 300-wide frame, dh = 320 - 150 = 170.
  const int32_t dh = screenWidth / 2 - frame_.Width() / 2;
  int32_t dv = kTopWithoutMap;
  if (const MapPane* view = MapPane::GetInstance()) {
    Rect map;
    view->GetFrame(&map);
    // The window is centred vertically on the map view when one exists, and sits at kTopWithoutMap
    // otherwise.
    dv = (map.top + map.bottom) / 2 - frame_.Height() / 2;
  }
  const Rect placed = GroupViewMoved(frame_, dv, dh);
  // The window is detached and its input unregistered before both are done again, so Open also
  // places a window that is already open.
  Detach();
  UnregisterInput();
  RegisterInput(nullptr, parent);
  Attach(placed, nullptr, parent);
  Show();
  // The requested self-look packet brings a fresh member list, which refreshes the buttons.
  RequestSelfLook();
}

void ButtonGroupViewPane::Close() {
  Hide();
  Detach();
}

// ---------------------------------------------------------------- packets

bool ButtonGroupViewPane::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  if (!packet) return false;
  // Every packet goes on: the map view, the bar and the equipment window
  // read the same ones.
  switch (packet->GetOpcode()) {
    case SSelfLook::kOpcode:
      // The cast guards against a packet whose opcode matches but whose type does not; such a
      // packet is ignored.
      if (const auto* look = dynamic_cast<const SSelfLook*>(packet)) OnSelfLook(*look);
      return false;
    case SBlockInput::kOpcode:
      if (const auto* block = dynamic_cast<const SBlockInput*>(packet)) OnBlockInput(*block);
      return false;
    default:
      return false;
  }
}

void ButtonGroupViewPane::OnSelfLook(const SSelfLook& packet) {
  if (packet.IsTruncated()) return;
  // The declared length is clamped to the array, and building a std::string supplies the
  // terminating zero.
  const size_t n = std::min<size_t>(packet.groupTextLength, sizeof packet.groupText);
  const std::string text(reinterpret_cast<const char*>(packet.groupText), n);
  ApplyGroupText(text.c_str());
}

void ButtonGroupViewPane::OnSelfLookPayload(const uint8_t* payload, uint32_t length) {
  if (!payload) return;
  pck_reader in(payload, length);
  in.Skip(2);
  in.ReadBlock8();
  in.ReadBlock8();
  uint8_t group[256] = {};
  const uint32_t n = in.ReadString8(group);
  // When any read runs past the payload, nothing is applied.
  if (in.Overrun()) return;
  const std::string text(reinterpret_cast<const char*>(group), std::min<size_t>(n, sizeof group));
  ApplyGroupText(text.c_str());
}

void ButtonGroupViewPane::ApplyGroupText(const char* text) {
  UserPane* user = UserPane::GetInstance();
  if (!user) return;
  // The user pane keeps the parsed list, which both the buttons and Draw read.
  user->SetGroupMembers(text);
  RefreshButtons(user);
}

void ButtonGroupViewPane::RefreshButtons(UserPane* user) {
  if (!user) return;
  for (int32_t k = kFirstMemberButton; k < kFirstMemberButton + kSlots; ++k)
    if (ControlPane* button = GetControl(k)) button->Disable();
  const char* self = ClientPlayerName();
  const int32_t count = user->GetGroupMemberCount();
  bool leads = false;
  // The player leads when some member has the leader flag and carries the player's name.
  for (int32_t i = 0; i < count && !leads; ++i) {
    const GroupMember& m = user->GetGroupMember(i);
    leads = m.leader != 0 && IsPlayerGroupName(m.name, self);
  }
  // Only a leader gets enabled buttons, and only for the other members.
  if (leads) {
    // Members past the fifteenth have neither a name slot nor a button.
    for (int32_t i = 0; i < std::min(count, kSlots); ++i)
      if (!IsPlayerGroupName(user->GetGroupMember(i).name, self))
        if (ControlPane* button = GetControl(kFirstMemberButton + i)) button->Enable();
  }
  // A hidden window is not invalidated, and Draw reads the list again when the window is next
  // shown.
  if (IsShown()) Invalidate(nullptr);
}

// Only the first field counts: a lock whose second byte is missing still
// closes the window.
bool ButtonGroupViewPane::OnBlockInput(const SBlockInput& packet) {
  if (packet.mode == SBlockInput::kLock && IsShown()) Close();
  return false;
}

// ---------------------------------------------------------------- controls

void ButtonGroupViewPane::OnControlEvent(int32_t index, int32_t) {
  if (index == kOkButton) {
    Close();
    return;
  }
  const int32_t slot = index - kFirstMemberButton;
  if (slot < 0 || slot >= kSlots) return;
  UserPane* user = UserPane::GetInstance();
  // The list may have shrunk since the buttons were enabled, so the slot is checked against the
  // current count.
  if (!user || slot >= user->GetGroupMemberCount()) return;
  // The name as the list holds it: the server knows the member by it.
  const std::string name = user->GetGroupMember(slot).name;
  SendGroupRequest(name.c_str());
  RequestSelfLook();
}

void ButtonGroupViewPane::SendGroupRequest(const char* name) {
  Socket* link = Socket::GetLink();
  if (!link || !name) return;
  std::vector<uint8_t> packet;
  pck_writer w(packet, static_cast<uint32_t>(kGroupNameCap + kGroupRequestFrame));
  w.PutU8(ClientOp::GroupRequest);
  w.PutU8(kGroupRequestMode);
  // strnlen reads at most 256 bytes of the name. When the writer reports failure, nothing is sent.
  w.PutString8(std::string_view(name, strnlen(name, kGroupNameCap + 1)));
  w.PutU8(0);
  if (w.Failed()) return;
  link->SendPacket(packet.data(), static_cast<int16_t>(w.Length()));
}

void ButtonGroupViewPane::RequestSelfLook() { SendSelfLookRequest(); }

// ---------------------------------------------------------------- drawing

void ButtonGroupViewPane::Draw() {
  DialogPane::Draw();
  const UserPane* user = UserPane::GetInstance();
  if (!user) return;
  const int32_t count = std::min(user->GetGroupMemberCount(), kSlots);
  for (int32_t i = 0; i < count; ++i) {
    const GroupMember& m = user->GetGroupMember(i);
    const bool leader = m.leader != 0;
    // Leaders and members take the colour indexes read from "TextTopLeft". A colour found for the
    // name's prefix replaces it.
    SetForeColorIndex(static_cast<uint8_t>(leader ? leaderColour_ : memberColour_));
    int32_t red = 0, green = 0, blue = 0;
    if (GetIndexColor(GetDigitPrefix(m.name), &red, &green, &blue)) {
      if (!leader) {
        // Non-leaders get the colour at half strength, so (200, 100, 50) becomes (100, 50, 25).
        red /= 2;
        green /= 2;
        blue /= 2;
      }
      SetForeColorRGB(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
    }
    const char* shown = SkipDigitPrefix(m.name);
    const auto n = static_cast<int32_t>(strnlen(shown, sizeof m.name));
    const Rect& r = nameRects_[i];
    // Each name is right-aligned at its slot's right edge, kCellWidth pixels per character, on the
    // slot's bottom line.
    MovePenTo(r.right - kCellWidth * n, r.bottom);
    DrawText(shown, n, 0, 0);
  }
}
