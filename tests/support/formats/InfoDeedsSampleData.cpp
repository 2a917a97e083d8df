// The record-of-deeds page's and the help pages' layouts, pictures and
// fillings (see InfoDeedsSampleData.h).
#include "support/formats/InfoDeedsSampleData.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "panels/PortraitProfile.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/LayoutWriter.h"

namespace info_deeds_sample {
namespace {

namespace ink = qvfmt::ink;
using qvfmt::EpfFrame;

// The image file names the layout texts point their Image entries at and the names Entries stores
// the pictures under, so a layout's frame index always refers into the picture file built for it.
constexpr const char* kDeedsImage = "lqorvin2.epf";
constexpr const char* kOlderDeedsImage = "lqorvins.epf";
constexpr const char* kDeedIcons = "qvdeeds.epf";
constexpr const char* kKeyImage = "lkey.epf";
constexpr const char* kGuideImage = "llgui.epf";
constexpr const char* kGuideAreaImage = "llguipic.epf";
constexpr const char* kHelpTabImage = "llhelpt.epf";
// Rects here read top, left, bottom, right, so a full page is Rect{0, 0, kPageHeight, kPageWidth}:
// 340 tall and 580 wide.
constexpr int kPageHeight = 340, kPageWidth = 580;

// A bevelled face-coloured sheet with its title near the top-left corner; an empty title leaves
// the sheet bare, as the stand-alone deeds window's sheet is drawn.
EpfFrame InfoSheet(int width, int height, const std::string& title) {
  EpfFrame f = qvfmt::BlankFrame(width, height);
  qvfmt::DrawBevel(f, 0, 0, height, width, false, ink::kFace);
  if (!title.empty()) qvfmt::DrawText(f, 4, 6, title, ink::kBlack);
  return f;
}

// A block filled with one palette index, its text centred in highlight ink; with empty text it
// stays a plain coloured block.
EpfFrame InfoBox(int width, int height, uint8_t index, const std::string& text) {
  EpfFrame f = qvfmt::BlankFrame(width, height);
  qvfmt::FillBox(f, 0, 0, height, width, index);
  if (!text.empty()) qvfmt::DrawCentredText(f, 0, 0, height, width, text, ink::kHighlight);
  return f;
}

// Sized to kChangeRect (80 x 20) so each of the Change button's looks fills its control exactly;
// look picks which caption look DrawCaption draws.
EpfFrame InfoButton(const std::string& text, int look) {
  EpfFrame f = qvfmt::BlankFrame(kChangeRect.Width(), kChangeRect.Height());
  qvfmt::DrawCaption(f, text, look);
  return f;
}

// The file's size is the largest right and bottom over all frames, not the widest frame: the key
// descriptions sit at right 430, bottom 280, yet the page frame makes KeyPictures 580 x 340.
std::vector<uint8_t> InfoEpf(const std::vector<EpfFrame>& frames) {
  uint16_t w = 0, h = 0;
  for (const EpfFrame& f : frames) {
    w = std::max<uint16_t>(w, static_cast<uint16_t>(f.right));
    h = std::max<uint16_t>(h, static_cast<uint16_t>(f.bottom));
  }
  return qvfmt::BuildEpf(frames, w, h);
}

// 0 the page, 1 the portrait's frame, 2 to 4 the Change button's looks.
std::vector<uint8_t> DeedsPictures() {
  // kPortraitRect gives 48 x 56 (68 - 20 by 76 - 20), the portrait picture's size, so the frame
  // surrounds the portrait exactly.
  EpfFrame frame = qvfmt::BlankFrame(kPortraitRect.Width(), kPortraitRect.Height());
  qvfmt::DrawBevel(frame, 0, 0, frame.bottom, frame.right, true, ink::kDark);
  qvfmt::DrawCentredText(frame, 0, 0, frame.bottom, frame.right, "?", ink::kHighlight);
  // The frame order must match DeedsLayout's image indices: 0 Noname, 1 Portrait, 2 to 4 Change.
  return InfoEpf({InfoSheet(kPageWidth, kPageHeight, "Record of deeds"), frame, InfoButton("Change", 0),
                  InfoButton("Change", 1), InfoButton("Change", 2)});
}

// 0 the stand-alone window's sheet, 1 to 3 its Close button's looks.
std::vector<uint8_t> OlderDeedsPictures() {
  std::vector<EpfFrame> frames = {InfoSheet(kOlderSheet.Width(), kOlderSheet.Height(), "")};
  for (int look = 0; look < 3; ++look) {
    EpfFrame f = qvfmt::BlankFrame(kOlderClose.Width(), kOlderClose.Height());
    qvfmt::DrawCaption(f, "Close", look);
    frames.push_back(f);
  }
  return InfoEpf(frames);
}

// Eight 16 x 16 deed icons, one colour each.
std::vector<uint8_t> DeedIcons() {
  std::vector<EpfFrame> frames;
  // Index steps of 8 from kRed give the eight icons distinct colours.
  for (uint8_t i = 0; i < 8; ++i) frames.push_back(qvfmt::DiscFrame(16, 16, static_cast<uint8_t>(ink::kRed + 8 * i)));
  return InfoEpf(frames);
}

// 0 the page, 1 the keyboard, 2 to 13 the keys' lit looks (discs: their
// corners are transparent), 14 to 25 the keys' description pictures.
std::vector<uint8_t> KeyPictures() {
  // The keyboard shows each key's place; the lit look covers it.
  EpfFrame keyboard = InfoBox(kHotkeyRect.Width(), kHotkeyRect.Height(), ink::kDark, "");
  // KeyRect is relative to kKeyContent, as is kHotkeyRect, so subtracting the hotkey rect's corner
  // gives the key's place inside the keyboard frame. Key 0 lands at top 20, left 0 and its bevel
  // spans columns 2 to 18; key 1's spans 22 to 38. The right inset of 6 keeps the 4-pixel overlap
  // from joining neighbours.
  for (int k = 0; k < 12; ++k) {
    const Rect r = KeyRect(k);
    const int top = r.top - kHotkeyRect.top, left = r.left - kHotkeyRect.left;
    qvfmt::DrawBevel(keyboard, top + 2, left + 2, top + kKeySize - 2, left + kKeySize - 6, false, ink::kFace);
  }
  // The hint above the keyboard is written in white: a dark strip under it,
  // below the page's title.
  EpfFrame page = InfoSheet(kPageWidth, kPageHeight, "Keyboard");
  // Adding kKeyContent.top turns the hotkey rect's relative top into page rows: the strip runs
  // from row 18 to 66, four rows above the keyboard's page top of 70.
  qvfmt::DrawBevel(page, kKeyContent.top + 8, kKeyContent.left + 2, kKeyContent.top + kHotkeyRect.top - 4,
                   kKeyContent.right - 2, true, ink::kBlack);
  std::vector<EpfFrame> frames = {page, keyboard};
  for (int k = 0; k < 12; ++k) frames.push_back(qvfmt::DiscFrame(kKeySize, kKeySize, ink::kGold));
  // Entry k belongs to KEY%02d k and becomes frame 14 + k.
  static const char* const kKeyTexts[12] = {"F1 help",   "F2 candidates", "F3 map",     "F4 view",
                                            "F5 story",  "F6 background", "F7 credits", "F8 container",
                                            "F9 notice", "F10 clock",     "F11 users",  "F12 papers"};
  for (int k = 0; k < 12; ++k) {
    // The description frames carry the DESC control's own rectangle (240, 130, 280, 430) as their
    // bounds, and these bounds enter InfoEpf's size.
    EpfFrame d = InfoBox(300, 40, ink::kBlue, kKeyTexts[k]);
    d.top = 240, d.bottom = 280, d.left = 130, d.right = 430;
    frames.push_back(d);
  }
  return InfoEpf(frames);
}

// 0 the page, 1 the game screen's picture.
std::vector<uint8_t> GuidePictures() {
  // The two filled areas are the ones GuideTable describes: a bottom strip from row 140, 40 tall
  // and full width (area 2, xywh 0 140 280 40), and a right column from x 220, 60 wide and 140
  // tall (area 1).
  EpfFrame screen = InfoBox(kGuiRect.Width(), kGuiRect.Height(), ink::kGreen, "");
  qvfmt::FillBox(screen, 140, 0, 180, 280, ink::kDark);
  qvfmt::FillBox(screen, 0, 220, 140, 280, ink::kShadow);
  // An area's name and description are written in white and light blue:
  // a dark well under them.
  EpfFrame page = InfoSheet(kPageWidth, kPageHeight, "Interface guide");
  // The well covers all of kGuideDescRect, which holds both DESC_TITLE and DESC_CONTENT.
  qvfmt::DrawBevel(page, kGuideDescRect.top, kGuideDescRect.left, kGuideDescRect.bottom, kGuideDescRect.right, true,
                   ink::kBlack);
  return InfoEpf({page, screen});
}

}  // namespace

// Key 11 spans left 240 to right 264 and rows 80 to 104, inside kHotkeyRect's 20 to 540 and 60 to
// 200.
Rect KeyRect(int key) {
  const int left = 20 + 20 * key;
  return Rect{80, left, 80 + kKeySize, left + kKeySize};
}

std::string DeedsLayout() {
  qvfmt::LayoutText t;
  // Each Control starts a control and each following Image or Color is added to it in order, so a
  // button's looks are listed as its consecutive frames.
  t.Control("Noname", Rect{0, 0, kPageHeight, kPageWidth}).Image(kDeedsImage, 0);
  t.Control("Portrait", kPortraitRect).Image(kDeedsImage, 1);
  t.Control("PortraitPic", kPortraitRect);
  t.Control("QorvinImage", Rect{0, 0, 16, 16}).Image(kDeedIcons, 0);
  t.Control("QorvinList", kListRect);
  t.Control("ProfileText", kProfileRect).Color(ink::kBlack).Color(ink::kHighlight);
  t.Control("Change", kChangeRect).Image(kDeedsImage, 2).Image(kDeedsImage, 3).Image(kDeedsImage, 4);
  return t.Text();
}

std::string OlderDeedsLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kOlderSheet).Image(kOlderDeedsImage, 0);
  t.Control("Title", kOlderTitle).Color(ink::kBlack).Color(ink::kFace);
  t.Control("QorvinImage", Rect{0, 0, 16, 16}).Image(kDeedIcons, 0);
  t.Control("QorvinList", kOlderList);
  t.Control("Close", kOlderClose).Image(kOlderDeedsImage, 1).Image(kOlderDeedsImage, 2).Image(kOlderDeedsImage, 3);
  return t.Text();
}

std::string KeyboardLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kPageHeight, kPageWidth}).Image(kKeyImage, 0);
  t.Control("CONTENT", kKeyContent);
  t.Control("HOTKEY", kHotkeyRect).Image(kKeyImage, 1);
  // KEY00 to KEY11 take frames 2 to 13, the lit looks.
  for (int k = 0; k < 12; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "KEY%02d", k);
    t.Control(name, KeyRect(k)).Image(kKeyImage, 2 + k);
  }
  t.Control("DESC", Rect{240, 130, 280, 430});
  // Image without a new Control is added to the last control, so DESC carries frames 14 to 25, key
  // k's description at 14 + k.
  for (int k = 0; k < 12; ++k) t.Image(kKeyImage, 14 + k);
  return t.Text();
}

std::string GuideLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kPageHeight, kPageWidth}).Image(kGuideImage, 0);
  t.Control("GUI", kGuiRect).Image(kGuideImage, 1);
  t.Control("DESC", kGuideDescRect);
  t.Control("DESC_TITLE", Rect{40, 330, 52, 560});
  t.Control("DESC_CONTENT", Rect{60, 330, 160, 560});
  return t.Text();
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  // Every entry lives in "advg.dat"; any other archive gets no entries.
  if (archive != "advg.dat") return {};
  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  return {{"lqorvin2.txt", bytes(DeedsLayout())},
          {"lqorvins.txt", bytes(OlderDeedsLayout())},
          {kOlderDeedsImage, OlderDeedsPictures()},
          {"lkey.txt", bytes(KeyboardLayout())},
          {"llgui.txt", bytes(GuideLayout())},
          {kDeedsImage, DeedsPictures()},
          {kDeedIcons, DeedIcons()},
          {kKeyImage, KeyPictures()},
          {kGuideImage, GuidePictures()},
          {kGuideAreaImage, InfoEpf({InfoBox(40, 24, ink::kGold, "")})},
          {kHelpTabImage, InfoEpf({InfoBox(kHelpTabWidth, kHelpTabHeight, ink::kBlue, "Keyboard"),
                                   InfoBox(kHelpTabWidth, kHelpTabHeight, ink::kBlue, "Interface")})}};
}

// Wire form: a count byte, then per deed an icon byte, a colour byte, and the key and the line,
// each after a one-byte length. The first deed is 0, 116, 10, "first-step", 35, "Left the village
// for the first time".
std::vector<uint8_t> DeedsList() {
  struct Deed {
    uint8_t icon, colour;
    std::string key, line;
  };
  // The lines stand on the page's light face: dark blue, green and red.
  constexpr uint8_t kDarkBlue = 116, kDarkGreen = 72, kDarkRed = 44;
  const Deed deeds[] = {{0, kDarkBlue, "first-step", "Left the village for the first time"},
                        {3, kDarkGreen, "smith", "Helped the smith at his anvil"},
                        {6, kDarkRed, "wolves", "Drove the wolves from the mill"}};
  std::vector<uint8_t> out = {static_cast<uint8_t>(std::size(deeds))};
  for (const Deed& d : deeds) {
    out.push_back(d.icon);
    out.push_back(d.colour);
    out.push_back(static_cast<uint8_t>(d.key.size()));
    out.insert(out.end(), d.key.begin(), d.key.end());
    out.push_back(static_cast<uint8_t>(d.line.size()));
    out.insert(out.end(), d.line.begin(), d.line.end());
  }
  return out;
}

std::vector<uint8_t> PortraitBlock(bool withPortrait, const std::string& profile) {
  const std::vector<uint8_t> packet =
      portrait::BuildPacket(withPortrait ? gui_sample::PlayerPortrait() : std::vector<uint8_t>{}, profile);
  // Dropping the first byte of BuildPacket's output makes the block begin at its rest-length
  // field; without a portrait an empty picture is passed.
  return std::vector<uint8_t>(packet.begin() + 1, packet.end());
}

// Each area's rows lie between N_start and N_end; xywh gives x, y, width, height, several desc
// rows add lines in order, and 2_image names the picture Entries stores as "llguipic.epf".
std::vector<qvfmt::MetaRowContents> GuideTable() {
  return {{"1_start", {}},
          {"1_name", {"Orbs"}},
          {"1_xywh", {"220", "0", "60", "140"}},
          {"1_desc", {"Life on the left,"}},
          {"1_desc", {"mana on the right."}},
          {"1_end", {}},
          {"2_start", {}},
          {"2_name", {"Messages"}},
          {"2_xywh", {"0", "140", "280", "40"}},
          {"2_desc", {"What the world tells you."}},
          {"2_image", {kGuideAreaImage}},
          {"2_end", {}}};
}

}  // namespace info_deeds_sample
