// The gold dialogs: the shared layout, the amount rule, and OK and Cancel.
#include "panels/GoldDialogPane.h"

#include "core/Error.h"
#include "core/Language.h"
#include "link/PacketField.h"
#include "packet/Opcodes.h"
#include "panels/GameWindows.h"
#include "panels/PanelSupport.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"

// The drop and give dialogs name GoldDialogPane as their parent class info, and GoldDialogPane
// names DialogPane, so class checks see both dialogs as gold dialogs.
const ClassInfo GoldDialogPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo DropGoldDialogPane::classInfo(nullptr, &GoldDialogPane::classInfo);
const ClassInfo GiveGoldDialogPane::classInfo(nullptr, &GoldDialogPane::classInfo);

namespace {

constexpr const char* kGoldLayoutFile = "lmoney.txt";

// The places and whether they were read, kept in one function-local static so every gold dialog
// shares the same copy.
struct SharedGoldLayout {
  GoldDialogLayout layout;
  bool loaded = false;
};

SharedGoldLayout& TheGoldLayout() {
  static SharedGoldLayout shared;
  return shared;
}

// The six bytes skipped before the digits, the same set the C locale's isspace accepts.
bool IsGoldBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

const GoldDialogLayout& LoadGoldDialogLayout() {
  SharedGoldLayout& shared = TheGoldLayout();
  // After the first full read, later dialogs get the kept places without touching the GUI;
  // ForgetGoldDialogLayout resets the flag.
  if (shared.loaded) return shared.layout;
  GUI* gui = GUI::GetInstance();
  // Without a GUI the places stay as they were and loaded stays false, so a later call reads
  // again.
  if (!gui) return shared.layout;
  // The layout current before stays current for whoever reads it next.
  LayoutScope scope(kGoldLayoutFile);
  GoldDialogLayout& l = shared.layout;
  int32_t frame = 0;
  // Control image 0 gives both the background's name, which later becomes the dialog background,
  // and its bounds, which size and place the dialog.
  gui->GetControlImageName(0, &l.backgroundName, &frame, "Noname");
  PixMap background;
  gui->LoadControlImage(0, &background, "Noname");
  l.background = background.bounds;
  gui->GetControlRect(&l.ok, "OK");
  gui->GetControlRect(&l.cancel, "Cancel");
  gui->GetControlRect(&l.title, "Title");
  gui->GetControlRect(&l.text, "Text");
  shared.loaded = true;
  return l;
}

void ForgetGoldDialogLayout() { TheGoldLayout() = SharedGoldLayout{}; }

// Example: "  120abc" skips two blanks, reads 1, 2 and 0 to get 120, and stops at 'a'; "-5" gives
// 0 because '-' is not a digit; "4294967296" passes UINT32_MAX on its last digit and gives 0.
uint32_t GoldAmountOf(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (IsGoldBlank(*p)) ++p;
  // A 64-bit total cannot overflow here, because it is checked after every digit and stays at or
  // below UINT32_MAX before the next multiply.
  uint64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    // A value past 32 bits is refused rather than wrapped.
    if (value > UINT32_MAX) return 0;
  }
  return static_cast<uint32_t>(value);
}

// ---------------------------------------------------------------- GoldDialogPane

GoldDialogPane::GoldDialogPane(const char* title, int32_t titleMessage) : DialogPane(title, 1, 1) {
  const GoldDialogLayout& l = LoadGoldDialogLayout();
  Rect ok = l.ok;
  Rect cancel = l.cancel;
  // Copies are adjusted so the shared places stay unchanged for the next dialog.
  SetStandardButtonRect(&ok);
  SetStandardButtonRect(&cancel);
  // The adding order matches the Control enum (OK 0, Cancel 1, title 2, edit 3), which
  // OnControlEvent and the focus calls rely on.
  if (!GetFatalError()) AddControl(new ImageButtonControlPane(kOkButton, &ok, nullptr, nullptr, nullptr));
  if (!GetFatalError()) AddControl(new ImageButtonControlPane(kCancelButton, &cancel, nullptr, nullptr, nullptr));
  if (!GetFatalError())
    AddControl(new StaticTextControlPane(Language::GetMessage(titleMessage), 1, kTextColour, kBackColour, &l.title, 0,
                                         4, -1));
  if (!GetFatalError()) {
    auto* edit = new TextEditControlPane("", 1, kTextColour, kBackColour, &l.text, 0, 0);
    // The edit accepts at most 20 bytes, well under the 63 bytes OK reads back.
    edit->SetMaxLength(kAmountCap);
    AddControl(edit);
  }
  SetFocusControl(kText);
  SetDefaultControl(kOk);
  SetCancelControl(kCancel);
  if (!l.backgroundName.empty()) SetGuiBackground(l.backgroundName.c_str());

  const int32_t width = l.background.Width();
  // The dialog is centred on x 320 and placed 100 below the layout's top; for example, a 200-wide
  // background with left 0 and top 0 starts at left 220, top 100.
  const int32_t left = l.background.left + kCentreX - width / 2;
  const int32_t top = l.background.top + kDown;
  Pane* parent = panels::FloatingParent();
  Attach(Rect{top, left, top + l.background.Height(), left + width}, nullptr, parent);
  RegisterInput(nullptr, parent);
}

void GoldDialogPane::OnControlEvent(int32_t index, int32_t) {
  // After Close the pane only waits to be thrown away, so late events are ignored.
  if (closed_) return;
  if (index == kOk) {
    // A trade or the manufacture window holds the request back; the dialog
    // stays for Cancel.
    GameWindows& windows = GameWindows::Current();
    // Returning here without Close leaves the dialog open and sends nothing.
    if (windows.TradeOpenCount() > 0 || windows.ManufactureWindowExists()) return;
    // The buffer is zeroed, so a missing edit or an empty text reads as amount 0.
    char text[kReadCap + 1] = {};
    if (auto* edit = dynamic_cast<TextEditControlPane*>(GetControl(kText))) edit->GetText(text, kReadCap);
    const uint32_t amount = GoldAmountOf(text);
    // An amount of 0 (no digits, a sign, or over 32 bits) closes the dialog without a request,
    // which keeps Send's never-0 rule.
    if (amount != 0) Send(amount);
    Close();
  } else if (index == kCancel) {
    Close();
  }
}

void GoldDialogPane::Close() {
  // Setting closed_ first makes any later OK or Cancel a no-op while the pane is still alive in
  // the bin.
  closed_ = true;
  Detach();
  UnregisterInput();
  panels::ThrowAway(this);
}

// ---------------------------------------------------------------- the two dialogs

DropGoldDialogPane::DropGoldDialogPane(int32_t cellY, int32_t cellX)
    : GoldDialogPane("Drop Gold", kTitleMessage), cellY_(cellY), cellX_(cellX) {}

// Nine bytes are sent: the opcode, the 32-bit amount at 1, the cell X at 5 and the cell Y at 7;
// the tenth byte only takes the helpers' overrun.
void DropGoldDialogPane::Send(uint32_t amount) {
  uint8_t packet[10];  // the field helpers write one byte past each field
  PacketPutU8(ClientOp::DropMoney, packet);
  PacketPutU32(amount, packet + 1);
  // Cells are cut to 16 bits, and X goes before Y even though the constructor takes Y first.
  PacketPutU16(static_cast<uint16_t>(cellX_), packet + 5);
  PacketPutU16(static_cast<uint16_t>(cellY_), packet + 7);
  panels::SendPacket(packet, 9);
}

GiveGoldDialogPane::GiveGoldDialogPane(uint32_t targetId) : GoldDialogPane("Give Gold", kTitleMessage), targetId_(targetId) {}

// This is the same nine-byte shape, with the 32-bit target id at offset 5 instead of the two
// cells.
void GiveGoldDialogPane::Send(uint32_t amount) {
  uint8_t packet[10];
  PacketPutU8(ClientOp::AmountTarget, packet);
  PacketPutU32(amount, packet + 1);
  PacketPutU32(targetId_, packet + 5);
  panels::SendPacket(packet, 9);
}
