// The other player's look window: reading the look packet, building the
// window from the equipment window's layout, its controls and its drawing.
#include "panels/UserLookPane.h"

#include <cstring>
#include <vector>

#include "core/Error.h"
#include "core/Event.h"
#include "core/General.h"
#include "core/Preference.h"
#include "display/DirectDrawCanvas.h"
#include "display/ImageLib.h"
#include "display/VideoSystem.h"
#include "packet/Opcodes.h"
#include "packet/Packet.h"
#include "packet/SBlockInput.h"
#include "panels/EquipPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/GameWindows.h"
#include "panels/PanelSupport.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"
#include "world/MapPane.h"

const ClassInfo UserLookPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

constexpr int32_t kUserLookCopyMode = 1;

// A str8 text cut to cap bytes on a character boundary (all its bytes are
// consumed).
std::string UserLookText(pck_reader& in, int32_t cap) {
  // The buffer has cap + 1 bytes; the string is built from exactly the n bytes ReadString8
  // reports.
  std::vector<uint8_t> buffer(static_cast<size_t>(cap) + 1);
  const uint32_t n = in.ReadString8(buffer.data(), static_cast<uint32_t>(buffer.size()));
  return std::string(reinterpret_cast<const char*>(buffer.data()), n);
}

// Without preferences, or without a stored value at that index, the result is 0.
int32_t UserLookPreference(int index) {
  if (!g_preference) return 0;
  const int32_t* value = g_preference->GetValue(index);
  return value ? *value : 0;
}

}  // namespace

// ---------------------------------------------------------------- the packet

bool OtherLook::Read(const uint8_t* payload, uint32_t length, OtherLook* out) {
  if (!payload || !out) return false;
  pck_reader in(payload, length);
  // The first byte must be the look opcode; any other packet is refused.
  if (in.ReadU8() != ServerOp::OtherLook) return false;
  OtherLook look;
  look.id = in.ReadU32();
  // The fourteen icons arrive as u16 values in slot order.
  for (uint16_t& icon : look.icons) icon = in.ReadU16();
  look.emoticon = in.ReadU8();
  look.name = UserLookText(in, kNameCap);
  look.nation = in.ReadU8();
  look.title = UserLookText(in, kTitleCap);
  look.groupSwitch = in.ReadU8();
  // The clan title comes before the class and the clan in the packet.
  look.clanTitle = UserLookText(in, kFieldCap);
  look.className = UserLookText(in, kFieldCap);
  look.clanName = UserLookText(in, kFieldCap);
  // Every field is read into a local first, so a packet cut short anywhere leaves out as it was.
  if (in.Overrun()) return false;
  *out = std::move(look);
  return true;
}

// ---------------------------------------------------------------- building

UserLookPane::UserLookPane(const uint8_t* payload, uint32_t length) : DialogPane("UserLook", kUserLookCopyMode, 0) {
  // The figure canvas is created before anything can fail, and the destructor frees it on every
  // path.
  figure_ = VideoSystem::CreateCanvas(equip_drawing::kFigureWidth, equip_drawing::kFigureHeight);
  GUI* gui = GUI::GetInstance();
  if (!gui) {
    // The window stays unattached without a GUI; Show checks GetFatalError after building and
    // closes it.
    RecordFailure();
    return;
  }
  gui->LoadLayout(equip_drawing::kLayout);
  std::string background;
  equip_drawing::LoadParts(*gui, &parts_, &background);
  if (!background.empty()) SetGuiBackground(background.c_str());
  // The order of AddControl calls gives the control indices: the slots take 0 to 13, then come
  // group 14, close 15, the four texts 16 to 19 and the last button 20. Reordering these calls
  // would break the constants used elsewhere.
  for (int32_t i = 0; i < kSlotCount; ++i) {
    auto* slot = new ButtonControlPane(&parts_.slotRects[i]);
    slot->SetFocusable(0);
    AddControl(slot);
  }
  // The group picture is drawn by the window itself, under a plain button.
  auto* group = new ButtonControlPane(&parts_.groupButtonRect);
  group->SetFocusable(0);
  AddControl(group);
  ControlPane* close = gui->CreateImageButton("CLOSEBTN");
  if (close) close->SetFocusable(0);
  AddControl(close);
  // Apply fills these text controls in the order title, class, clan, clan title at kTitleText + i,
  // so kTextControls must follow that order.
  for (const char* name : equip_drawing::kTextControls) {
    gui->LoadControlRectAndColors(name);
    const Rect r = GUI::ControlRect;
    AddControl(new StaticTextControlPane("", 1, GUI::Color0, GUI::Color1, &r, 0, 4, -1));
  }
  // Where the equipment window would open, on the screen whatever the
  // stored place says.
  const Rect origin{parts_.noname.top + EquipPane::kFrameDown, parts_.noname.left + EquipPane::kFrameRight,
                    parts_.noname.bottom + EquipPane::kFrameDown, parts_.noname.right + EquipPane::kFrameRight};
  // The default place is shifted by the stored offsets and kept on the screen by
  // EquipPane::OnScreen.
  const Rect frame = EquipPane::OnScreen(origin, UserLookPreference(EquipPane::kPreferenceDown),
                                         UserLookPreference(EquipPane::kPreferenceRight));
  // This last control takes index kDeedsButton.
  AddControl(gui->CreateImageButton("QORVINBTN"));
  SetDragRect(EquipPane::kScreen);
  // Enter and Escape both act as the close button.
  SetDefaultControl(kCloseButton);
  SetCancelControl(kCloseButton);

  Pane* root = panels::FloatingParent();
  Attach(frame, nullptr, root);
  RegisterInput(nullptr, root);
  // While the game screen stands, its teardown closes the window.
  if (!game_screen::Recorded().empty()) game_screen::Record(this);
  // The look is read only after the window is attached; Show has already checked that it parses.
  ReadUserLook(payload, length);
}

UserLookPane::~UserLookPane() {
  if (figure_) VideoSystem::DestroyCanvas(figure_);
  figure_ = nullptr;
  UnregisterInput();
  Detach();
}

// ---------------------------------------------------------------- doors

bool UserLookPane::ReadUserLook(const uint8_t* payload, uint32_t length) {
  OtherLook look;
  // A look that fails to read leaves look_ and every text as they were.
  if (!OtherLook::Read(payload, length, &look)) return false;
  Apply(look);
  return true;
}

void UserLookPane::Apply(const OtherLook& look) {
  look_ = look;
  const std::string* texts[4] = {&look_.title, &look_.className, &look_.clanName, &look_.clanTitle};
  for (int32_t i = 0; i < 4; ++i)
    if (auto* text = dynamic_cast<StaticTextControlPane*>(GetControl(kTitleText + i)))
      if (text->Text() != *texts[i]) text->SetText(texts[i]->c_str());
  Invalidate(nullptr);
}

void UserLookPane::SetAppearance(const uint32_t* words) {
  if (!words) return;
  // words must point to at least seven 32-bit values; all seven are copied.
  std::memcpy(appearance_, words, sizeof appearance_);
  appearanceKnown_ = 1;
  // A hidden window gets the words without a redraw.
  if (IsShown()) Invalidate(nullptr);
}

void UserLookPane::Show(const uint8_t* payload, uint32_t length, const uint32_t* look) {
  UserLookPane* window = GetInstance();
  if (window) {
    // A look the open window refuses also skips the appearance update.
    if (!window->ReadUserLook(payload, length)) return;
  } else {
    // A look that cannot be read opens nothing.
    OtherLook unused;
    // The payload is parsed here only to check it; the constructor parses it again.
    if (!OtherLook::Read(payload, length, &unused)) return;
    window = new UserLookPane(payload, length);
    if (GetFatalError() != 0) {
      // A window whose build failed is closed at once and gets no appearance.
      window->Close();
      return;
    }
  }
  if (look) window->SetAppearance(look);
}

void UserLookPane::CloseOpen() {
  if (UserLookPane* window = GetInstance()) window->Close();
}

std::string UserLookPane::Text(int32_t control) const {
  auto* text = dynamic_cast<StaticTextControlPane*>(GetControl(control));
  return text ? text->Text() : std::string();
}

void UserLookPane::Close() {
  // closed_ makes a second Close do nothing, for example a lock that arrives after the button was
  // pressed.
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  panels::ThrowAway(this);
}

// ---------------------------------------------------------------- packets and controls

// Only the first field counts, as for the equipment window.
bool UserLookPane::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  if (!packet || packet->GetOpcode() != SBlockInput::kOpcode) return false;
  const auto* lock = dynamic_cast<const SBlockInput*>(packet);
  // An input lock while the window shows acts like the close button; false lets other panes handle
  // the packet too.
  if (lock && lock->mode == SBlockInput::kLock && IsShown()) OnControlEvent(kCloseButton, 0);
  return false;
}

void UserLookPane::OnControlEvent(int32_t index, int32_t) {
  if (index == kCloseButton) {
    Close();
  } else if (index == kGroupArea) {
    // The whole name, its rank prefix included.
    std::vector<uint8_t> request{ClientOp::GroupRequest, kGroupRequestKind, static_cast<uint8_t>(look_.name.size())};
    request.insert(request.end(), look_.name.begin(), look_.name.end());
    request.push_back(0);
    panels::SendPacket(request.data(), static_cast<int32_t>(request.size()));
  } else if (index == kDeedsButton) {
    // When no information window opens, an alert appears over the map view, or over this window
    // without one.
    if (!GameWindows::Current().OpenInformationWindow()) {
      Pane* over = MapPane::GetInstance();
      new AlertPane(EquipPane::kOfflineDeedsText, over ? over : static_cast<Pane*>(this),
                    EquipPane::kOfflineAlertButton, AlertPane::kNoSecondButton, nullptr);
    }
  }
}

// ---------------------------------------------------------------- drawing

void UserLookPane::Draw() {
  DialogPane::Draw();
  SetForeColorIndex(equip_drawing::kTextColour);
  // A nonzero group switch chooses the second picture set; the picture is placed at its own bounds
  // offset from the group button's top-left corner.
  const PixMap& group = parts_.groupPictures[look_.groupSwitch != 0 ? 1 : 0][0];
  if (group.pBaseAddr) {
    const Rect to{parts_.groupButtonRect.top + group.bounds.top, parts_.groupButtonRect.left + group.bounds.left,
                  parts_.groupButtonRect.top + group.bounds.bottom, parts_.groupButtonRect.left + group.bounds.right};
    DrawPixMap(&group, &group.bounds, &to, 0, 0);
  }
  equip_drawing::Shown shown;
  shown.icons = look_.icons;
  shown.nation = look_.nation;
  shown.look = appearanceKnown_ ? appearance_ : nullptr;
  shown.emoticon = look_.emoticon;
  // A rank prefix is not drawn; its digit chooses the colour.
  const char* drawn = SkipDigitPrefix(look_.name.c_str());
  // A name that SkipDigitPrefix turns into null is drawn as an empty string.
  shown.name = drawn ? drawn : "";
  int32_t red = 0, green = 0, blue = 0;
  // Without a colour for the prefix digit, nameColoured keeps its default.
  if (GetIndexColor(GetDigitPrefix(look_.name.c_str()), &red, &green, &blue)) {
    shown.nameColoured = true;
    shown.red = static_cast<uint8_t>(red);
    shown.green = static_cast<uint8_t>(green);
    shown.blue = static_cast<uint8_t>(blue);
  }
  equip_drawing::Draw(*this, parts_, shown, figure_);
}
