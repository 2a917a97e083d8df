// The manufacture window's fixtures.
#include "support/formats/ManufactureSampleData.h"

#include "support/formats/LayoutWriter.h"
#include "support/formats/PacketWriter.h"

namespace manufacture_sample {
namespace {

// The ink and paper palette indices, given as the two Color values of NUM, NAME, DESC and
// INGREDIENT.
constexpr int32_t kManufactureInk = 20;
constexpr int32_t kManufacturePaper = 31;

}  // namespace

std::string ManufactureLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kManufactureFrame).Image("DlgBack.epf", 0);
  t.Control("OK", Rect{290, 120, 310, 180}).Value(6);
  // Standard buttons: 6 "OK", 1 "Close", 11 ">" and 4 "<".
  t.Control("CANCEL", Rect{290, 220, 310, 280}).Value(1);
  t.Control("NEXT", Rect{16, 300, 36, 360}).Value(11);
  t.Control("PREV", Rect{16, 40, 36, 100}).Value(4);
  t.Control("NUM", Rect{18, 160, 34, 240}).Color(kManufactureInk).Color(kManufacturePaper);
  t.Control("TILE", Rect{44, 20, 76, 52});
  t.Control("NAME", Rect{50, 60, 66, 380}).Color(kManufactureInk).Color(kManufacturePaper);
  t.Control("DESC", Rect{84, 20, 184, 380}).Color(kManufactureInk).Color(kManufacturePaper);
  t.Control("INGREDIENT", Rect{192, 20, 252, 380}).Color(kManufactureInk).Color(kManufacturePaper);
  t.Control("ADDITIONAL", kAdditionalBox);
  return t.Text();
}

std::vector<qvfmt::ArchiveEntry> Entries() {
  const std::string text = ManufactureLayout();
  return {{"lmanu.txt", std::vector<uint8_t>(text.begin(), text.end())}};
}

// After the 0x50 packet type come context, slot, sub-type 0 for opening, then the page count.
std::vector<uint8_t> OpenManual(uint8_t pageCount, uint8_t slot, uint8_t context) {
  return PacketWriter(0x50).U8(context).U8(slot).U8(0).U8(pageCount);
}

// Sub-type 1, then page, u16 picture, the name as Str8 and both longer texts as Str16, then the
// additional flag; context and slot are always the defaults, so pages match only an opening
// written with them.
std::vector<uint8_t> ShowPage(const ManualPage& p) {
  return PacketWriter(0x50)
      .U8(kContext)
      .U8(kManualSlot)
      .U8(1)
      .U8(p.page)
      .U16(p.picture)
      .Str8(p.name)
      .Str16(p.description)
      .Str16(p.ingredients)
      .U8(p.additional);
}

ManualPage SamplePage(uint8_t n) {
  // Pictures of the sample item icons that show the product; a line feed
  // breaks a text where the server wants a new line.
  switch (n) {
    case 0:
      return {0, kTorchPicture, "Torch", "A stick of pine that burns\nfor an hour.", "Pine stick x1\nTallow x1", 0};
    case 1:
      return {1,
              kShieldPicture,
              "Oak shield",
              "A round shield of oak.\nAdd a gem to harden it.",
              "Oak board x3\nIron nails x6",
              1};
    default:
      return {2, kRopePicture, "Rope", "Ten paces of hemp rope.", "Hemp x4\nThread x2", 0};
  }
}

// The opening with default arguments, then pages 0 to 2 in order, each named for test output.
std::vector<ManualVector> GoldenVectors() {
  return {{"open", OpenManual()},
          {"page 0", ShowPage(SamplePage(0))},
          {"page 1", ShowPage(SamplePage(1))},
          {"page 2", ShowPage(SamplePage(2))}};
}

}  // namespace manufacture_sample
