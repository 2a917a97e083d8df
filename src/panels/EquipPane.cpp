// The equipment window: building it from its layout, its packets, its
// controls, its place on the screen and its drawing.
#include "panels/EquipPane.h"

#include <algorithm>
#include <cstring>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/Preference.h"
#include "display/DirectDrawCanvas.h"
#include "display/ImageLib.h"
#include "display/VideoSystem.h"
#include "link/SpecialPacketManager.h"
#include "packet/Opcodes.h"
#include "packet/RawPacket.h"
#include "packet/SAddEquip.h"
#include "packet/SBlockInput.h"
#include "packet/SRemoveEquip.h"
#include "packet/SSelfLook.h"
#include "panels/BackPane.h"
#include "panels/BtmButtonsPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/GameWindows.h"
#include "panels/GroupViewPane.h"
#include "panels/PanelSupport.h"
#include "panes/AlertPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "panes/TextEditControlPane.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

const ClassInfo EquipPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {
constexpr int32_t kEquipCopyMode = 1;

// A packet text of length bytes (within its field) cut to cap bytes on a
// character boundary.
template <size_t N>
std::string EquipFieldText(const uint8_t (&field)[N], uint32_t length, int32_t cap) {
  // The length is first clamped to the field: a 16-byte field with length 40 reads 16 bytes, which
  // CutText then cuts to cap.
  const size_t n = std::min<size_t>(length, N);
  const std::string raw(reinterpret_cast<const char*>(field), n);
  return panels::CutText(raw.c_str(), cap);
}

// A missing preference store or value reads as 0, which leaves the default frame unmoved.
int32_t EquipPreference(int index) {
  if (!g_preference) return 0;
  const int32_t* value = g_preference->GetValue(index);
  return value ? *value : 0;
}

void EquipSetPreference(int index, int32_t v) {
  if (!g_preference) return;
  if (int32_t* value = g_preference->GetValue(index)) *value = v;
}

Rect EquipMoved(const Rect& r, int32_t dv, int32_t dh) { return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh}; }
}  // namespace

// ---------------------------------------------------------------- building

EquipPane::EquipPane() : DialogPane("User Equip", kEquipCopyMode, 0) {
  // Without a GUI the failure is recorded and nothing is built or attached.
  GUI* gui = GUI::GetInstance();
  if (!gui) {
    RecordFailure();
    return;
  }
  gui->LoadLayout(kLayout);
  std::string background;
  equip_drawing::LoadParts(*gui, &parts_, &background);
  if (!background.empty()) SetGuiBackground(background.c_str());

  // Controls take indices in the order added: the slot buttons 0 to 13, which OnControlEvent turns
  // into wire slots 1 to 14, then the group button, the close button and the four texts; the named
  // indices used with GetControl rely on this order.
  for (int32_t i = 0; i < kSlotCount; ++i) {
    auto* slot = new ButtonControlPane(&parts_.slotRects[i]);
    // Slot buttons only take clicks; the icons are drawn by Draw.
    slot->SetFocusable(0);
    AddControl(slot);
  }
  AddControl(new ImageButtonControlPane(ImageButtonControlPane::kNoStandard, &parts_.groupButtonRect,
                                        &parts_.groupPictures[0][0], &parts_.groupPictures[0][1], nullptr));
  AddControl(gui->CreateImageButton("CLOSEBTN"));
  for (const char* name : equip_drawing::kTextControls) {
    gui->LoadControlRectAndColors(name);
    const Rect r = GUI::ControlRect;
    // Texts start empty and ApplyTexts fills them in kTextControls order.
    AddControl(new StaticTextControlPane("", 1, GUI::Color0, GUI::Color1, &r, 0, 4, -1));
  }
  // The stored offsets from the default frame are applied and then clamped onto the screen, so a
  // stale offset still keeps the window on the screen.
  const Rect frame = OnScreen(DefaultFrame(), EquipPreference(kPreferenceDown), EquipPreference(kPreferenceRight));
  AddControl(gui->CreateImageButton("QORVINBTN"));
  if (gui->HasControl("VIEWBTN")) AddControl(gui->CreateImageButton("VIEWBTN"));
  // The window never leaves the screen while it is dragged.
  SetDragRect(kScreen);

  // The window is attached and registered here but starts hidden; Toggle shows it.
  Pane* root = panels::FloatingParent();
  Attach(frame, nullptr, root);
  RegisterInput(nullptr, root);
  Hide();
  game_screen::Record(this);
  // The flap exists only when the main layout has no group button; it starts hidden and closed,
  // placed by the window's position.
  if (!MainLayout().hasGroupButton) {
    groupView_ = new GroupViewPane;
    groupView_->Hide();
    groupViewOpen_ = 0;
    PlaceGroupView();
  }
  figure_ = VideoSystem::CreateCanvas(equip_drawing::kFigureWidth, equip_drawing::kFigureHeight);
  SetDefaultControl(kCloseButton);
  SetCancelControl(kCloseButton);
}

EquipPane::~EquipPane() {
  if (figure_) VideoSystem::DestroyCanvas(figure_);
  figure_ = nullptr;
  // The flap's fold timer may still be armed: the bin takes it out of the
  // trees and kills its timers now, and deletes it after this pass.
  if (groupView_) {
    groupView_->Detach();
    panels::ThrowAway(groupView_);
    groupView_ = nullptr;
  }
  // Input is unregistered before detaching, the reverse of the attach-then-register order used
  // when building.
  UnregisterInput();
  Detach();
}

Rect EquipPane::DefaultFrame() const { return EquipMoved(parts_.noname, kFrameDown, kFrameRight); }

// Clamps each axis to [screen start, screen end - size]; the 64-bit sums keep large stored offsets
// from overflowing. Example: screen rows 0 to 480, height 300, top 50 and dv 400 give min(450,
// 180) = 180, so rows 180 to 480. A window larger than the screen ends at the screen's top or
// left.
Rect EquipPane::OnScreen(const Rect& frame, int64_t dv, int64_t dh) {
  const int32_t h = frame.Height(), w = frame.Width();
  const int64_t top = std::max<int64_t>(kScreen.top, std::min<int64_t>(frame.top + dv, kScreen.bottom - h));
  const int64_t left = std::max<int64_t>(kScreen.left, std::min<int64_t>(frame.left + dh, kScreen.right - w));
  return Rect{static_cast<int32_t>(top), static_cast<int32_t>(left), static_cast<int32_t>(top + h),
              static_cast<int32_t>(left + w)};
}

// ---------------------------------------------------------------- doors

void EquipPane::SetAppearance(const uint32_t* words) {
  // A null table is ignored; otherwise all of look_ is copied and Draw starts showing the figure,
  // repainting at once only when shown.
  if (!words) return;
  std::memcpy(look_, words, sizeof look_);
  appearanceKnown_ = 1;
  if (IsShown()) Invalidate(nullptr);
}

void EquipPane::SendTakeOff(int32_t wireSlot) {
  // Two bytes: the opcode and the 1-based wire slot.
  const uint8_t packet[2] = {ClientOp::TakeOffEquip, static_cast<uint8_t>(wireSlot)};
  panels::SendPacket(packet, 2);
}

void EquipPane::TakeOffWeaponAndShield() {
  // Wire slot = index + 1 in kSlotNames, so 1 and 3 are WEAPON and SHIELD.
  SendTakeOff(1);
  SendTakeOff(3);
}

void EquipPane::SendPacket46() {
  const uint8_t request[1] = {ClientOp::EquipPageRequest};
  panels::SendPacket(request, 1);
}

void EquipPane::ReadProfile(const uint8_t* data, int32_t length) {
  GameWindows::Current().HandProfileToInformationWindow(data, length);
}

void EquipPane::Toggle(bool applyProfile) {
  EquipPane* window = GetInstance();
  if (!window) return;
  // A shown window is hidden. Otherwise the optional profile is sent, a self-look request goes
  // out, and the window is detached and attached again at the same frame so it comes to the front;
  // input is unregistered first and registered again after the attach.
  if (window->IsShown()) {
    window->Hide();
    return;
  }
  if (applyProfile)
    if (BackPane* bar = BackPane::GetInstance()) bar->SendProfile(false);
  SendSelfLookRequest();
  // Attached again, it comes to the front of its siblings.
  Pane* root = panels::FloatingParent();
  window->UnregisterInput();
  Rect frame;
  window->GetFrame(&frame);
  window->Detach();
  window->Attach(frame, nullptr, root);
  window->RegisterInput(nullptr, root);
  window->Show();
}

void EquipPane::HideShown() {
  EquipPane* window = GetInstance();
  if (window && window->IsShown()) window->Hide();
}

// ---------------------------------------------------------------- packets

bool EquipPane::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  if (!packet) return false;
  // Each known opcode is checked with dynamic_cast; a packet whose type does not match its opcode
  // is reported as not taken. Equipment changes report taken; the self look and the input lock
  // report not taken.
  switch (packet->GetOpcode()) {
    case SAddEquip::kOpcode:
      if (const auto* p = dynamic_cast<const SAddEquip*>(packet)) return OnAddEquip(*p);
      return false;
    case SRemoveEquip::kOpcode:
      if (const auto* p = dynamic_cast<const SRemoveEquip*>(packet)) return OnRemoveEquip(*p);
      return false;
    case SSelfLook::kOpcode:
      if (const auto* p = dynamic_cast<const SSelfLook*>(packet)) return OnSelfLook(*p);
      return false;
    case SBlockInput::kOpcode:
      if (const auto* p = dynamic_cast<const SBlockInput*>(packet)) return OnBlockInput(*p);
      return false;
    default:
      return false;
  }
}

bool EquipPane::OnRawAddEquip(const uint8_t* bytes, size_t size) {
  SAddEquip packet;
  // A raw packet that fails to parse returns false without reaching the handler.
  return ReadRawPacket(packet, bytes, size) && OnAddEquip(packet);
}

bool EquipPane::OnRawRemoveEquip(const uint8_t* bytes, size_t size) {
  SRemoveEquip packet;
  return ReadRawPacket(packet, bytes, size) && OnRemoveEquip(packet);
}

bool EquipPane::OnRawSelfLook(const uint8_t* bytes, size_t size) {
  SSelfLook packet;
  return ReadRawPacket(packet, bytes, size) && OnSelfLook(packet);
}

bool EquipPane::OnAddEquip(const SAddEquip& packet) {
  // A truncated packet or a slot outside 1 to 14 is dropped yet still reported as taken; slot 14
  // writes icons_[13], CAPE.
  if (packet.IsTruncated() || packet.slot < 1 || packet.slot > kSlotCount) return true;
  icons_[packet.slot - 1] = packet.picture;
  Invalidate(nullptr);
  return true;
}

bool EquipPane::OnRemoveEquip(const SRemoveEquip& packet) {
  if (packet.IsTruncated() || packet.slot < 1 || packet.slot > kSlotCount) return true;
  icons_[packet.slot - 1] = 0;
  Invalidate(nullptr);
  return true;
}

bool EquipPane::OnSelfLook(const SSelfLook& packet) {
  // A truncated self look changes nothing and is not taken.
  if (packet.IsTruncated()) return false;
  nation_ = packet.nation;
  clanTitle_ = EquipFieldText(packet.clanTitle, packet.clanTitleLength, kNameFieldCap);
  title_ = EquipFieldText(packet.title, packet.titleLength, kTitleCap);
  groupText_ = EquipFieldText(packet.groupText, packet.groupTextLength, kGroupTextCap);
  if (groupView_) groupView_->SetText(groupText_.c_str());
  groupSwitch_ = packet.groupFlag;
  SetGroupPictures();
  profileBytes_[0] = static_cast<uint8_t>(packet.classNumber);
  profileBytes_[1] = static_cast<uint8_t>(packet.byte7);
  profileBytes_[2] = static_cast<uint8_t>(packet.byte8);
  className_ = EquipFieldText(packet.className, packet.classNameLength, kNameFieldCap);
  clanName_ = EquipFieldText(packet.clanName, packet.clanNameLength, kNameFieldCap);
  GameWindows::Current().HandDeedsToInformationWindow(packet);
  ApplyTexts();
  Invalidate(nullptr);
  return false;
}

// Only the first field counts: a lock with its second byte missing still
// closes the window.
bool EquipPane::OnBlockInput(const SBlockInput& packet) {
  // Closing goes through the close control so the flap is hidden too.
  if (packet.mode == SBlockInput::kLock && IsShown()) OnControlEvent(kCloseButton, 0);
  return false;
}

void EquipPane::ApplyTexts() {
  const std::string* texts[4] = {&title_, &className_, &clanName_, &clanTitle_};
  // Title, class, clan and clan title map in order to the four text controls from kTitleText; a
  // control is set only when its text differs.
  for (int32_t i = 0; i < 4; ++i)
    if (auto* text = dynamic_cast<StaticTextControlPane*>(GetControl(kTitleText + i)))
      if (text->Text() != *texts[i]) text->SetText(texts[i]->c_str());
}

void EquipPane::SetGroupPictures() {
  auto* button = dynamic_cast<ImageButtonControlPane*>(GetControl(kGroupButton));
  if (!button) return;
  // A set switch shows GROUPBTN2's pair, a clear one GROUPBTN's.
  const PixMap* pictures = parts_.groupPictures[groupSwitch_ != 0 ? 1 : 0];
  button->SetImages(ImageButtonControlPane::kNoStandard, &pictures[0], &pictures[1], nullptr);
  button->Invalidate(nullptr);
}

// ---------------------------------------------------------------- controls

void EquipPane::OnControlEvent(int32_t index, int32_t) {
  if (index >= 0 && index < kSlotCount) {
    // Slot buttons send a take-off for wire slot index + 1.
    SendTakeOff(index + 1);
  } else if (index == kGroupButton) {
    const uint8_t request[1] = {ClientOp::PanelRequest};
    panels::SendPacket(request, 1);
    // The switch flips here at once, before any answer, and a self look is asked for only when the
    // bottom bar exists.
    groupSwitch_ = groupSwitch_ == 0 ? 1 : 0;
    SetGroupPictures();
    if (BtmButtonsPane::GetInstance()) BtmButtonsPane::RequestSelfLook();
  } else if (index == kCloseButton) {
    if (groupView_) groupView_->Hide();
    groupViewOpen_ = 0;
    Hide();
  } else if (index == kDeedsButton) {
    // When the information window cannot open, an alert is shown over the map view, or over this
    // window when there is no map view.
    if (!GameWindows::Current().OpenInformationWindow()) {
      Pane* over = MapPane::GetInstance();
      new AlertPane(kOfflineDeedsText, over ? over : static_cast<Pane*>(this), kOfflineAlertButton,
                    AlertPane::kNoSecondButton, nullptr);
    }
  } else if (index == kFamilyButton) {
    GameWindows::Current().OpenFamilyList();
  }
  // Every control event repaints, a closed window included.
  Invalidate(nullptr);
}

// ---------------------------------------------------------------- mouse

bool EquipPane::OnMouseEvent(Event& event) {
  // The press remembers where the window stood; a release that ends a drag at another place stores
  // the new offsets from the default frame. Example: default frame at (v 50, h 100) and release at
  // (80, 160) store down 30 and right 60.
  if (event.kind == kLeftDown) {
    pressedAt_ = GetPositionInParent();
  } else if (event.kind == kLeftUp && IsDragging()) {
    // The place is kept as it is on the screen (the drag keeps the window
    // there), so a stored place always reads back on the screen.
    const Point at = GetPositionInParent();
    if (at.v != pressedAt_.v || at.h != pressedAt_.h) {
      const Rect origin = DefaultFrame();
      EquipSetPreference(kPreferenceRight, at.h - origin.left);
      EquipSetPreference(kPreferenceDown, at.v - origin.top);
    }
  }
  const bool taken = DialogPane::OnMouseEvent(event);
  // The flap follows after the base class may have moved the window.
  PlaceGroupView();
  return taken;
}

void EquipPane::PlaceGroupView() {
  if (!groupView_) return;
  const Point at = GetPositionInParent();
  groupView_->MoveTo(at.v + kFlapDown, at.h - kFlapLeft);
}

// ---------------------------------------------------------------- drawing

void EquipPane::Draw() {
  // The base dialog is drawn first so the slots, name and figure go over it.
  DialogPane::Draw();
  SetForeColorIndex(kTextColour);
  equip_drawing::Shown shown;
  shown.icons = icons_;
  shown.nation = nation_;
  // The figure is drawn only after an appearance has been set.
  shown.look = appearanceKnown_ ? look_ : nullptr;
  const UserPane* player = UserPane::GetInstance();
  shown.emoticon = player ? player->GetEmoticon() : 0;
  // A missing player name leaves the name empty, so none is drawn.
  if (const char* name = ClientPlayerName()) shown.name = name;
  equip_drawing::Draw(*this, parts_, shown, figure_);
}
