// The NPC list dialogs' texts stand whole inside their boxes. Each dialog is
// drawn twice, without a font and with one whose every glyph fills its whole
// 12-row cell (the font's full height, ascent included); what the font adds
// is the texts' ink. Every ink pixel must lie in a text's box - the
// question's well, a list row - on the box's face, never on its edge lines,
// and each box shows its lines in whole cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FontConverter.h"
#include "ItemMenuStage.h"
#include "core/FastFile.h"
#include "core/General2.h"
#include "display/FontImageLib.h"
#include "display/VideoSystem.h"
#include "platform/Headless.h"
#include "support/MerchantMenuVectors.h"
#include "support/TestOutput.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/FontFileWriter.h"

namespace {

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kCellRows = 12;

// A font whose printable ASCII and Hangul syllables each fill their cell.
std::vector<uint8_t> SolidFont() {
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  for (uint16_t c = '!'; c <= '~'; ++c) glyphs[c] = {6, std::vector<uint16_t>(kCellRows, 0xFC00)};
  for (uint16_t lead = 0xB0; lead <= 0xC8; ++lead)
    for (uint16_t trail = 0xA1; trail <= 0xFE; ++trail)
      glyphs[static_cast<uint16_t>(lead << 8 | trail)] = {12, std::vector<uint16_t>(kCellRows, 0xFFF0)};
  std::vector<uint8_t> lft;
  EXPECT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
  return lft;
}

struct TextBox {
  std::string what;
  Rect screen;
};

struct ListDialogShot {
  std::vector<uint16_t> pixels;
  std::vector<TextBox> boxes;
};

Rect OnScreen(Pane* pane, const Rect& r) {
  pane->UpdateScreenOrigin();
  Point o;
  pane->GetScreenOrigin(o);
  return Rect{r.top + o.v, r.left + o.h, r.bottom + o.v, r.right + o.h};
}

// Opens the menu, keeps the frame and the boxes of its texts, and closes it.
ListDialogShot Shoot(MerchantMenuStage& s, const MerchantBytes& menu) {
  ListDialogShot shot;
  s.Feed(menu);
  auto* d = dynamic_cast<TaskListDialog*>(s.Shown());
  if (!d || !d->ListControl()) {
    ADD_FAILURE() << "no list dialog";
    return shot;
  }
  shot.boxes.push_back({"the question", OnScreen(d, GetNpcDialogLayout().listDescription)});
  ListPane* list = d->ListControl();
  const Rect shown = OnScreen(d, GetNpcDialogLayout().content);
  for (int32_t i = 0; i < list->GetItemCount(); ++i) {
    Rect cell, visible;
    list->GetRowRect(i, &cell);
    if (IntersectRect(OnScreen(list, cell), shown, &visible))
      shot.boxes.push_back({"row " + std::to_string(i), visible});
  }
  shot.pixels = plat::HeadlessFrontBuffer();
  s.Session()->Close();
  s.h.RunFrame();
  return shot;
}

bool Inside(const Rect& r, int32_t v, int32_t h) { return v >= r.top && v < r.bottom && h >= r.left && h < r.right; }

// The colour most of the box shows without text.
uint16_t FaceOf(const std::vector<uint16_t>& bare, const Rect& r) {
  std::map<uint16_t, int> counts;
  for (int32_t v = r.top; v < r.bottom; ++v)
    for (int32_t h = r.left; h < r.right; ++h) ++counts[bare[static_cast<size_t>(v * kScreenWidth + h)]];
  uint16_t face = 0;
  int most = -1;
  for (const auto& [colour, n] : counts)
    if (n > most) most = n, face = colour;
  return face;
}

// What is wrong with the texts' ink, one line a fault; empty when nothing.
std::string InkFaults(const ListDialogShot& bare, const ListDialogShot& inked) {
  std::string faults;
  std::vector<uint16_t> faces;
  for (const TextBox& b : inked.boxes) faces.push_back(FaceOf(bare.pixels, b.screen));
  std::vector<std::vector<bool>> inkRows(inked.boxes.size());
  for (size_t i = 0; i < inked.boxes.size(); ++i) inkRows[i].assign(static_cast<size_t>(kScreenHeight), false);
  int stray = 0, onEdge = 0;
  for (int32_t v = 0; v < kScreenHeight; ++v) {
    for (int32_t h = 0; h < kScreenWidth; ++h) {
      const size_t at = static_cast<size_t>(v * kScreenWidth + h);
      if (bare.pixels[at] == inked.pixels[at]) continue;
      size_t box = 0;
      while (box < inked.boxes.size() && !Inside(inked.boxes[box].screen, v, h)) ++box;
      const std::string where = " at (" + std::to_string(v) + "," + std::to_string(h) + ")\n";
      if (box == inked.boxes.size()) {
        if (stray++ == 0) faults += "ink outside every box" + where;
        continue;
      }
      inkRows[box][static_cast<size_t>(v)] = true;
      if (bare.pixels[at] != faces[box] && onEdge++ == 0)
        faults += "ink of " + inked.boxes[box].what + " off its box's face" + where;
    }
  }
  for (size_t i = 0; i < inked.boxes.size(); ++i) {
    const Rect& r = inked.boxes[i].screen;
    if (std::find(inkRows[i].begin() + r.top, inkRows[i].begin() + r.bottom, true) == inkRows[i].begin() + r.bottom)
      faults += inked.boxes[i].what + " shows no ink\n";
    for (int32_t v = r.top; v < r.bottom;) {
      if (!inkRows[i][static_cast<size_t>(v)]) {
        ++v;
        continue;
      }
      const int32_t from = v;
      while (v < r.bottom && inkRows[i][static_cast<size_t>(v)]) ++v;
      if ((v - from) % kCellRows != 0)
        faults += inked.boxes[i].what + " shows " + std::to_string(v - from) + " rows of ink from row " +
                  std::to_string(from) + "\n";
    }
  }
  return faults;
}

void KeepPicture(const std::string& name, const std::vector<uint16_t>& pixels) {
  const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
  qvtest::WriteTestOutput(name, qvfmt::BuildBmp16(kScreenWidth, kScreenHeight, pixels, format));
}

// A long text menu (9 entries or more), titled with a question of two
// lines.
MerchantBytes LongTextMenu() {
  const std::string question =
      "어느 것을 사시겠습니까? 오늘 들어온 물건이 많으니 천천히 골라 보시고, 마음에 드는 것을 말씀하세요.";
  PacketWriter w(0x2F);
  w.U8(0).U8(0).U32(0x20000001).U8(0).U16(0x4001).U8(0).U32(0).Str16(question);
  w.U8(9);
  for (int i = 0; i < 9; ++i) w.Str8(std::string("물건 ") + std::to_string(i)).U16(static_cast<uint32_t>(100 + i));
  return w;
}

// Spells offered (type 6) with a row of every picture kind, the first
// without a picture.
MerchantBytes OfferOfEveryPictureKind() {
  PacketWriter w(0x2F);
  w.U8(6).U8(0).U32(0x20000001).U8(0).U16(0x400C).U8(0).U32(0).Str16("Learn");
  w.U16(5).U16(5);
  const std::pair<uint8_t, uint16_t> pictures[5] = {{0, 0}, {1, 0x8007}, {2, 1}, {3, 4}, {4, 0x400C}};
  for (const auto& [kind, picture] : pictures) w.U8(kind).U16(picture).U8(0).Str8("Wind " + std::to_string(kind));
  return w;
}

TEST(ListDialogText, EveryTextStandsWholeOnItsBoxsFace) {
  struct Case {
    const char* what;
    int32_t edition;
    MerchantBytes menu;
  };
  const Case cases[] = {
      {"the merchant's goods, paged", 0, MerchantHexBytes(merchant_vectors::kSampleMerchantGoods)},
      {"goods with counts in one list", 1, MerchantHexBytes(merchant_vectors::kGoodsIndexed)},
      {"own items in two columns", 0, ItemMenuOwnItems(7, {{3, 0}, {9, 0}, {12, 0}})},
      {"own items priced", 0, ItemMenuOwnItems(ClientItemMenuDialog::kPricedMenu, {{3, 1234}, {9, 5}})},
      {"spells offered with every picture kind", 0, OfferOfEveryPictureKind()},
      {"a long text menu", 0, LongTextMenu()},
  };
  MerchantMenuStage s;
  ItemMenuDoorRecorder door;
  door.inventory[3] = {0x8010, "단검"};
  door.inventory[9] = {0x8011, "Axe"};
  door.inventory[12] = {0x8012, "금화 주머니"};
  {
    qvtest::ScopedArchive national(GetNationalArchive(), {{"daz.lft", SolidFont()}});
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ItemMenuEdition edition(c.edition);
      const ListDialogShot bare = Shoot(s, c.menu);
      auto font = std::make_unique<FontImageLib>();
      const ListDialogShot inked = Shoot(s, c.menu);
      font.reset();
      ASSERT_EQ(bare.pixels.size(), static_cast<size_t>(kScreenWidth * kScreenHeight));
      ASSERT_EQ(inked.pixels.size(), bare.pixels.size());
      EXPECT_EQ(InkFaults(bare, inked), "");
    }
  }

  // For review: the merchant's question and goods in the sample font.
  std::vector<uint8_t> sample;
  ASSERT_TRUE(qvfmt::BuildFontFile(
      12, fontconv::SampleGlyphs(fontconv::kLatinFontPath, fontconv::kHangulFontPath, nullptr), sample));
  qvtest::ScopedArchive national(GetNationalArchive(), {{"daz.lft", sample}});
  FontImageLib font;
  KeepPicture("merchant-goods.bmp", Shoot(s, MerchantHexBytes(merchant_vectors::kSampleMerchantGoods)).pixels);
}

}  // namespace
