// The page message dialogs.
#include "panes/MessageDialog.h"

#include <string>

#include "panes/ButtonControlPane.h"
#include "panes/MessageDialogPlacement.h"
#include "panes/MessageLayout.h"
#include "panes/PortraitControlPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"

const ClassInfo MessageDialog::classInfo(nullptr, &MessageDialogBase::classInfo);
const ClassInfo SimpleMessageDialog::classInfo(nullptr, &MessageDialog::classInfo);

namespace {

constexpr int32_t kPagePreviousButton = 9;
constexpr int32_t kPageNextButton = 30;
constexpr int32_t kPageCloseButton = 3;
constexpr int32_t kPageTextColour = 20;
constexpr int32_t kPageCharWidth = 6;
// The portrait is centred in a box this big, this far inside the dialog.
constexpr int32_t kPagePortraitLeft = 10;
constexpr int32_t kPagePortraitBoxWidth = 112;
constexpr int32_t kPagePortraitBoxHeight = 118;

Rect PageMovedDown(const Rect& r, int32_t dy) { return Rect{r.top + dy, r.left, r.bottom + dy, r.right}; }

// This draws p at its own left, dy pixels down, clipped to at most rows rows. For example, a
// 30-high middle piece with 10 rows left before the floor draws only its top 10. A picture with no
// pixels or a non-positive row count draws nothing.
void PagePut(Pane* pane, const PixMap& p, int32_t dy, int32_t rows) {
  if (!p.pBaseAddr || rows <= 0) return;
  Rect src = p.bounds;
  if (src.bottom - src.top > rows) src.bottom = src.top + rows;
  const Rect dst{src.top + dy, src.left, src.bottom + dy, src.right};
  pane->DrawPixMap(&p, &src, &dst, 1, 0);
}

}  // namespace

MessageDialog::MessageDialog(int32_t style) : MessageDialogBase(style) {}

// The layout must be loaded before BuildControls reads it.
MessageDialog::MessageDialog(const MessageDialogPacket& packet) : MessageDialogBase(message_dialog::kPagedStyle) {
  packet_ = packet;
  LoadMessageLayout();
  BuildControls();
}

// This is how many middle pieces stretch the text place to fit. Text 100 high in a 60-high place
// with 16-high pieces needs (100 - 60) / 16 + 1 = 3. Shorter text needs 0.
int32_t MessageDialog::MiddlesFor(int32_t textHeight, int32_t placeHeight, int32_t middleHeight) {
  if (textHeight < placeHeight || middleHeight <= 0) return 0;
  return (textHeight - placeHeight) / middleHeight + 1;
}

// For example, 50 characters in a 120-pixel place fit 20 a row, giving 2 × (49 / 20) + 1 = 5 rows.
// Empty text gives 1 row.
int32_t MessageDialog::EstimatedRows(int32_t length, int32_t width) {
  // A place under six pixels wide still holds one character a row.
  int32_t perRow = width / kPageCharWidth;
  if (perRow < 1) perRow = 1;
  return length > 0 ? 2 * ((length - 1) / perRow) + 1 : 1;
}

// A throwaway text control lays the text out in a box of the estimated height, and its editor's
// line count gives the real height. Without an editor the estimate is used instead, and the height
// is never less than one line.
int32_t MessageDialog::MeasureText(const Rect& place) const {
  const int32_t rows = EstimatedRows(static_cast<int32_t>(packet_.text.size()), place.right - place.left);
  const Rect guess{place.top, place.left, place.top + kLineHeight * rows, place.right};
  StaticTextControlPane probe(packet_.text.c_str(), 1, kPageTextColour, 255, &guess, 0, 4, kLineHeight);
  const TextEditPane* editor = probe.Editor();
  // The last line's index counts the lines: the editor keeps one record
  // past them.
  int32_t lines = editor ? editor->GetLastLineIndex() : rows;
  if (lines < 1) lines = 1;
  return kLineHeight * lines;
}

void MessageDialog::BuildControls() {
  const MessageLayout& l = GetMessageLayout();
  textHeight_ = MeasureText(l.text);
  middles_ = MiddlesFor(textHeight_, l.textHeight, l.midHeight);
  width_ = l.frameWidth;
  // For example, a 40-high top, a 50-high bottom and three 16-high middles give a height of 138.
  // The button shift is then (3 - 1) × 16 = 32. With no middles the shift is -16, moving the
  // buttons up.
  height_ = l.topHeight + l.botHeight + middles_ * l.midHeight;
  // The layout places the buttons under one middle piece.
  const int32_t shift = (middles_ - 1) * l.midHeight;

  const Rect previous = PageMovedDown(l.buttons[0], shift);
  AddControl(new ImageButtonControlPane(kPagePreviousButton, &previous, nullptr, nullptr, nullptr));
  if (!packet_.previousAllowed) GetControl(kPrevious)->Disable();
  const Rect next = PageMovedDown(l.buttons[1], shift);
  AddControl(new ImageButtonControlPane(kPageNextButton, &next, nullptr, nullptr, nullptr));
  if (!packet_.nextAllowed) GetControl(kNext)->Disable();
  // Closing only on the last page.
  const Rect close = PageMovedDown(l.buttons[3], shift);
  AddControl(new ImageButtonControlPane(kPageCloseButton, &close, nullptr, nullptr, nullptr));
  if (packet_.nextAllowed) GetControl(kClose)->Disable();

  int32_t pw = 0, ph = 0;
  portrait::Size(packet_.kind, packet_.objectId, packet_.picture, &pw, &ph);
  // The portrait is centred in its box: an 80×100 portrait sits at left 10 + 16 = 26 and top 9.
  const int32_t left = kPagePortraitLeft + (kPagePortraitBoxWidth - pw) / 2;
  const int32_t top = (kPagePortraitBoxHeight - ph) / 2;
  AddPortraitAt(Rect{top, left, top + ph, left + pw});
  const Rect text{l.text.top, l.text.left, l.text.top + textHeight_, l.text.right};
  AddControl(new StaticTextControlPane(packet_.text.c_str(), 1, kPageTextColour, 255, &text, 0, 4, kLineHeight));

  // Enter and Escape both answer Next on pages that have one, and Close on the last page.
  const int32_t answer = packet_.nextAllowed ? kNext : kClose;
  SetDefaultControl(answer);
  SetCancelControl(answer);
  Present(width_, height_, false);
}

void MessageDialog::SendReply(uint16_t answer) const {
  MessageDialogReply(packet_.kind, packet_.objectId, packet_.dialogId, answer).Stay();
}

// Previous answers the page less one, Next the page plus one, and Close the current page. The
// 16-bit cast wraps, so page 0 less one is 65535. Other controls return without closing, and
// events after closing are ignored.
void MessageDialog::OnControlEvent(int32_t index, int32_t) {
  if (IsClosed()) return;
  const uint16_t page = packet_.page;
  if (index == kPrevious) {
    SendReply(static_cast<uint16_t>(page - 1));
  } else if (index == kNext) {
    SendReply(static_cast<uint16_t>(page + 1));
  } else if (index == kClose) {
    SendReply(page);
  } else {
    return;
  }
  Close();
}

void MessageDialog::Draw() {
  const MessageLayout& l = GetMessageLayout();
  penMode = kFrameTilingMode;
  EraseRect(BoundsRect());
  SetForeColorIndex(kFramePenColour);
  // The top piece is drawn at 0 and the bottom at the floor, with middles tiled between, the last
  // one clipped at the floor. For example, with height 138, a 50-high bottom, a 40-high top and
  // 16-high middles, the floor is 88 and middles are drawn at 40, 56 and 72. The midHeight check
  // keeps the loop from never ending.
  const int32_t floor = height_ - l.botHeight;
  PagePut(this, l.topImage, 0, l.topHeight);
  PagePut(this, l.botImage, floor, l.botHeight);
  if (l.midHeight <= 0) return;
  for (int32_t y = l.topHeight; y < floor; y += l.midHeight) PagePut(this, l.midImage, y, floor - y);
}

SimpleMessageDialog::SimpleMessageDialog(const MessageDialogPacket& packet)
    : MessageDialog(message_dialog::kSimplePagedStyle) {
  packet_ = packet;
  LoadMessageLayout();
  const MessageLayout& l = GetMessageLayout();
  // The size is taken from the simple picture's right and bottom edges. The buttons sit at fixed
  // layout places with no portrait or text. Escape always closes, and Enter goes to Next while
  // there is one.
  width_ = static_cast<int16_t>(l.simpleImage.bounds.right);
  height_ = static_cast<int16_t>(l.simpleImage.bounds.bottom);
  AddControl(new ImageButtonControlPane(kPagePreviousButton, &l.simpleButtons[0], nullptr, nullptr, nullptr));
  if (!packet_.previousAllowed) GetControl(kPrevious)->Disable();
  AddControl(new ImageButtonControlPane(kPageNextButton, &l.simpleButtons[1], nullptr, nullptr, nullptr));
  if (!packet_.nextAllowed) GetControl(kNext)->Disable();
  AddControl(new ImageButtonControlPane(kPageCloseButton, &l.simpleButtons[2], nullptr, nullptr, nullptr));
  SetDefaultControl(packet_.nextAllowed ? kNext : kClose);
  SetCancelControl(kClose);
  Present(width_, height_, false);
}

void SimpleMessageDialog::Draw() {
  const MessageLayout& l = GetMessageLayout();
  EraseRect(BoundsRect());
  // The whole simple picture is drawn at the origin with no tiling.
  PagePut(this, l.simpleImage, 0, l.simpleImage.bounds.bottom - l.simpleImage.bounds.top);
}
