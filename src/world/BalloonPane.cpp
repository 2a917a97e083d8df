// The speech balloon: preparing its text, its size, its place over the
// speaker, its drawing and its end.
#include "world/BalloonPane.h"

#include <algorithm>
#include <cstring>

#include "core/EventDispatcher.h"
#include "core/General.h"
#include "core/Language.h"
#include "panes/BlackHole.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "world/HumanPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapViewInterface.h"

const ClassInfo BalloonPane::classInfo(nullptr, &Pane::classInfo);

namespace {

// Steps of the rounded corners and of the tail, as {rows in from the edge, columns in from the
// side}. Rows 4, 3 and 2 are indented 1, 1 and 2, and the outermost row 1 is indented both 3 and
// 4, so each corner bends in a short curve. The tail narrows to one pixel four rows past its edge.
constexpr int32_t kBalloonCorner[5][2] = {{4, 1}, {3, 1}, {2, 2}, {1, 3}, {1, 4}};
// The language value under which spoken balloons are wrapped into fixed rows.
constexpr uint32_t kBalloonEnglish = 1;

}  // namespace

BalloonPane::BalloonPane(uint8_t type, LivingObjectPane* speaker, const char* text, int32_t length)
    : Pane(type == kPlainText ? 1 : 5, 0), type_(type), speaker_(speaker), speakerRef_(speaker) {
  // The id is kept so that the end timer can find the speaker through the map view rather than
  // through the raw pointer.
  if (speaker) speakerId_ = speaker->GetId();
  // The text comes from a packet: only its given bytes are read.
  length = text ? std::clamp(length, 0, static_cast<int32_t>(sizeof text_) - 1) : 0;
  // An embedded NUL ends the text early. Example: 10 given bytes starting "hi" and a NUL give a
  // length of 2.
  if (length > 0) length = static_cast<int32_t>(strnlen(text, static_cast<size_t>(length)));
  std::memcpy(text_, text ? text : "", static_cast<size_t>(length));
  text_[length] = '\0';
  // A digit prefix on a spoken line is always stripped. When it maps to a colour level, the bytes
  // up to the first ':' or space are the name drawn in that colour. Example: a prefix before "Bob:
  // hi" leaves "Bob: hi" with nameLength_ 3.
  if (type_ != kPlainText && GetDigitPrefix(text_) >= 0) {
    int32_t colour = 0;
    const bool coloured = GetIndexLevel(GetDigitPrefix(text_), &colour) != 0;
    const char* rest = SkipDigitPrefix(text_);
    const size_t skipped = static_cast<size_t>(rest - text_);
    // The source and destination overlap, hence memmove. The length loses the skipped bytes so
    // that it still counts the text.
    std::memmove(text_, rest, std::strlen(rest) + 1);
    length -= static_cast<int32_t>(skipped);
    if (coloured) {
      nameColour_ = static_cast<uint32_t>(colour);
      nameLength_ = static_cast<uint32_t>(std::strcspn(text_, ": "));
    }
  }
  // Cutting comes before wrapping because wrapping pads rows. length_ can therefore grow past 69,
  // and the box is sized from the padded length.
  length_ = CutLongText(text_, length);
  if (Language::CurrentLanguage() == kBalloonEnglish && type_ != kPlainText) WrapRows();
  int32_t w = 0, h = 0;
  BoxSize(length_, &w, &h);
  // Rect fields run top, left, bottom, right. The pane is h + 16 high and w + 16 wide, the 8-pixel
  // inset that Draw takes off again.
  Resize(Rect{0, 0, h + 2 * kInset, w + 2 * kInset});
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
    dispatcher->SetPaneTimer(this, kEndTimer, kLifetime);
  created_ = plat::TickCount();
}

BalloonPane::~BalloonPane() = default;

// ---- Text ----

int32_t BalloonPane::CutLongText(char* text, int32_t length) {
  if (length <= kMaxText) return length;
  const std::string_view view(text, static_cast<size_t>(length));
  // Whole characters are stepped over until at least 66 bytes are passed, so a double-byte
  // character is never split, and the rest up to 69 becomes dots. Example: 100 single-byte
  // characters keep 66 and end in "...". A double-byte character at byte 65 ends at 67 and leaves
  // two dots.
  size_t pos = 0;
  while (pos < static_cast<size_t>(kCutAt)) pos += plat::CharLength(view, pos);
  for (; pos < static_cast<size_t>(kMaxText); ++pos) text[pos] = '.';
  text[kMaxText] = '\0';
  return kMaxText;
}

// Rows are written while a whole 18-byte row still fits in room, so the count returned is a
// multiple of 18.
int32_t BalloonPane::WrapEnglishRows(const char* text, int32_t length, char* out, int32_t room) {
  int32_t n = 0, pos = 0;
  while (pos < length && n + kEnglishRow <= room) {
    int32_t end = std::min(pos + kEnglishRow, length);
    // A row that would end inside a word ends at the last space in it, which the next row skips;
    // with no space it is cut at 18 bytes. Example: 5 letters, a space and 16 letters give "aaaaa"
    // plus 13 spaces, then the 16 letters plus 2 spaces.
    if (end < length && text[end - 1] != ' ' && text[end] != ' ') {
      int32_t space = -1;
      for (int32_t j = end - 1; j >= pos && space < 0; --j)
        if (text[j] == ' ') space = j;
      if (space >= 0) end = space;
    }
    std::memcpy(out + n, text + pos, static_cast<size_t>(end - pos));
    std::memset(out + n + (end - pos), ' ', static_cast<size_t>(kEnglishRow - (end - pos)));
    n += kEnglishRow;
    pos = end;
    // The space that would start the next row is dropped.
    if (pos < length && text[pos] == ' ') ++pos;
  }
  return n;
}

void BalloonPane::WrapRows() {
  if (length_ <= 0) return;
  char rows[sizeof text_];
  // One byte is kept back for the terminator, and text_ is as large as rows, so the copy back
  // fits.
  const int32_t n = WrapEnglishRows(text_, length_, rows, static_cast<int32_t>(sizeof rows) - 1);
  std::memcpy(text_, rows, static_cast<size_t>(n));
  text_[n] = '\0';
  length_ = n;
}

void BalloonPane::BoxSize(int32_t length, int32_t* width, int32_t* height) {
  // Each byte takes 6 by 12 pixels, as DrawLines draws it, so a is the text's area with room for
  // two more bytes. The height is that area over the 112-pixel width, rounded up to whole 12-pixel
  // rows. Example: 36 bytes give a = 2736, and 2736 / 112 = 24 gives a height of 24.
  const int32_t a = (length + 2) * 72;
  *width = kBoxWidth;
  *height = ((a / kBoxWidth - 1) / 12) * 12 + 12;
  // Past 80 pixels the height stays at 80 and the width grows in 6-pixel steps. Example: 126 bytes
  // give a = 9216 and a height of 84, so the width becomes ((115 - 1) / 6) * 6 + 6 = 120.
  if (*height > kMaxBoxHeight) {
    *width = ((a / kMaxBoxHeight - 1) / 6) * 6 + 6;
    *height = kMaxBoxHeight;
  }
}

// ---- Attaching and placing ----

void BalloonPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) { Pane::Attach(frame, sibling, parent); }

void BalloonPane::Detach() { Pane::Detach(); }

void BalloonPane::SetBelow(uint8_t below) {
  // The tail flips with this value, so a change repaints.
  if (below_ == below) return;
  below_ = below;
  Invalidate(nullptr);
}

void BalloonPane::Place() {
  // The raw pointer is used only while the live reference still holds the speaker.
  LivingObjectPane* speaker = speakerRef_.Get() ? speaker_ : nullptr;
  // Without a speaker there is nothing to stand over: asked before its
  // frame is read.
  if (!speaker) {
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
    return;
  }
  const int32_t w = BoundsRect()->Width(), h = BoundsRect()->Height();
  Rect frame;
  speaker->GetFrame(&frame);
  MapViewInterface* view = MapViewInterface::Current();
  const Rect viewBounds = view ? view->ViewBounds() : Rect{};
  // Example: a figure at top 40 under a balloon 60 high gives y = -20. The balloon then moves
  // under the figure when frame.bottom + 60 is within the view's height.
  int32_t y = frame.top - h;
  if (y < 0) {
    // No room above: under the figure when it fits there, else left cut.
    if (frame.bottom + h <= viewBounds.Height()) {
      y = frame.bottom;
      SetBelow(kBelow);
    }
  } else {
    const auto* human = dynamic_cast<const HumanPane*>(speaker);
    if (human && human->IsComposite()) y += 16;
    SetBelow(0);
  }
  // Example: a figure from left 100 to right 140 and a balloon 128 wide give x = 120 - 64 = 56.
  int32_t x = (frame.left + frame.right) / 2 - w / 2;
  if (type_ == kPlainText) y += 12;
  MoveToPoint(x, y);
}

// ---- Timers ----

bool BalloonPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  MapViewInterface* view = MapViewInterface::Current();
  // Without a map view the balloon can be neither placed nor removed through it, so it is thrown
  // away whichever timer fired.
  if (!view) {
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
    return true;
  }
  if (id == kPlaceTimer) {
    Place();
    return true;
  }
  if (id != kEndTimer) return false;
  Invalidate(nullptr);
  // The LObject reached through InputHandler supplies the serial and address handed to the map
  // view's removal timer.
  LObject* self = static_cast<InputHandler*>(this);
  view->SetMapTimer(MapViewInterface::kRemoveBalloonTimer, 0, static_cast<uintptr_t>(self->Serial()),
                    reinterpret_cast<uintptr_t>(self));
  // The speaker is found by id, and its balloon is cleared only while it is still this one, so a
  // newer balloon of the same speaker stays.
  if (auto* speaker = dynamic_cast<LivingObjectPane*>(view->FindObject(speakerId_)))
    if (speaker->GetBalloon() == this) speaker->ClearBalloon();
  if (GetFatalError()) status_ = GetFatalError();
  return true;
}

// ---- Drawing ----

void BalloonPane::Draw() {
  const Rect* b = BoundsRect();
  const Rect box{b->top + kInset, b->left + kInset, b->bottom - kInset, b->right - kInset};
  EraseAll();
  if (type_ == kPlainText) {
    SetForeColorIndex(kPlainColour);
    SetBackColorIndex(0);
    Rect at = box;
    // A short plain text is centred at 3 pixels, half a byte's width, per byte. Example: 4 bytes
    // start 12 pixels left of the centre. Plain text returns before the lifetime check.
    if (length_ < 11) at.left = (box.left + box.right) / 2 - 3 * length_;
    DrawTextBox(text_, length_, at);
    return;
  }
  // A balloon kept past its longest life (its end timer lost) ends now.
  if (plat::TimeDiff(created_ + kMaxLifetime, plat::TickCount()) > 0)
    if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->SetPaneTimer(this, kEndTimer, 0);
  DrawBalloon();
  DrawLines(box);
}

void BalloonPane::DrawBalloon() {
  const Rect* r = BoundsRect();
  const int32_t T = r->top, L = r->left, B = r->bottom, R = r->right;
  // The body leaves rows at the top and bottom for the rounded edges and the tail, and the sides
  // are single ink lines.
  const Rect body{T + 10, L + 2, B - 9, R - 1};
  SetForeColorIndex(kBodyColour);
  FillRect(&body);
  SetForeColorIndex(kInkColour);
  MovePenTo(L + 1, T + 10);
  LineTo(L + 1, B - 10);
  MovePenTo(R - 1, T + 10);
  LineTo(R - 1, B - 10);
  for (const auto& step : kBalloonCorner) {
    const int32_t a = step[0], c = step[1];
    SetForeColorIndex(kBodyColour);
    const Rect upper{T + 5 + a, L + 2 + c, T + 6 + a, R - 2 - c};
    const Rect lower{B - 5 - a, L + 2 + c, B - 4 - a, R - 2 - c};
    FillRect(&upper);
    FillRect(&lower);
    for (int32_t row : {T + 5 + a, B - 5 - a}) {
      SetPixelIndex(row, L + 1 + c, kInkColour);
      SetPixelIndex(row, R - 1 - c, kInkColour);
    }
  }
  // The tail points at the speaker: down from the bottom edge, or up from
  // the top edge of a balloon hanging below.
  const int32_t mid = (L + R) / 2;
  const bool below = below_ == kBelow;
  // The edge away from the speaker is drawn unbroken. The edge toward it stays open between mid -
  // 4 and mid + 4, where the tail leaves.
  const int32_t whole = below ? B - 5 : T + 5;
  const int32_t edge = below ? T + 5 : B - 5;
  const int32_t dir = below ? -1 : 1;
  SetForeColorIndex(kInkColour);
  MovePenTo(L + 6, whole);
  LineTo(R - 6, whole);
  MovePenTo(L + 6, edge);
  LineTo(mid - 4, edge);
  MovePenTo(R - 6, edge);
  LineTo(mid + 4, edge);
  for (const auto& step : kBalloonCorner) {
    const int32_t a = step[0], c = step[1];
    // The tail's outline is a V, 3 pixels either side of mid one row out, closing to mid four rows
    // out.
    SetPixelIndex(edge + dir * a, mid - c + 1, kInkColour);
    SetPixelIndex(edge + dir * a, mid + c - 1, kInkColour);
  }
  SetForeColorIndex(kBodyColour);
  const Rect tail0{edge, mid - 3, edge + 1, mid + 4};
  const Rect tail1{edge + dir, mid - 1, edge + dir + 1, mid + 2};
  // Body colour bridges the gap in the edge and fills the inside of the V.
  FillRect(&tail0);
  FillRect(&tail1);
  SetPixelIndex(edge + 2 * dir, mid, kBodyColour);
}

std::vector<std::pair<int32_t, int32_t>> BalloonPane::DrawnRows(const char* text, int32_t length, int32_t columns) {
  std::vector<std::pair<int32_t, int32_t>> rows;
  const std::string_view view(text, static_cast<size_t>(std::max(length, 0)));
  int32_t pos = 0;
  while (pos < length && columns > 0) {
    int32_t end = pos;
    while (end < length) {
      const int32_t next = end + static_cast<int32_t>(plat::CharLength(view, static_cast<size_t>(end)));
      if (next - pos > columns) break;
      end = next;
    }
    // A character wider than the columns still takes one byte, so pos always moves on.
    if (end == pos) end = pos + 1;
    rows.emplace_back(pos, end);
    pos = end;
    if (pos < length && text[pos] == ' ') ++pos;
  }
  return rows;
}

void BalloonPane::DrawLines(const Rect& box) {
  // The pen is saved here and restored at the end, so drawing the text leaves it where it was.
  const Point pen = GetPen();
  SetBackColorIndex(0);
  int32_t v = box.top + 12;
  bool first = true;
  // With the 112-pixel width, 112 / 6 gives 18 columns, the length of an English row. The first
  // row sits 12 pixels below the box top and each further row 12 lower.
  for (const auto& [pos, end] : DrawnRows(text_, length_, box.Width() / 6)) {
    MovePenTo(box.left, v);
    const int32_t name = first ? static_cast<int32_t>(nameLength_) : 0;
    // The name colour goes on the first row only, and only when the name is shorter than that row.
    // Example: "Bob: hi" with nameLength_ 3 draws "Bob" coloured and ": hi" in ink.
    if (name > 0 && name < end - pos) {
      SetForeColorIndex(static_cast<uint8_t>(nameColour_));
      DrawText(text_ + pos, name, 0, 0);
      SetForeColorIndex(kInkColour);
      DrawText(text_ + pos + name, end - pos - name, 0, 0);
    } else {
      SetForeColorIndex(kInkColour);
      DrawText(text_ + pos, end - pos, 0, 0);
    }
    first = false;
    v += 12;
  }
  MovePenTo(pen.h, pen.v);
}
