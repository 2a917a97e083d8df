// Character creation: the dialog, its name check, the figure preview, the
// start of the adventure and the online creation exchange.
#include "screens/CreateUserDialogPane.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Adventure/LocalServer.h"
#include "core/Edition.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Language.h"
#include "core/Random.h"
#include "display/DirectDrawCanvas.h"
#include "display/ImageLib.h"
#include "display/VideoSystem.h"
#include "link/Socket.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScreenDimmer.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/ToolTipPane.h"
#include "screens/HangulName.h"
#include "screens/MainMenu.h"
#include "screens/RegionalProfile.h"
#include "screens/StartScreenHooks.h"
#include "world/BlindPane.h"

// Set by each constructor and cleared by the destructor only while it still names that dialog, so
// it points at the newest live dialog or is null.
const ClassInfo CreateUserDialogPane::classInfo(nullptr, &DialogPane::classInfo);
CreateUserDialogPane* CreateUserDialogPane::instance_ = nullptr;

namespace {
constexpr int32_t kCreateStandardButton = 15;
constexpr int32_t kCreateWaitShade = 5;
constexpr int32_t kCreateTipDrop = 20;
constexpr int32_t kCreateLookMessage = 18;
// Rects here are top, left, bottom, right (see the preview target in Draw), so this is a 640 by
// 480 frame; it serves as both the drag area and the attach frame.
const Rect kCreateScreenFrame{0, 0, 480, 640};
constexpr const char kCreateBadNameText[] = "이름은 완전한 한글로만 입력해주셔야 하며, 띄어쓰기는 허용되지 않습니다.";
constexpr const char kCreateNameRefusedText[] = "해당 이름은 허용되지 않습니다. 다른 이름을 입력해 주세요.";
constexpr const char kCreateTipName[] = "자신의 캐릭터가 사용할 이름을 입력하세요";
constexpr const char kCreateTipSex[] = "자기 캐릭터의 성별을 선택하세요";
constexpr const char kCreateTipAngle[] = "자기 캐릭터의 모습을 다양한 각도에서 살펴봅니다";
constexpr const char kCreateTipHair[] = "헤어스타일을 선택해주세요";
constexpr const char kCreateTipColour[] = "머리색깔을 선택해주세요";

// What every dialog shares: the preview canvas and the two sex buttons'
// rectangles and pictures (normal, pointer over, pressed).
struct CreateUserShared {
  // Created by a constructor when absent and freed by any dialog's destructor, which also nulls
  // it; Draw does nothing while it is null.
  Canvas* preview = nullptr;
  Rect sexRect[2];
  PixMap sexImage[2][3];
};
CreateUserShared g_createUser;

constexpr const char* kCreateSexControls[2] = {"Male", "Female"};
// With the sex buttons first and the name field last, the order of AddControl calls fixes every
// control index: sex buttons 0 and 1, these eight 2 to 9, the field 10, matching the Control enum
// the switches rely on.
constexpr const char* kCreateLayoutButtons[8] = {"AngleLeft", "AngleRight", "HairLeft", "HairRight",
                                                 "ColorLeft", "ColorRight", "OK",       "Cancel"};

// Half-open test: the right and bottom edges lie outside; v is vertical, h horizontal.
bool CreateUserInside(const Rect& r, int32_t v, int32_t h) {
  return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

// Without a link the packet is dropped silently; the largest packet built here, 771 bytes from
// SendCreate, fits the int16_t length.
void CreateUserSend(const uint8_t* bytes, size_t n) {
  if (Socket* link = Socket::GetLink()) link->SendPacket(bytes, static_cast<int16_t>(n));
}

// The server's text: a str8 at the offset, cut to the bytes that arrived.
std::string CreateUserReplyText(const uint8_t* bytes, size_t n, size_t at) {
  if (at >= n) return {};
  const size_t length = bytes[at];
  // The room left after the length byte caps the copy: with n 5, at 2 and a length byte of 9, room
  // is 2 and two bytes come back.
  const size_t room = n - at - 1;
  return std::string(reinterpret_cast<const char*>(bytes + at + 1), length < room ? length : room);
}
}  // namespace

// The fatal-error code is sampled after Attach and after RegisterInput, so Open can throw away a
// dialog whose construction failed.
CreateUserDialogPane::CreateUserDialogPane(Pane* owner) : DialogPane("Create User", 0, 1) {
  instance_ = this;
  GUI* gui = GUI::GetInstance();
  Rect nameRect{0, 0, 0, 0};
  // Without the layout, nameRect and preview_ stay zero-sized.
  if (gui && gui->LoadLayout(kLayout)) {
    if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
    gui->GetControlRect(&nameRect, "NAME");
    gui->GetControlRect(&preview_, "HUMAN");
  }
  if (!g_createUser.preview) g_createUser.preview = VideoSystem::CreateCanvas(kPreviewWidth, kPreviewHeight);

  // sex_ must be set before hair_ because MaxHair depends on it: hair falls in 1 to 18 for male, 1
  // to 17 for female.
  sex_ = static_cast<uint16_t>(NextRandom() & 1);
  hair_ = static_cast<int16_t>(NextRandom() % MaxHair() + 1);
  colour_ = 0;
  frame_ = 0;
  angle_ = 1;

  for (int s = 0; s < 2; ++s) {
    const char* control = kCreateSexControls[s];
    if (gui && gui->HasControl(control)) {
      gui->GetControlRect(&g_createUser.sexRect[s], control);
      for (int i = 0; i < 3; ++i) gui->LoadControlImage(i, &g_createUser.sexImage[s][i], control);
    }
    // Added even when the layout lacks the control, then with zero rectangles, so indices 0 and 1
    // stay the sex buttons.
    AddControl(new ImageButtonControlPane(ImageButtonControlPane::kNoStandard, &g_createUser.sexRect[s],
                                          &g_createUser.sexImage[s][0], &g_createUser.sexImage[s][2], nullptr));
  }
  for (const char* name : kCreateLayoutButtons) {
    if (gui && gui->HasControl(name)) {
      AddControl(gui->CreateImageButton(name));
    } else {
      // A zero-sized placeholder keeps the later control indices in place.
      const Rect none{0, 0, 0, 0};
      AddControl(new ImageButtonControlPane(ImageButtonControlPane::kNoStandard, &none, nullptr, nullptr, nullptr));
    }
  }
  // UpdateControls enables OK once the name field holds text.
  if (ControlPane* ok = GetControl(kOk)) ok->Disable();

  auto* field = new TextEditControlPane("", 0, 255, 31, &nameRect, 0, 0);
  field->SetMaxLines(1);
  // Byte limits of 12 or 14 fit name_'s 16 bytes with room for the terminator.
  field->SetMaxLength(IsJapaneseEdition() ? kJapaneseNameBytes : kNameBytes);
  AddControl(field);

  SetFocusControl(kName);
  SetDefaultControl(kOk);
  SetCancelControl(kCancel);

  SetDragRect(kCreateScreenFrame);
  Attach(kCreateScreenFrame, nullptr, owner);
  if (GetFatalError()) errorCode_ = GetFatalError();
  // Input is registered only when Attach raised no fatal error.
  if (!errorCode_) RegisterInput(nullptr, owner);
  if (GetFatalError()) errorCode_ = GetFatalError();
  // The first frame comes after 200 ms; OnTimer then re-arms every 300 ms.
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetPaneTimer(this, kAnimationTimer, kFirstFrameMs);
  // Makes the first mouse move set both sex buttons' pictures, whatever their hover state.
  firstDrawMale_ = 1;
  firstDrawFemale_ = 1;
}

CreateUserDialogPane::~CreateUserDialogPane() {
  // All three timers are killed so none fires at a destroyed pane.
  if (EventDispatcher* d = EventDispatcher::GetInstance())
    for (uint32_t id : {kAnimationTimer, kCreateTimer, kStartTimer}) d->KillPaneTimers(this, id);
  // Freeing the shared canvas here also takes it from any other live dialog.
  if (g_createUser.preview) VideoSystem::DestroyCanvas(g_createUser.preview);
  g_createUser.preview = nullptr;
  ToolTipPane::HideTip();
  if (instance_ == this) instance_ = nullptr;
  // The main menu's pointer is cleared only if it names this dialog.
  if (MainMenuPane* menuPane = MainMenuPane::GetInstance())
    if (MainMenu* menu = menuPane->Menu())
      if (menu->creationDialog == this) menu->creationDialog = nullptr;
  Detach();
  UnregisterInput();
}

CreateUserDialogPane* CreateUserDialogPane::Open(Pane* owner) {
  auto* dialog = new CreateUserDialogPane(owner);
  if (dialog->errorCode_ || GetFatalError()) {
    // Never shown: no event can name it yet, and its timer goes with it.
    dialog->Shutdown();
    delete dialog;
    return nullptr;
  }
  return dialog;
}

Canvas* CreateUserDialogPane::PreviewCanvas() { return g_createUser.preview; }

TextEditControlPane* CreateUserDialogPane::NameField() const {
  return dynamic_cast<TextEditControlPane*>(GetControl(kName));
}

void CreateUserDialogPane::AngleImage(int8_t angle, int32_t* direction, bool* mirrored) {
  *direction = (angle == 1 || angle == 2) ? 1 : 0;
  *mirrored = angle == 2 || angle == 3;
}

// ---------------------------------------------------------------- drawing

void CreateUserDialogPane::Draw() {
  DialogPane::Draw();
  Canvas* canvas = g_createUser.preview;
  HumanImageLib* lib = HumanImageLib::GetInstance();
  if (!canvas || !lib) return;
  HumanAppearance look{};
  look.sex = static_cast<uint8_t>(sex_);
  look.partH = static_cast<uint16_t>(hair_);
  look.dyeH = static_cast<uint8_t>(colour_);
  look.partB = 1;
  look.partA = 1;
  int32_t direction = 0;
  bool mirrored = false;
  AngleImage(angle_, &direction, &mirrored);
  // The angle itself picks the layer order (0 and 3 share one, 1 and 2 the
  // other); the frame picks the facing; the copy mirrors angles 2 and 3.
  canvas->BeginDraw();
  // Frames 0 to 4 serve one facing and 5 to 9 the other: frame_ 3 at angle 2 gives direction 1 and
  // draws frame 8.
  lib->DrawHuman(angle_, look, 0, frame_ + kFrames * direction, canvas, nullptr, -1, 0, 0, 0);
  canvas->EndDraw();
  // The whole canvas, written top, left, bottom, right: 84 rows by 110 columns.
  const Rect from{0, 0, kPreviewHeight, kPreviewWidth};
  const Rect to{preview_.top, preview_.left, preview_.top + kPreviewHeight, preview_.left + kPreviewWidth};
  CopyBitsSoft(canvas, &from, &to, 1, mirrored ? 1 : 0);
}

// ---------------------------------------------------------------- input

void CreateUserDialogPane::ShowTip(const Event& event) {
  // Stays kNoControl when the pointer is over no control, which falls through to hiding the tip.
  int32_t index = kNoControl;
  HitTestControls(Point{event.v, event.h}, &index);
  const char* text = nullptr;
  switch (index) {
    case kName:
      text = kCreateTipName;
      break;
    case kMale:
    case kFemale:
      text = kCreateTipSex;
      break;
    case kAngleLeft:
    case kAngleRight:
      text = kCreateTipAngle;
      break;
    case kHairLeft:
    case kHairRight:
      text = kCreateTipHair;
      break;
    case kColorLeft:
    case kColorRight:
      text = kCreateTipColour;
      break;
    default:
      break;
  }
  if (!text) {
    ToolTipPane::HideTip();
    return;
  }
  Rect frame;
  GetFrame(&frame);
  // The dialog frame's corner plus the event position, dropped 20 pixels below the pointer.
  ToolTipPane::ShowTip(ScreenPane::GetInstance(), text, frame.top + event.v + kCreateTipDrop, frame.left + event.h,
                       nullptr, this);
}

void CreateUserDialogPane::UpdateSexButton(int32_t index, bool over, bool force) {
  auto* button = dynamic_cast<ImageButtonControlPane*>(GetControl(index));
  if (!button) return;
  // Hover state is kept per button so pictures are swapped only when the pointer enters or leaves,
  // unless force is set.
  uint8_t& was = index == kMale ? overMale_ : overFemale_;
  const bool changed = (was != 0) != over;
  was = over ? 1 : 0;
  if (!force && !changed) return;
  // Indexing by the control index relies on kMale and kFemale being 0 and 1; the pressed picture
  // is always slot 2.
  const PixMap* images = g_createUser.sexImage[index];
  button->SetImages(ImageButtonControlPane::kNoStandard, &images[over ? 1 : 0], &images[2], nullptr);
  button->Invalidate(nullptr);
}

bool CreateUserDialogPane::OnMouseEvent(Event& event) {
  if (event.kind == kMouseMove) {
    // Tips show only in the Korean edition.
    if (IsKoreanEdition()) ShowTip(event);
    UpdateSexButton(kMale, CreateUserInside(g_createUser.sexRect[0], event.v, event.h), firstDrawMale_ != 0);
    UpdateSexButton(kFemale, CreateUserInside(g_createUser.sexRect[1], event.v, event.h), firstDrawFemale_ != 0);
    firstDrawMale_ = 0;
    firstDrawFemale_ = 0;
  }
  return DialogPane::OnMouseEvent(event);
}

void CreateUserDialogPane::SetSex(uint16_t sex) {
  sex_ = sex;
  // The new sex is stored first so hair is drawn from its own range, then a colour from 0 to 13;
  // choosing the same sex again rerolls both.
  hair_ = static_cast<int16_t>(NextRandom() % MaxHair() + 1);
  colour_ = static_cast<int16_t>(NextRandom() % kHairColours);
}

void CreateUserDialogPane::OnControlEvent(int32_t index, int32_t) {
  switch (index) {
    case kMale:
      SetSex(0);
      break;
    case kFemale:
      SetSex(1);
      break;
    case kAngleLeft:
      // Left counts 0, 1, 2, 3 and back to 0; Right counts the other way.
      angle_ = static_cast<int8_t>(angle_ >= 3 ? 0 : angle_ + 1);
      break;
    case kAngleRight:
      angle_ = static_cast<int8_t>(angle_ <= 0 ? 3 : angle_ - 1);
      break;
    case kHairLeft:
      // Hair wraps within 1 to MaxHair for the current sex.
      hair_ = static_cast<int16_t>(hair_ <= 1 ? MaxHair() : hair_ - 1);
      break;
    case kHairRight:
      hair_ = static_cast<int16_t>(hair_ >= MaxHair() ? 1 : hair_ + 1);
      break;
    case kColorLeft:
      // Colour wraps within 0 to 13.
      colour_ = static_cast<int16_t>(colour_ <= 0 ? kHairColours - 1 : colour_ - 1);
      break;
    case kColorRight:
      colour_ = static_cast<int16_t>(colour_ >= kHairColours - 1 ? 0 : colour_ + 1);
      break;
    case kOk:
      // OK and Cancel return before the Invalidate below, as does any other index.
      CheckNameAndStart();
      return;
    case kCancel:
      Close();
      return;
    default:
      return;
  }
  // Only the preview area is redrawn after a look change.
  Invalidate(&preview_);
}

void CreateUserDialogPane::UpdateControls() {
  ControlPane* ok = GetControl(kOk);
  TextEditControlPane* field = NameField();
  if (!ok || !field) return;
  const bool empty = field->IsEmpty();
  // Enable and Disable are called only when the state actually changes.
  if (empty && ok->IsEnabled()) ok->Disable();
  if (!empty && !ok->IsEnabled()) ok->Enable();
}

// ---------------------------------------------------------------- name and start

void CreateUserDialogPane::Refuse(const char* text) {
  // One-button alert over the dialog; Refuse itself does not close the dialog.
  new AlertPane(text, this, kCreateStandardButton, AlertPane::kNoSecondButton, nullptr);
}

void CreateUserDialogPane::CheckNameAndStart() {
  // Zeroing and reading at most 15 bytes keep name_ terminated for strlen and for the packets.
  std::memset(name_, 0, sizeof name_);
  if (TextEditControlPane* field = NameField()) field->GetText(name_, sizeof name_ - 1);
  // The local Hangul test runs first; only a name it accepts is put to the server's own check.
  if (!hangul_name::IsAcceptedName(name_, std::strlen(name_))) {
    Refuse(kCreateBadNameText);
    return;
  }
  LocalServer* server = LocalServer::GetInstance();
  // Without a local server OK does nothing.
  if (!server) return;
  if (!server->IsNameAllowed(name_)) {
    Refuse(kCreateNameRefusedText);
    return;
  }
  // The screen darkens; the kStartTimer case in OnTimer is what then calls StartAdventure.
  BlindPane::FadeIn(this, kStartTimer);
}

void CreateUserDialogPane::Close() {
  // closed_ makes repeat calls do nothing and stops the kStartTimer case from starting a second
  // adventure.
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

void CreateUserDialogPane::StartAdventure() {
  // The dialog leaves input first; the player is then built from name_ as CheckNameAndStart read
  // it and the current sex_, hair_ and colour_.
  Close();
  if (LocalServer* server = LocalServer::GetInstance()) {
    server->SetPlayer(name_, static_cast<uint8_t>(sex_), static_cast<uint16_t>(hair_), static_cast<uint8_t>(colour_));
    server->SetStartLabel(kStartLabel);
  }
  MainMenuPane* menuPane = MainMenuPane::GetInstance();
  MainMenu* menu = menuPane ? menuPane->Menu() : nullptr;
  const auto& build = start_screens::GetHooks().buildGameScreen;
  if (menu && build) {
    build(*menu);
    return;
  }
  // The screen is black now: without a menu to build from (or a builder)
  // nothing would lighten it again, and the player would face a dead screen.
  BlindPane::FadeOut(nullptr, 0);
  Pane* over = menuPane ? static_cast<Pane*>(menuPane) : ScreenPane::GetInstance();
  new AlertPane(MainMenuPane::kNoGameScreenText, over, kCreateStandardButton, AlertPane::kNoSecondButton, nullptr);
}

bool CreateUserDialogPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  switch (id) {
    case kAnimationTimer:
      // Cycles 0 to 4 and re-arms itself at 300 ms, so the figure animates as long as the dialog
      // lives.
      frame_ = static_cast<int16_t>((frame_ + 1) % kFrames);
      Invalidate(&preview_);
      if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetPaneTimer(this, kAnimationTimer, kFrameMs);
      break;
    case kCreateTimer:
      // Any earlier wait pane goes first so only one dimmer is up; the name goes out with two
      // empty strings.
      DropWaitPane();
      waitPane_ = new ScreenDimmer(kCreateWaitShade);
      SendCreate(name_, "", "");
      request_ = kAwaitingCreate;
      break;
    case kStartTimer:
      if (!closed_) StartAdventure();
      break;
    default:
      break;
  }
  return true;
}

// ---------------------------------------------------------------- online exchange

void CreateUserDialogPane::SendCreate(const char* a, const char* b, const char* c) {
  // Opcode, three str8 of up to 255 bytes each, and two partner bytes: 771 bytes at most.
  uint8_t packet[1 + 3 * 256 + 2];
  size_t n = 0;
  packet[n++] = kCreateOpcode;
  for (const char* text : {a, b, c}) {
    // A null text is sent as an empty str8; longer text is cut to 255 bytes.
    const size_t length = text ? std::min<size_t>(std::strlen(text), 255) : 0;
    packet[n++] = static_cast<uint8_t>(length);
    if (length) std::memcpy(packet + n, text, length);
    n += length;
  }
  if (IsJapaneseEdition()) {
    // The partner number is cut to 16 bits and goes high byte first.
    const uint16_t partner = static_cast<uint16_t>(JapanPartnerNumber);
    packet[n++] = static_cast<uint8_t>(partner >> 8);
    packet[n++] = static_cast<uint8_t>(partner & 0xFF);
  }
  CreateUserSend(packet, n);
}

void CreateUserDialogPane::SendLook() {
  // Hair and colour are sent as single bytes; sex goes out as 1 for male (sex_ 0) and 2 for
  // female.
  const uint8_t packet[4] = {kLookOpcode, static_cast<uint8_t>(hair_), static_cast<uint8_t>(sex_ == 0 ? 1 : 2),
                             static_cast<uint8_t>(colour_)};
  CreateUserSend(packet, sizeof packet);
}

void CreateUserDialogPane::DropWaitPane() {
  if (Pane* wait = waitPane_.Get())
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(wait);
  // Resetting the reference means a second call finds nothing to throw away.
  waitPane_ = LiveRef<Pane>();
}

bool CreateUserDialogPane::HandlePacket(Event& event) {
  // Empty or text events are not for this dialog; a first byte of 0x30 is taken without action,
  // and only 0x01 and 0x02 reach the request state.
  if (!event.buffer || event.length <= 0 || event.isText) return false;
  const uint8_t first = event.buffer[0];
  if (first == 0x30) return true;
  if (first != 0x01 && first != 0x02) return false;
  return DispatchAnswer(event.buffer, static_cast<size_t>(event.length));
}

bool CreateUserDialogPane::DispatchAnswer(const uint8_t* bytes, size_t n) {
  // With no request under way every packet goes on to the menu.
  if (request_ == kAwaitingCreate) return OnCreateReply(bytes, n);
  if (request_ == kAwaitingLook) return OnLookReply(bytes, n);
  return false;
}

bool CreateUserDialogPane::OnCreateReply(const uint8_t* bytes, size_t n) {
  // A reply too short for a result byte counts as 0xFF, which is outside every handled range.
  const uint8_t result = n >= 2 ? bytes[1] : 0xFF;
  if (result == 0) {
    SendLook();
    request_ = kAwaitingLook;
    return true;
  }
  // Every other answer ends the wait, also one that goes on to the menu.
  request_ = kIdle;
  DropWaitPane();
  // Results 1, 2 and above 11 return false so the packet goes on to the menu; 3 to 11 show the
  // server's text from offset 2, and 3 or 4 also empty the name field and focus it.
  if (result < 3 || result > 11) return false;
  if (result <= 4)
    if (TextEditControlPane* field = NameField()) {
      field->ClearText();
      SetFocusControl(kName);
    }
  Refuse(CreateUserReplyText(bytes, n, 2).c_str());
  return true;
}

bool CreateUserDialogPane::OnLookReply(const uint8_t* bytes, size_t n) {
  const uint8_t result = n >= 2 ? bytes[1] : 0xFF;
  // The state is reset before looking at the result, so any reply ends the exchange.
  request_ = kIdle;
  if (result != 0) {
    // An answer the dialog has no words for still ends the wait.
    DropWaitPane();
    return true;
  }
  // On success the alert carries a language message; a fatal error raised meanwhile leaves the
  // wait pane up and the dialog open.
  Refuse(Language::GetMessage(kCreateLookMessage));
  if (GetFatalError()) {
    errorCode_ = GetFatalError();
    return true;
  }
  DropWaitPane();
  Close();
  return true;
}
