// The portal account dialog: packet, controls, the check and its polling.
#include "screens/VelkoclubDialog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/ByteCursor.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/NpcDialogLayout.h"
#include "core/VelkoClubAuthUrl.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextMessageDialog.h"
#include "platform/UrlOpener.h"
#include "screens/EditionSettings.h"
#include "screens/VelkoClubAddress.h"
#include "screens/VelkoClubAuthAlertPane.h"
#include "screens/VelkoClubAuthCheck.h"

const ClassInfo VelkoclubDialog::classInfo(nullptr, &MessageDialogBase::classInfo);

namespace {

constexpr int32_t kVelkoPreviousButton = 9;
constexpr int32_t kVelkoConfirmButton = 30;
constexpr int32_t kVelkoCloseButton = 3;
constexpr int32_t kVelkoTextColour = 20;
// The NPC frame's middle pieces: caption, ID, password, second caption.
constexpr int32_t kVelkoRows = 4;
constexpr int32_t kVelkoPixelsPerByte = 10;
// The fixed labels left of the entries, 10 bytes each.
constexpr char kVelkoIdLabel[] = "I   D   : ";
constexpr char kVelkoPasswordLabel[] = "Password: ";
constexpr int32_t kVelkoLabelWidth = 6 * 10 + 4;
constexpr char kVelkoWaitingText[] = "벨코클럽 ID와 비밀번호를 확인하고 있습니다...";
constexpr char kVelkoErrorText[] = "error가 발생하였습니다. 잠시후 다시 시도해 주십시오.";

using VelkoReader = ByteReader<ByteOrder::kBig>;

// A length-prefixed text that must be all there.
bool ReadVelkoText(VelkoReader& r, bool wideLength, size_t cap, std::string* out) {
  // Lengths are big-endian: two bytes for the main text, one otherwise. Take fails when fewer than
  // n bytes remain, so a truncated text refuses the whole packet.
  const size_t n = wideLength ? r.ReadU16() : r.ReadU8();
  const uint8_t* p = r.Take(n);
  if (!p) return false;
  *out = CutAtCharacter(p, n, cap);
  return true;
}

const char* VelkoFaultName(velko_club::AddressFault fault) {
  switch (fault) {
    case velko_club::AddressFault::kNoTemplate:
      return "no address from the server";
    case velko_club::AddressFault::kNotHttps:
      return "the address is not https";
    case velko_club::AddressFault::kOtherHost:
      return "the address names another host than the portal's";
    case velko_club::AddressFault::kTooLong:
      return "the finished address is too long";
    case velko_club::AddressFault::kNone:
      break;
  }
  return "";
}

}  // namespace

bool VelkoclubDialog::ReadPacket(const uint8_t* packet, size_t length, MessageDialogPacket* out) {
  MessageDialogPacket m;
  // MessageDialogPacket reads the header and its type is checked; the texts and the limit that
  // follow are read here, starting just past the header.
  if (!m.Read(packet, length) || m.type != kType) return false;
  VelkoReader r(packet, length);
  r.Skip(MessageDialogPacket::kHeaderSize);
  uint8_t limit = 0;
  if (!ReadVelkoText(r, true, MessageDialogPacket::kMaxText, &m.text)) return false;
  if (!ReadVelkoText(r, false, 255, &m.prompt)) return false;
  limit = r.ReadU8();
  // Failed() is checked once at the end, covering the plain reads (the length bytes and the limit)
  // that report nothing themselves.
  if (!ReadVelkoText(r, false, 255, &m.note) || r.Failed()) return false;
  // The packet's entry length is forced into range: below kMinEntryBytes it is raised, above
  // kMaxEntryBytes lowered.
  m.maxInput = std::clamp(limit, kMinEntryBytes, kMaxEntryBytes);
  *out = std::move(m);
  return true;
}

VelkoclubDialog* VelkoclubDialog::Open(const uint8_t* packet, size_t length) {
  MessageDialogPacket m;
  if (!ReadPacket(packet, length, &m)) {
    std::fprintf(stderr, "portal dialog: a short or damaged packet (%zu bytes) opens nothing\n", length);
    return nullptr;
  }
  return new VelkoclubDialog(m);
}

VelkoclubDialog::VelkoclubDialog(const MessageDialogPacket& packet) : MessageDialogBase(kStyle) {
  packet_ = packet;
  LoadNpcDialogLayout();
  const NpcDialogLayout& l = GetNpcDialogLayout();
  width_ = l.topWidth;
  // Four middle pieces sit between top and bottom: with top 100, middle 30 and bottom 60 the
  // dialog is 280 high, and the buttons, laid out for the bottom piece, move down by 220.
  height_ = l.topHeight + kVelkoRows * l.midHeight + l.botHeight;
  const int32_t down = l.topHeight + kVelkoRows * l.midHeight;
  auto moved = [down](const Rect& r) { return Rect{r.top + down, r.left, r.bottom + down, r.right}; };
  auto button = [](int32_t number, const Rect& r) {
    return new ImageButtonControlPane(number, &r, nullptr, nullptr, nullptr);
  };
  AddControl(button(kVelkoPreviousButton, moved(l.buttons[0])));
  // Both buttons follow the packet's flags; EnableConfirm later re-enables confirm only when
  // nextAllowed, so a forbidden step stays forbidden.
  if (!packet_.previousAllowed) GetControl(kPrevious)->Disable();
  AddControl(button(kVelkoConfirmButton, moved(l.buttons[1])));
  if (!packet_.nextAllowed) GetControl(kConfirm)->Disable();
  AddControl(button(kVelkoCloseButton, moved(l.buttons[3])));
  PixMap normal, pressed;
  GUI::LoadGuiFrame(kNewIdImage, 0, &normal);
  GUI::LoadGuiFrame(kNewIdImage, 1, &pressed);
  const Rect newId = moved(l.buttons[2]);
  AddControl(new ImageButtonControlPane(ImageButtonControlPane::kNoStandard, &newId, &normal, &pressed, nullptr));
  AddPortrait(l.seller);
  AddControl(new StaticTextControlPane(packet_.text.c_str(), 1, kVelkoTextColour, 255, &l.description, 0, 4, -1));
  // One middle piece a row: caption, ID, password, second caption.
  auto row = [&l](int32_t i, int32_t left, int32_t right) {
    const int32_t top = l.topHeight + i * l.midHeight;
    // Each row is 16 pixels high and starts 4 below the top of its middle piece; row 2 starts at
    // topHeight + 2 * midHeight + 4.
    return Rect{top + 4, left, top + 20, right};
  };
  const Rect caption = row(0, 20, width_ - 20);
  AddControl(new StaticTextControlPane(packet_.prompt.c_str(), 1, 255, 31, &caption, 0, 4, -1));
  // Centred, 10 pixels a byte, but never over the labels or the edges.
  const int32_t room = std::max<int32_t>(width_ - 2 * (20 + kVelkoLabelWidth), kVelkoPixelsPerByte);
  // With width 400, room is 400 - 2 * 84 = 232; maxInput 12 gives span 120 and entries from 140 to
  // 260, while maxInput 30 would want 300 and is held to 232.
  const int32_t span = std::min<int32_t>(kVelkoPixelsPerByte * packet_.maxInput, room);
  const int32_t half = width_ / 2;
  idRect_ = row(1, half - span / 2, half - span / 2 + span);
  passwordRect_ = row(2, idRect_.left, idRect_.right);
  // The ID entry's index is the control count before it is added; the password entry is added
  // right after it.
  idEntry_ = GetControlCount();
  for (const Rect& r : {idRect_, passwordRect_}) {
    auto* entry = new TextEditControlPane("", 0, 31, 255, &r, 0, 0);
    AddControl(entry);
    entry->SetMaxLength(packet_.maxInput);
  }
  static_cast<TextEditControlPane*>(GetControl(PasswordEntry()))->SetPasswordMode();
  const Rect second = row(3, 20, width_ - 20);
  AddControl(new StaticTextControlPane(packet_.note.c_str(), 1, 255, 31, &second, 0, 4, -1));
  SetDefaultControl(kConfirm);
  SetCancelControl(kClose);
  Present(width_, height_, true);
  SetFocusControl(idEntry_);
}

VelkoclubDialog::~VelkoclubDialog() {
  // Waits for a running check's thread before its memory goes.
  check_.reset();
  // The ID is kept between StartCheck and the result, so it is wiped here in case the dialog goes
  // while a check runs.
  velko_club::Wipe(checkedId_);
}

void VelkoclubDialog::Draw() {
  DrawNpcFrame(kVelkoRows);
  SetForeColorIndex(255);
  // Each label ends where its entry begins: the pen starts kVelkoLabelWidth left of the entry and
  // 4 above its bottom, and 10 bytes are drawn.
  MovePenTo(idRect_.left - kVelkoLabelWidth, idRect_.bottom - 4);
  DrawText(kVelkoIdLabel, 10, 0, 0);
  MovePenTo(passwordRect_.left - kVelkoLabelWidth, passwordRect_.bottom - 4);
  DrawText(kVelkoPasswordLabel, 10, 0, 0);
}

void VelkoclubDialog::OnControlEvent(int32_t index, int32_t) {
  // Events arriving after Close are ignored, so a late Enter or click cannot send a second reply.
  if (IsClosed()) return;
  switch (index) {
    case kPrevious:
      Reply().Previous();
      Close();
      break;
    case kConfirm:
      StartCheck();
      break;
    case kClose:
      Reply().Stay();
      Close();
      break;
    case kNewId: {
      const std::string page = velko_club::RegistrationPage(GetEditionSettings());
      // The dialog stays open whether or not the page opens; a failure only goes to the log.
      if (page.empty() || !plat::OpenUrl(page)) std::fprintf(stderr, "portal dialog: no registration page to open\n");
      break;
    }
    default:
      break;
  }
}

void VelkoclubDialog::StartCheck() {
  // One check at a time: the button is disabled too, this guards Enter.
  if (check_ || !GetControl(kConfirm)->IsEnabled()) return;
  std::string id = MessageDialogTypedText(GetControl(IdEntry()));
  std::string password = MessageDialogTypedText(GetControl(PasswordEntry()));
  if (id.empty() || password.empty()) {
    // Either field empty starts nothing; the password copy is wiped before returning.
    velko_club::Wipe(password);
    return;
  }
  const EditionSettings& settings = GetEditionSettings();
  std::string address = velko_club::FillTemplate(VelkoClubAuthUrl(), id, password);
  // The password now lives only inside address, which is wiped on refusal or handed to the check,
  // which wipes its copy after the request.
  velko_club::Wipe(password);
  const velko_club::AddressFault fault = velko_club::CheckAddress(address, settings);
  if (fault != velko_club::AddressFault::kNone) {
    velko_club::Wipe(address);
    velko_club::Wipe(id);
    std::fprintf(stderr, "portal account check refused: %s\n", VelkoFaultName(fault));
    OpenResultAlert(kVelkoErrorText);
    return;
  }
  // The address moves into the check, whose thread starts at once; the ID stays here because an
  // accepted check sends it as the reply.
  check_ = std::make_unique<VelkoClubAuthCheck>(std::move(address), settings.portalCheckTimeoutMs);
  checkedId_ = std::move(id);
  GetControl(kConfirm)->Disable();
  waiting_ = LiveRef<AlertPane>(new VelkoClubAuthAlertPane(kVelkoWaitingText, this));
  // OnTimer re-arms this timer on each poll until the check is done.
  SetTimer(kPollTimer, kPollMs);
}

bool VelkoclubDialog::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  // A timer with another id, with no check, or after Close does nothing and is not re-armed.
  if (id != kPollTimer || !check_ || IsClosed()) return true;
  if (!check_->IsDone()) {
    SetTimer(kPollTimer, kPollMs);
    return true;
  }
  FinishCheck();
  return true;
}

void VelkoclubDialog::FinishCheck() {
  CloseWaitingAlert();
  // Result and message are taken before reset destroys the check; message is a local copy, so its
  // text is still there for the alert below.
  const int32_t result = check_->Result();
  const std::string message = check_->Message();
  check_.reset();
  if (result == VelkoClubAuthCheck::kAccepted) {
    // On acceptance the typed ID is the reply; it is then wiped and the dialog closed.
    Reply().SendText(checkedId_);
    velko_club::Wipe(checkedId_);
    Close();
    return;
  }
  velko_club::Wipe(checkedId_);
  EnableConfirm();
  // A refusal shows the portal's reason; a failed or unusable answer shows the general error text.
  OpenResultAlert(result == VelkoClubAuthCheck::kRefused ? message.c_str() : kVelkoErrorText);
}

void VelkoclubDialog::OpenResultAlert(const char* text) {
  result_ = LiveRef<AlertPane>(
      new AlertPane(text, this, kAlertButton, AlertPane::kNoSecondButton, AlertPane::kDefaultLineChars));
}

void VelkoclubDialog::EnableConfirm() {
  if (packet_.nextAllowed) GetControl(kConfirm)->Enable();
}

void VelkoclubDialog::CloseWaitingAlert() {
  if (AlertPane* alert = waiting_.Get()) alert->Close();
  waiting_ = LiveRef<AlertPane>();
}

void VelkoclubDialog::Close() {
  if (IsClosed()) return;
  // Timers go first, so no poll runs after closing; a running check is left to the destructor,
  // which waits for its thread.
  KillAllTimers();
  CloseWaitingAlert();
  MessageDialogBase::Close();
}

AlertPane* VelkoclubDialog::WaitingAlert() const {
  AlertPane* alert = waiting_.Get();
  // A closed alert whose object still lives counts as absent; ResultAlert below answers the same
  // way.
  return alert && !alert->IsClosed() ? alert : nullptr;
}

AlertPane* VelkoclubDialog::ResultAlert() const {
  AlertPane* alert = result_.Get();
  return alert && !alert->IsClosed() ? alert : nullptr;
}
