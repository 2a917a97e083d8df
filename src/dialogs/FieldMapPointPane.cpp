// The field map's points: the labelled square of a place the map's
// definitions do not know, the picture of one they do, and the arrival
// report the destination point sends.
#include "dialogs/FieldMap.h"

#include "core/FastFile.h"
#include "display/pcxutil.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "packet/pck_writer.h"
#include "platform/CodePage.h"

// Both point kinds register FieldMapPointPane as their parent class, and FieldMapPointPane
// registers Pane.
const ClassInfo FieldMapPointPane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo TextFieldMapPointPane::classInfo(nullptr, &FieldMapPointPane::classInfo);
const ClassInfo ImageFieldMapPointPane::classInfo(nullptr, &FieldMapPointPane::classInfo);

namespace {
constexpr uint8_t kFieldMapMarkColour = 88;
constexpr uint8_t kFieldMapLabelColour = 31;
constexpr uint8_t kFieldMapSeeThroughIndex = 255;
}  // namespace

// The name is cut to kMaxName before it is kept, so Name() never returns more than that.
FieldMapPointPane::FieldMapPointPane(FieldMapPane* owner, int16_t index, const std::string& name, Values values,
                                     int32_t y, int32_t x)
    : Pane(1, 0), owner_(owner), index_(index), values_(values), y_(y), x_(x),
      name_(plat::CutText(name, kMaxName)) {}

FieldMapPointPane::~FieldMapPointPane() = default;

// The packet is 9 bytes: the opcode byte and four 16-bit values. Without a link nothing is sent,
// and if the writer reports a failure nothing is sent either.
void FieldMapPointPane::SendChoice() const {
  Socket* link = Socket::GetLink();
  if (!link) return;
  uint8_t buffer[9];
  pck_writer w(buffer);
  w.PutU8(ClientOp::WorldMapChoice);
  w.PutU16(values_.a);
  w.PutU16(values_.b);
  w.PutU16(values_.c1);
  w.PutU16(values_.c2);
  if (w.Ok()) link->SendPacket(buffer, static_cast<int16_t>(w.Length()));
}

void TextFieldMapPointPane::Draw() {
  EraseAll();
  const Rect* bounds = BoundsRect();
  // The mark is a 12-pixel-wide square inset 2 pixels from the top and bottom of the bounds.
  // GetMarkRect returns the same rectangle, so the two must change together.
  Rect mark{bounds->top + 2, bounds->left, bounds->bottom - 2, bounds->left + 12};
  SetForeColorIndex(kFieldMapMarkColour);
  FillRect(&mark);
  const Rect hollow{mark.top + 2, mark.left + 2, mark.bottom - 2, mark.right - 2};
  // Erasing the inner rectangle leaves a 2-pixel frame. For example, with bounds 0..16 the mark
  // spans rows 2..14 and the hollow spans rows 4..12.
  EraseRect(&hollow);
  // The pen stands on the text's bottom line, just below the square.
  SetForeColorIndex(kFieldMapLabelColour);
  MovePenTo(bounds->left + 18, mark.bottom + 1);
  DrawText(Name().data(), static_cast<int32_t>(Name().size()), 0, 0);
}

ImageFieldMapPointPane::ImageFieldMapPointPane(FieldMapPane* owner, int16_t index, const std::string& name,
                                               Values values, int32_t y, int32_t x, const std::string& pictureName)
    : FieldMapPointPane(owner, index, name, values, y, x), pictureName_(pictureName) {
  // If the picture is missing or fails to decode, picture_ stays empty; the pane then draws
  // nothing and reports an empty extent.
  FastFile* archive = GetAdvGArchive();
  uint32_t size = 0;
  const uint8_t* data = archive ? archive->FindEntryData(pictureName_.c_str(), &size) : nullptr;
  if (!data) return;
  uint16_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  if (DecodePcx16(data, size, &pixels, &width, &height, kFieldMapSeeThroughIndex, nullptr, nullptr) != 0) return;
  picture_.pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
  // Each decoded pixel is 16 bits, so a row takes twice the width in bytes.
  picture_.rowBytes = width * 2;
  picture_.bounds = Rect{0, 0, height, width};
  picture_.paletteId = -1;
}

ImageFieldMapPointPane::~ImageFieldMapPointPane() {
  // Only a decoded picture owns pixels to free.
  if (picture_.pBaseAddr) picture_.Free();
}

Rect TextFieldMapPointPane::GetMarkRect() const {
  const Rect& b = *BoundsRect();
  return Rect{b.top + 2, b.left, b.bottom - 2, b.left + 12};
}

// A picture point's mark is its whole bounds, while a text point's mark is only the square.
Rect ImageFieldMapPointPane::GetMarkRect() const { return *BoundsRect(); }

Rect ImageFieldMapPointPane::GetExtent() const {
  return picture_.pBaseAddr ? Rect{0, 0, picture_.bounds.bottom, picture_.bounds.right} : Rect{};
}

void ImageFieldMapPointPane::Draw() {
  EraseAll();
  // The source and destination are the picture's own bounds, so the picture is drawn unscaled at
  // the pane's origin.
  if (picture_.pBaseAddr) DrawPixMap(&picture_, &picture_.bounds, &picture_.bounds, 1, 0);
}
