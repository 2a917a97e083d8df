#include "support/formats/GuiSampleData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "support/formats/CaptionWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/LayoutWriter.h"
#include "support/formats/PacketWriter.h"
#include "support/formats/PcxWriter.h"
#include "support/formats/SanctionSampleData.h"
#include "support/formats/UsersSampleData.h"

namespace gui_sample {
namespace {
using qvfmt::EpfFrame;
namespace ink = qvfmt::ink;

// Palette indices of the sample palette: a light and a dark grey.
constexpr uint8_t kLight = 30;
constexpr uint8_t kDark = 2;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::vector<uint8_t> Build(const std::vector<EpfFrame>& frames) {
  uint16_t w = 0, h = 0;
  for (const EpfFrame& f : frames) {
    w = std::max<uint16_t>(w, static_cast<uint16_t>(f.right - f.left));
    h = std::max<uint16_t>(h, static_cast<uint16_t>(f.bottom - f.top));
  }
  return qvfmt::BuildEpf(frames, w, h);
}

// A raised and a pressed captioned button of the given size.
void AddButtonPair(std::vector<EpfFrame>& frames, int w, int h, const std::string& caption) {
  for (int look = 0; look < 2; ++look) {
    EpfFrame f = qvfmt::BlankFrame(w, h);
    qvfmt::DrawCaption(f, caption, look);
    frames.push_back(std::move(f));
  }
}

// Pointer shape 0 is the arrow, 1 the arrow over something that can be
// chosen (a person, a menu row), 2 the busy hourglass of locked input.
EpfFrame Cursor(int kind) {
  EpfFrame f;
  f.bottom = 32;
  f.right = 32;
  f.pixels.assign(32 * 32, 0);
  auto at = [&f](int row, int col) -> uint8_t& { return f.pixels[static_cast<size_t>(row) * 32 + col]; };
  for (int row = 7; row < 27; ++row)
    for (int col = 12; col < 32; ++col) {
      const int dy = row - 7, dx = col - 12;
      if (kind < 2) {
        // An arrow whose tip is the hot spot, outlined; gold over a choice.
        if (dx > dy || dx > 12) continue;
        at(row, col) = (dx == 0 || dx == dy || dy == 19) ? kDark : kind == 0 ? kLight : ink::kGold;
      } else {
        // An hourglass.
        const int half = dy < 10 ? 9 - dy : dy - 10;
        if (dx < 9 - half || dx > 9 + half || dx > 18) continue;
        at(row, col) = (dy == 0 || dy == 19) ? kDark : kLight;
      }
    }
  return f;
}

// A filled disc with a darker rim and a highlight towards the top left.
void Disc(EpfFrame& f, int cy, int cx, int radius, uint8_t base) {
  for (int r = cy - radius; r <= cy + radius; ++r)
    for (int c = cx - radius; c <= cx + radius; ++c) {
      const int dy = r - cy, dx = c - cx;
      const int d2 = dy * dy + dx * dx;
      if (d2 > radius * radius) continue;
      uint8_t v = base;
      if (d2 > (radius - 2) * (radius - 2)) v = static_cast<uint8_t>(base - 12);
      else if ((dy + radius / 3) * (dy + radius / 3) + (dx + radius / 3) * (dx + radius / 3) < radius * radius / 9)
        v = static_cast<uint8_t>(base + 3);
      qvfmt::PutPixel(f, r, c, v);
    }
}

// A filled triangle pointing up (0), down (1), left (2) or right (3).
void Arrow(EpfFrame& f, int cy, int cx, int dir, uint8_t index) {
  for (int i = 0; i < 4; ++i)
    for (int j = -i; j <= i; ++j) {
      const int along = i - 2;
      switch (dir) {
        case 0: qvfmt::PutPixel(f, cy + along, cx + j, index); break;
        case 1: qvfmt::PutPixel(f, cy - along, cx + j, index); break;
        case 2: qvfmt::PutPixel(f, cy + j, cx + along, index); break;
        default: qvfmt::PutPixel(f, cy + j, cx - along, index); break;
      }
    }
}

// Screen geometry of the game screen (top, left, bottom, right): the bar's
// picture covers the whole screen, its frame around the map and the strip
// below it.
constexpr Rect kBottomBar{0, 0, 480, 640};
constexpr Rect kMapArea{2, 2, 310, 618};
constexpr Rect kSidePanel = kPageArea;
constexpr Rect kInventory = kPageArea;
constexpr Rect kChat = kPageArea;
// The expanded inventory: five rows of cells over the same bottom.
constexpr int kExpandedHeight = 170;
// The text rectangles of the bar (each drawn on its bottom line) and the
// wells around them, two pixels larger on every side.
constexpr Rect kHpText{360, 10, 372, 78};
constexpr Rect kMpText{360, 540, 372, 608};
constexpr Rect kUserName{444, 6, 456, 82};
constexpr Rect kServerName{462, 6, 474, 82};
constexpr Rect kPosition{446, 536, 458, 578};
constexpr Rect kCounter{460, 370, 476, 436};
constexpr Rect kIndicator{460, 480, 476, 522};

const char* const kStatusNames[17] = {"s_Str", "s_Int", "s_Wis",  "s_Con", "s_Dex",   "s_HP",
                                      "s_HPMax", "s_MP", "s_MPMax", "s_EXP", "s_AEXP", "s_Gold",
                                      "s_GP",  "s_Lev", "s_nextLev", "s_Ab", "s_nextAb"};
const char* const kStatusLabels[17] = {"STR", "INT", "WIS", "CON", "DEX", "HP",   "HP max", "MP",  "MP max",
                                       "EXP", "AEXP", "Gold", "GP", "Level", "Next", "Ab", "Next Ab"};
// Where each status field stands on the page: column, row.
constexpr int kStatusPlace[17][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3},
                                     {2, 0}, {2, 1}, {1, 4}, {1, 5}, {0, 5}, {2, 2}, {2, 3}, {2, 4}};
const char* const kExtraNames[6] = {"e_attack", "e_defense", "e_magic", "e_AC", "e_DMG", "e_HIT"};
const char* const kExtraLabels[6] = {"Attack", "Defense", "Magic", "AC", "DMG", "HIT"};
// Three columns of fields, rows 16 pixels apart: the label, then the value
// right-aligned in its well; the first column keeps room for the level-up
// buttons.
constexpr int kStatusTop = 8, kStatusStep = 16, kStatusColumn = 147, kStatusValueLeft = 52, kStatusValueWidth = 70;

Rect StatusFieldAt(int column, int row) {
  const int top = kPageArea.top + kStatusTop + kStatusStep * row;
  const int left = kPageArea.left + kStatusColumn * column + kStatusValueLeft;
  return Rect{top, left, top + 12, left + kStatusValueWidth};
}
Rect StatusField(int i) { return StatusFieldAt(kStatusPlace[i][0], kStatusPlace[i][1]); }
Rect ExtraField(int i) { return StatusFieldAt(i / 3, i % 3); }
Rect LevelUpButton(int k) {
  const Rect value = StatusFieldAt(0, k);
  return Rect{value.top, value.right + 5, value.bottom, value.right + 17};
}
Rect Grown(const Rect& r, int by) { return Rect{r.top - by, r.left - by, r.bottom + by, r.right + by}; }

// A field's well one pixel deep, so that text drawn to its rectangle's
// edges keeps a pixel of margin inside a well two pixels larger.
void ThinWell(EpfFrame& f, int top, int left, int bottom, int right, uint8_t face) {
  qvfmt::FillBox(f, top, left, bottom, right, face);
  qvfmt::FillBox(f, top, left, top + 1, right, ink::kShadow);
  qvfmt::FillBox(f, top, left, bottom, left + 1, ink::kShadow);
  qvfmt::FillBox(f, bottom - 1, left, bottom, right, ink::kHighlight);
  qvfmt::FillBox(f, top, right - 1, bottom, right, ink::kHighlight);
}

void SunkenWell(EpfFrame& f, const Rect& screen, const Rect& origin) {
  qvfmt::DrawBevel(f, screen.top - origin.top, screen.left - origin.left, screen.bottom - origin.top,
                   screen.right - origin.left, true, ink::kShadow);
}

}  // namespace

std::vector<uint8_t> MouseShapes() { return qvfmt::BuildEpf({Cursor(0), Cursor(1), Cursor(2)}, 32, 32); }

std::string ScrollLayout() {
  return qvfmt::LayoutText().Control("Noname", Rect{0, 0, kScrollPieceSize, kScrollPieceSize}).Image(kScrollImage, 0).Text();
}

std::string UsersLoadLayout() {
  const Rect bar = kUsersLoadBar;
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kUsersLoadHeight, kUsersLoadWidth}).Image(kUsersLoadImage, 0);
  t.Control("Head", Rect{bar.top, bar.left, bar.bottom, bar.left + kUsersLoadCap})
      .Image(kUsersLoadImage, 1)
      .Color(ink::kGreen);
  t.Control("Body", Rect{bar.top, bar.left + kUsersLoadCap, bar.bottom, bar.right - kUsersLoadCap})
      .Image(kUsersLoadImage, 2);
  t.Control("Tail", Rect{bar.top, bar.right - kUsersLoadCap, bar.bottom, bar.right}).Image(kUsersLoadImage, 3);
  return t.Text();
}

std::string BookLayout() {
  qvfmt::LayoutText t;
  t.Control("TopImage", Rect{0, 0, kBookTopHeight, kBookWidth}).Image(kBookImage, 0);
  t.Control("MidImage", Rect{0, 0, kBookRowHeight, kBookWidth}).Image(kBookImage, 1);
  t.Control("BotImage", Rect{0, 0, kBookBottomHeight, kBookWidth}).Image(kBookImage, 2);
  t.Control("OK", kBookOk).Value(6);
  t.Control("Cancel", kBookCancel).Value(8);
  t.Control("Text", kBookText);
  t.Control("Icon", kBookIcon);
  t.Control("Name", kBookName);
  t.Control("Level", kBookLevel);
  return t.Text();
}

std::string GoldLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kGoldHeight, kGoldWidth}).Image(kGoldImage, 0);
  t.Control("OK", kGoldOk).Value(6);
  t.Control("Cancel", kGoldCancel).Value(8);
  t.Control("Title", kGoldTitle);
  t.Control("Text", kGoldText);
  return t.Text();
}

namespace {
// A control some line steps below another.
Rect DialogLineBelow(const Rect& r, int lines) {
  return Rect{r.top + lines * kDialogLineStep, r.left, r.bottom + lines * kDialogLineStep, r.right};
}
}  // namespace

std::string MacroLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kMacroHeight, kMacroWidth}).Image(kMacroImage, 0);
  t.Control("OK", kMacroOk).Image(kMacroImage, 1).Image(kMacroImage, 2);
  t.Control("Cancel", kMacroCancel).Image(kMacroImage, 3).Image(kMacroImage, 4);
  t.Control("TextTop", kMacroFirstLine).Color(kDialogTextColour).Color(255);
  t.Control("TextBottom", DialogLineBelow(kMacroFirstLine, 1)).Color(kDialogTextColour).Color(255);
  return t.Text();
}

std::string SettingsLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kSettingsHeight, kSettingsWidth}).Image(kSettingsImage, 0);
  t.Control("OK", kSettingsOk).Image(kSettingsImage, 1).Image(kSettingsImage, 2);
  t.Control("TopButton", kSettingsFirstButton);
  t.Control("TopText", kSettingsFirstText).Color(kDialogTextColour).Color(255);
  t.Control("BottomText", DialogLineBelow(kSettingsFirstText, 1)).Color(kDialogTextColour).Color(255);
  return t.Text();
}

std::string FriendLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kFriendHeight, kFriendWidth}).Image(kFriendImage, 0);
  t.Control("OK", kFriendOk).Image(kFriendImage, 1).Image(kFriendImage, 2);
  t.Control("Cancel", kFriendCancel).Image(kFriendImage, 3).Image(kFriendImage, 4);
  t.Control("TextTopLeft", kFriendFirstLeft).Color(20).Color(255);
  t.Control("TextTopRight", kFriendFirstRight).Color(20).Color(255);
  t.Control("TextBottomLeft", DialogLineBelow(kFriendFirstLeft, 1)).Color(20).Color(255);
  return t.Text();
}

std::string GroupViewLayout() {
  qvfmt::LayoutText t;
  const Rect first = kGroupViewFirstName;
  auto moved = [&first](int dv, int dh) { return Rect{first.top + dv, first.left + dh, first.bottom + dv, first.right + dh}; };
  t.Control("Noname", kGroupViewWindow).Image(kGroupViewImage, 0);
  // Standard button 6: "OK".
  t.Control("OK", kGroupViewOk).Value(6);
  t.Control("TextTopLeft", first).Color(kGroupViewMemberPen).Color(kGroupViewLeaderPen);
  t.Control("TextTopMiddle", moved(0, kGroupViewColumnStep));
  t.Control("TextTopRight", moved(0, 2 * kGroupViewColumnStep));
  t.Control("TextBottomLeft", moved(kGroupViewRowStep, 0));
  t.Control("BtnTopLeft", kGroupViewFirstButton)
      .Image(kGroupViewImage, 1)
      .Image(kGroupViewImage, 2)
      .Image(kGroupViewImage, 3);
  return t.Text();
}

std::string FamilyListLayout(int rows) {
  qvfmt::LayoutText t;
  t.Control("Noname", kFamilyWindow).Image(kFamilyImage, 0);
  t.Control("OK", kFamilyOk).Value(6);
  t.Control("Self", kFamilySelf);
  t.Control("Family", kFamilyText);
  for (int r = 0; r < rows; ++r) t.Control(("Text" + std::to_string(r)).c_str(), FamilyRow(r));
  return t.Text();
}

std::string MapProgressLayout() {
  const Rect bar = kMapProgressBar;
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kMapProgressHeight, kMapProgressWidth}).Image(kMapProgressImage, 0);
  t.Control("Head", Rect{bar.top, bar.left, bar.bottom, bar.left + kMapProgressCap})
      .Image(kMapProgressImage, 1)
      .Color(ink::kGold);
  t.Control("Body", Rect{bar.top, bar.left + kMapProgressCap, bar.bottom, bar.right - kMapProgressCap})
      .Image(kMapProgressImage, 2);
  t.Control("Tail", Rect{bar.top, bar.right - kMapProgressCap, bar.bottom, bar.right}).Image(kMapProgressImage, 3);
  return t.Text();
}

std::string QuantityLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 110, 240}).Image("DlgBack.epf", 0);
  t.Control("OK", Rect{78, 40, 98, 100}).Value(6);
  t.Control("Cancel", Rect{78, 140, 98, 200}).Value(9);
  t.Control("Text", Rect{16, 20, 30, 220}).Color(ink::kHighlight).Color(ink::kShadow);
  t.Control("Edit", Rect{40, 60, 58, 180}).Color(ink::kBlack).Color(ink::kHighlight);
  return t.Text();
}

// The places of the stacked NPC dialog, in the file's own coordinates: one
// middle row between the top and the bottom picture.
constexpr Rect kNpcSeller{6, 6, 90, 116};
constexpr int kNpcRowTop = kNpcTopHeight;
constexpr int kNpcBottomTop = kNpcTopHeight + kNpcRowHeight;
constexpr int kNpcButtonLefts[4] = {20, 90, 160, 230};
// The list dialog's places.
constexpr Rect kNpcListContent{100, 10, 292, kNpcListWidth - 10};
constexpr Rect kNpcListDescription{10, 124, 90, kNpcListWidth - 10};
constexpr int kNpcListRowsBottom = kNpcListHeight - 44;

std::string NpcTextLayout() {
  qvfmt::LayoutText t;
  t.Control("TopImage", Rect{0, 0, kNpcTopHeight, kNpcWidth}).Image("npcdlg.epf", 0);
  t.Control("MidImage", Rect{kNpcRowTop, 0, kNpcBottomTop, kNpcWidth}).Image("npcdlg.epf", 1);
  t.Control("BotImage", Rect{kNpcBottomTop, 0, kNpcBottomTop + kNpcBottomHeight, kNpcWidth}).Image("npcdlg.epf", 2);
  t.Control("Description", kNpcDescription).Color(ink::kHighlight).Color(ink::kShadow);
  // A text question's prompt stands left of its input line.
  t.Control("Text", Rect{kNpcRowTop + 4, 100, kNpcRowTop + 20, kNpcAnswer.right});
  t.Control("ExtraStatic", Rect{kNpcRowTop + 4, 20, kNpcRowTop + 20, 96});
  t.Control("TextButton", Rect{kNpcRowTop + kNpcAnswer.top, kNpcAnswer.left, kNpcRowTop + kNpcAnswer.bottom,
                                kNpcAnswer.right});
  t.Control("Seller", kNpcSeller);
  const char* const names[4] = {"Btn1", "Btn2", "Btn3", "Btn4"};
  for (int i = 0; i < 4; ++i)
    t.Control(names[i], Rect{kNpcBottomTop + 12, kNpcButtonLefts[i], kNpcBottomTop + 32, kNpcButtonLefts[i] + 60});
  return t.Text();
}

std::string NpcListLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kNpcListHeight, kNpcListWidth}).Image("npclist.epf", 0);
  t.Control("Description", kNpcListDescription).Color(ink::kHighlight).Color(ink::kShadow);
  t.Control("Seller", kNpcSeller);
  t.Control("Content", kNpcListContent);
  const char* const names[4] = {"Btn1", "Btn2", "Btn3", "Btn4"};
  for (int i = 0; i < 4; ++i)
    t.Control(names[i],
              Rect{kNpcListHeight - 32, kNpcButtonLefts[i] + 10, kNpcListHeight - 12, kNpcButtonLefts[i] + 70});
  // The paged goods take their step from the first two page places.
  t.Control("NO1", kNpcPageButton).Image(kNpcPageImage, 0);
  const Rect second{kNpcPageButton.top, kNpcPageButton.left + kNpcPageStep, kNpcPageButton.bottom,
                    kNpcPageButton.right + kNpcPageStep};
  t.Control("NO2", second).Image(kNpcPageImage, 0);
  return t.Text();
}

std::string MessageLayout() {
  qvfmt::LayoutText t;
  constexpr int kRowTop = kMessageTopHeight, kBottomTop = kMessageTopHeight + kMessageRowHeight;
  t.Control("TopImage", Rect{0, 0, kRowTop, kMessageWidth}).Image("npcdlg.epf", 3);
  t.Control("MidImage", Rect{kRowTop, 0, kBottomTop, kMessageWidth}).Image("npcdlg.epf", 4);
  t.Control("BotImage", Rect{kBottomTop, 0, kBottomTop + kMessageBottomHeight, kMessageWidth}).Image("npcdlg.epf", 5);
  const char* const names[4] = {"Btn1", "Btn2", "Btn3", "Btn4"};
  for (int i = 0; i < 4; ++i)
    t.Control(names[i], Rect{kMessageButtonTop, kMessageButtonLefts[i], kMessageButtonTop + 20,
                             kMessageButtonLefts[i] + 60});
  t.Control("Description", kMessageText).Color(ink::kHighlight).Color(ink::kShadow);
  // The simple buttons are written against the picture's left edge across
  // and its right edge down, as the dialog reads them.
  const char* const simpleNames[3] = {"smBtn1", "smBtn2", "smBtn3"};
  for (int i = 0; i < 3; ++i) {
    const Rect& b = kSimpleMessageButtons[i];
    t.Control(simpleNames[i], Rect{b.top + kSimpleMessage.right, b.left + kSimpleMessage.left,
                                   b.bottom + kSimpleMessage.right, b.right + kSimpleMessage.left});
  }
  t.Control("SimpleMessage", kSimpleMessage).Image("npclist.epf", 0);
  return t.Text();
}

std::string PopupLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kPopupHeight, kPopupWidth}).Image(kPopupImage, 0);
  const char* const names[4] = {"Box0", "Box1", "Box2", "Box3"};
  for (int i = 0; i < 4; ++i)
    t.Control(names[i], Rect{2 + 18 * i, 4, 2 + 18 * i + kPopupBoxHeight, kPopupWidth - 4});
  return t.Text();
}

std::string BackLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kBottomBar).Image("lback01.epf", 0);
  // The right column: the MP orb, the window buttons, the group button,
  // the link quality and the coordinates over the hour clock.
  t.Control("Option", Rect{378, 536, 398, 576}).Image("winbtn.epf", 0).Image("winbtn.epf", 1);
  t.Control("Bulletin", Rect{400, 536, 420, 576}).Image("winbtn.epf", 2).Image("winbtn.epf", 3);
  t.Control("Users", Rect{422, 536, 442, 576}).Image("winbtn.epf", 4).Image("winbtn.epf", 5);
  t.Control("Emoticon", Rect{378, 580, 398, 600})
      .Image("emoticon.epf", 0)
      .Image("emoticon.epf", 1)
      .Image("emoticon.epf", 2);
  t.Control("EmoticonDialog", Rect{228, 452, 308, 616});
  // The options menu stands at the map's top right edge.
  t.Control("OptionRect", Rect{2, 318, 302, 618});
  t.Control("BulletinRect", Rect{60, 60, 380, 580});
  // The user count window's right edge on the map's, below its top.
  t.Control("ShowUserRect", Rect{8, 234, 288, 618});
  // The bottom row: the page buttons, then mail, group view and snapshot.
  t.Control("CMail", Rect{460, 272, 476, 302}).Image("botbtn.epf", 0).Image("botbtn.epf", 1);
  t.Control("CGroup", Rect{460, 304, 476, 334}).Image("botbtn.epf", 2).Image("botbtn.epf", 3);
  t.Control("CGroup0", Rect{460, 304, 476, 334}).Image("botbtn.epf", 4).Image("botbtn.epf", 5);
  t.Control("CShot", Rect{460, 336, 476, 366}).Image("botbtn.epf", 6).Image("botbtn.epf", 7);
  t.Control("POS", kPosition);
  t.Control("Chatting", kChat);
  t.Control("Status", kSidePanel);
  t.Control("Inventory", kInventory);
  t.Control("NewInventoryBackground", kSidePanel).Image("invback.epf", 0);
  t.Control("NewInventoryBackgroundExpanded",
            Rect{kSidePanel.bottom - kExpandedHeight, kSidePanel.left, kSidePanel.bottom, kSidePanel.right})
      .Image("invbackx.epf", 0);
  // The message box starts at kSeparatorInit's top and ends 2 above its
  // bottom; the bar below it is kSeparatorBar high and drags down to
  // kSeparatorLowest.
  t.Control("Separator", Rect{kSeparatorInit.top + kSeparatorBar - 2, kSeparatorInit.left, kSeparatorLowest,
                              kSeparatorInit.right})
      .Image("separ.epf", 0);
  t.Control("SeparatorInit", kSeparatorInit);
  // The orbs head the two columns, their numbers below them.
  t.Control("HP", Rect{316, 24, 356, 64}).Image("orb001.epf", 0).Image("orb001.epf", kOrbLastFrame);
  t.Control("MP", Rect{316, 554, 356, 594}).Image("orb002.epf", 0).Image("orb002.epf", kOrbLastFrame);
  t.Control("HPText", kHpText);
  t.Control("MPText", kMpText);
  t.Control("InventoryTop", Rect{459, 90, 477, 126})
      .Image("panbtn.epf", 0)
      .Image("panbtn.epf", 1)
      .Image("panbtn.epf", 2);
  t.Control("InventoryBottom", Rect{459, 126, 477, 162})
      .Image("panbtn.epf", 3)
      .Image("panbtn.epf", 4)
      .Image("panbtn.epf", 5);
  // The left column: the portrait with the help, town-map and expand
  // buttons beside it, the name plate and the world's name below.
  t.Control("HelpBtn", Rect{378, 60, 398, 80}).Image("barbtn.epf", 0).Image("barbtn.epf", 1);
  t.Control("TownmapBtn", Rect{402, 60, 422, 80}).Image("barbtn.epf", 2).Image("barbtn.epf", 3);
  t.Control("ExpandInventory", Rect{426, 60, 438, 80}).Image("barbtn.epf", 6).Image("barbtn.epf", 7);
  t.Control("GroupBtn", Rect{434, 600, 450, 636}).Image("barbtn.epf", 4).Image("barbtn.epf", 5);
  t.Control("UserName", kUserName);
  t.Control("ServerName", kServerName);
  t.Control("Portrait", Rect{378, 4, 438, 56}).Image("portrait.epf", 0);
  t.Control("PortraitPic", Rect{380, 6, 436, 54});
  t.Control("Ping", kPingRect).Image("ping.epf", 0);
  return t.Text();
}

std::string OptionsLayout() {
  const Rect t = kOptionsTick;
  const Rect sound{t.top, t.left, t.bottom, t.left + kOptionsTravel};
  const Rect music{sound.top + kOptionsMusicDrop, sound.left, sound.bottom + kOptionsMusicDrop, sound.right};
  qvfmt::LayoutText l;
  l.Control("Noname", Rect{0, 0, kOptionsHeight, kOptionsWidth}).Image(kOptionsImage, 0);
  const char* const names[5] = {"CLOSE", "Friends", "Macro", "Setting", "ExitGame"};
  for (int i = 0; i < 5; ++i)
    l.Control(names[i], kOptionsButtons[i]).Image(kOptionsImage, 1 + 2 * i).Image(kOptionsImage, 2 + 2 * i);
  l.Control("SoundRect", sound);
  l.Control("MusicRect", music);
  l.Control("Tick", t).Image(kOptionsImage, 11);
  return l.Text();
}

std::string StatusLayout() {
  qvfmt::LayoutText t;
  t.Control("Status", kSidePanel).Image("status.epf", 0);
  t.Control("ExtraStatus", kSidePanel).Image("status.epf", 1);
  for (int i = 0; i < 17; ++i) t.Control(kStatusNames[i], StatusField(i));
  for (int i = 0; i < 6; ++i) t.Control(kExtraNames[i], ExtraField(i));
  t.Control("LevelUp", LevelUpButton(0)).Image("lvlup.epf", 0).Image("lvlup.epf", 1).Image("lvlup.epf", 2);
  t.Control("LevelUpBottom", LevelUpButton(1));
  return t.Text();
}

std::vector<uint8_t> DialogFrame() {
  // A 48 x 48 frame cut into corners and edges: top-left, top, top-right,
  // left, right, bottom-left, bottom, bottom-right.
  EpfFrame whole = qvfmt::BlankFrame(48, 48);
  qvfmt::DrawBevel(whole, 0, 0, 48, 48, false, ink::kFace);
  qvfmt::FillBox(whole, 2, 2, 46, 46, ink::kGold);
  qvfmt::FillBox(whole, 3, 3, 45, 45, ink::kFace);
  qvfmt::DrawBevel(whole, 5, 5, 43, 43, true, 0);
  qvfmt::FillBox(whole, 7, 7, 41, 41, 0);
  static const int kCells[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
  std::vector<EpfFrame> pieces;
  for (const auto& cell : kCells) {
    EpfFrame p = qvfmt::BlankFrame(16, 16);
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        p.pixels[static_cast<size_t>(r) * 16 + c] = whole.pixels[static_cast<size_t>(cell[0] * 16 + r) * 48 + cell[1] * 16 + c];
    pieces.push_back(std::move(p));
  }
  return qvfmt::BuildEpf(pieces, 16, 16);
}

std::vector<uint8_t> DialogBackground() {
  // A woven tile of two near-blacks: the dialogs write their labels on it
  // in the light text colours (20, 18, 26, 30, 255) and gold.
  EpfFrame f = qvfmt::BlankFrame(64, 64);
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c) qvfmt::PutPixel(f, r, c, ((r / 4 + c / 4) % 2) ? kDialogWeaveLight : kDialogWeaveDark);
  return Build({f});
}

std::vector<uint8_t> PopupBackground() {
  // The dialogs' weave, as large as the menu, framed by a thin edge.
  EpfFrame f = qvfmt::BlankFrame(kPopupWidth, kPopupHeight);
  for (int r = 0; r < kPopupHeight; ++r)
    for (int c = 0; c < kPopupWidth; ++c)
      qvfmt::PutPixel(f, r, c, ((r / 4 + c / 4) % 2) ? kDialogWeaveLight : kDialogWeaveDark);
  qvfmt::FillBox(f, 0, 0, 1, kPopupWidth, ink::kDark);
  qvfmt::FillBox(f, 0, 0, kPopupHeight, 1, ink::kDark);
  qvfmt::FillBox(f, kPopupHeight - 1, 0, kPopupHeight, kPopupWidth, ink::kBlack);
  qvfmt::FillBox(f, 0, kPopupWidth - 1, kPopupHeight, kPopupWidth, ink::kBlack);
  return Build({f});
}

std::vector<uint8_t> ScrollBarPieces() {
  // In the bar's numbering: left pressed, left, right pressed, right, up
  // pressed, up, down pressed, down, thumb, track.
  const int n = kScrollPieceSize;
  std::vector<EpfFrame> frames;
  auto arrowButton = [&](int dir, bool pressed) {
    EpfFrame f = qvfmt::BlankFrame(n, n);
    qvfmt::DrawBevel(f, 0, 0, n, n, pressed, ink::kFace);
    Arrow(f, n / 2 + (pressed ? 1 : 0), n / 2 + (pressed ? 0 : -1), dir, ink::kBlack);
    frames.push_back(std::move(f));
  };
  for (int dir : {2, 3, 0, 1}) {
    arrowButton(dir, true);
    arrowButton(dir, false);
  }
  EpfFrame thumb = qvfmt::BlankFrame(n, n);
  qvfmt::DrawBevel(thumb, 0, 0, n, n, false, ink::kLight);
  for (int r = 4; r < n - 4; r += 2) qvfmt::FillBox(thumb, r, 4, r + 1, n - 4, ink::kDark);
  frames.push_back(std::move(thumb));
  EpfFrame track = qvfmt::BlankFrame(n, n);
  qvfmt::FillBox(track, 0, 0, n, n, ink::kShadow);
  for (int r = 0; r < n; ++r) qvfmt::PutPixel(track, r, 0, ink::kBlack);
  frames.push_back(std::move(track));
  return Build(frames);
}

std::vector<uint8_t> StandardButtons() {
  // Standard button n (1..14) has frames 3(n-1) .. 3(n-1)+2. The dialogs
  // close on frame 3 and the NPC menus go back to their speaker on frame 24
  // (which the quantity and terms layouts use to back out too). Frame 9 is
  // the step back (a message's previous page, the face menu's lower value)
  // and frame 30 the step on (the next page, a text answer's sending, the
  // face menu's higher value): arrows, which read right in all of them.
  static const char* const kCaptions[14] = {"Close", "Close", "Next",  "<",   "Down", "OK",   "Yes",
                                            "No",    "Back",  "Apply", ">", "Save", "Help", "Quit"};
  std::vector<EpfFrame> frames;
  for (const char* caption : kCaptions)
    for (int look = 0; look < 3; ++look) {
      EpfFrame f = qvfmt::BlankFrame(kButtonWidth, kButtonHeight);
      qvfmt::DrawCaption(f, caption, look);
      frames.push_back(std::move(f));
    }
  return Build(frames);
}

std::vector<uint8_t> BottomBar() {
  // A raised frame around the map and the strip below it; the map's own
  // area stays see-through, the bar never draws there.
  const int w = kBottomBar.Width(), h = kBottomBar.Height();
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kFace);
  qvfmt::FillBox(f, kMapArea.top - 1, kMapArea.left - 1, kMapArea.bottom + 1, kMapArea.right + 1, ink::kBlack);
  qvfmt::FillBox(f, kMapArea.top, kMapArea.left, kMapArea.bottom, kMapArea.right, 0);
  qvfmt::FillBox(f, kMapArea.bottom + 2, 2, kMapArea.bottom + 3, w - 2, ink::kGold);
  // The columns' dividers beside the page area.
  qvfmt::FillBox(f, kMapArea.bottom + 4, kPageArea.left - 2, h - 2, kPageArea.left - 1, ink::kShadow);
  qvfmt::FillBox(f, kMapArea.bottom + 4, kPageArea.right + 1, h - 2, kPageArea.right + 2, ink::kShadow);
  // The message box's and the pages' ground, and the chat lines' dark well.
  qvfmt::FillBox(f, kSeparatorInit.top, kSeparatorInit.left, kPageArea.bottom, kSeparatorInit.right, ink::kBlack);
  SunkenWell(f, kChatLineWell, kBottomBar);
  qvfmt::FillBox(f, kChatLineWell.top + 1, kChatLineWell.left + 1, kChatLineWell.bottom - 1, kChatLineWell.right - 1,
                 ink::kBlack);
  for (const Rect& r : {kHpText, kMpText, kUserName, kServerName, kPosition, kCounter, kIndicator}) {
    const Rect well = Grown(r, 2);
    ThinWell(f, well.top, well.left, well.bottom, well.right, ink::kBlack);
  }
  return qvfmt::BuildEpf({f}, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
}

std::vector<uint8_t> WindowButtons() {
  std::vector<EpfFrame> frames;
  for (const char* caption : {"Opt", "Board", "Users"}) AddButtonPair(frames, 40, 20, caption);
  return Build(frames);
}

// Face i (normal or pressed) as a 20 x 20 button with its top-left corner
// at (top, left).
void EmoticonFace(EpfFrame& f, int top, int left, int i, int pressed) {
  qvfmt::DrawBevel(f, top, left, top + 20, left + 20, pressed != 0, ink::kFace);
  Disc(f, top + 10 + pressed, left + 10 + pressed, 7, ink::kGold);
  qvfmt::PutPixel(f, top + 8 + pressed, left + 7 + pressed, ink::kBlack);
  qvfmt::PutPixel(f, top + 8 + pressed, left + 12 + pressed, ink::kBlack);
  // The mouth changes from face to face: a smile, a line, a frown.
  for (int c = 7; c <= 13; ++c) {
    const int bend = (i % 3 == 0) ? ((c == 7 || c == 13) ? -1 : 0) : (i % 3 == 2) ? ((c == 7 || c == 13) ? 1 : 0) : 0;
    qvfmt::PutPixel(f, top + 13 + pressed + bend, left + c + pressed, ink::kBlack);
  }
}

std::vector<uint8_t> Emoticons() {
  // Eight faces, each normal then pressed: frames 2i and 2i + 1.
  std::vector<EpfFrame> frames;
  for (int i = 0; i < 8; ++i)
    for (int pressed = 0; pressed < 2; ++pressed) {
      EpfFrame f = qvfmt::BlankFrame(20, 20);
      EmoticonFace(f, 0, 0, i, pressed);
      frames.push_back(std::move(f));
    }
  return Build(frames);
}

std::string EmoticonLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, kEmoticonWindow.Height(), kEmoticonWindow.Width()}).Image(kEmoticonBackImage, 0);
  // The faces of the window: normal, hovered and current looks of
  // "emoticon.epf"; the next face is two frames on.
  t.Control("Emot0", kEmoticonFirst).Image("emoticon.epf", 0).Image("emoticon.epf", 1).Image("emoticon.epf", 1);
  t.Control("Emot1", Rect{kEmoticonFirst.top, kEmoticonFirst.left + kEmoticonStep, kEmoticonFirst.bottom,
                          kEmoticonFirst.right + kEmoticonStep})
      .Image("emoticon.epf", 2);
  t.Control("Description", kEmoticonCaption);
  return t.Text();
}

std::vector<uint8_t> EmoticonBackground() {
  const int w = kEmoticonWindow.Width(), h = kEmoticonWindow.Height();
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kFace);
  // The faces show in their normal look where the window leaves them.
  for (int i = 0; i < 8; ++i) EmoticonFace(f, kEmoticonFirst.top, kEmoticonFirst.left + i * kEmoticonStep, i, 0);
  SunkenWell(f, kEmoticonCaption, Rect{});
  return Build({f});
}

std::vector<uint8_t> ParcelIcons() {
  const int w = kParcelIconWidth, h = kParcelIconHeight;
  // The letter: a white envelope, its flap folded down to the middle.
  EpfFrame letter = qvfmt::BlankFrame(w, h);
  qvfmt::FillBox(letter, 1, 1, h - 1, w - 1, ink::kHighlight);
  for (int c = 1; c < w - 1; ++c) {
    qvfmt::PutPixel(letter, 1, c, ink::kShadow);
    qvfmt::PutPixel(letter, h - 2, c, ink::kShadow);
    const int fold = 1 + std::min(c - 1, w - 2 - c) / 2;
    qvfmt::PutPixel(letter, fold, c, ink::kBlue);
  }
  for (int r = 1; r < h - 1; ++r) {
    qvfmt::PutPixel(letter, r, 1, ink::kShadow);
    qvfmt::PutPixel(letter, r, w - 2, ink::kShadow);
  }
  // The parcel: a golden box tied with a red string both ways.
  EpfFrame parcel = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(parcel, 1, 2, h - 1, w - 2, false, ink::kGold);
  qvfmt::FillBox(parcel, 1, w / 2 - 1, h - 1, w / 2 + 1, ink::kRed);
  qvfmt::FillBox(parcel, h / 2 - 1, 2, h / 2 + 1, w - 2, ink::kRed);
  return Build({letter, parcel});
}

std::vector<std::vector<uint8_t>> ContainerPackets() {
  constexpr uint8_t kContainer = 3;
  return {
      PacketWriter(0x2A).U8(kContainer).U8(kContainerSlots).U16(0).U8(0).Bytes(),
      PacketWriter(0x2A).U8(kContainer).U8(1).U16(0x8003).Str8("Short sword").Bytes(),
      PacketWriter(0x2A).U8(kContainer).U8(2).U16(0x8005).Str8("Red potion").Bytes(),
      PacketWriter(0x2A).U8(kContainer).U8(5).U16(0x8008).Str8("Silver ring").Bytes(),
  };
}

std::vector<uint8_t> ParcelStatusPacket() {
  // Part 0x04 is 13 bytes; its sixth carries the parcel (low) and mail
  // (high) nibbles.
  PacketWriter status(0x08);
  status.U8(0x05);
  for (int i = 0; i < 13; ++i) status.U8(i == 5 ? 0x11 : 0);
  return status.Bytes();
}

std::vector<uint8_t> BottomButtons() {
  std::vector<EpfFrame> frames;
  // The group button says whether the player answers group requests.
  for (const char* caption : {"Mail", "Grp", "Solo", "Shot"}) AddButtonPair(frames, 30, 16, caption);
  return Build(frames);
}

std::vector<uint8_t> BarButtons() {
  std::vector<EpfFrame> frames;
  AddButtonPair(frames, 20, 20, "?");
  AddButtonPair(frames, 20, 20, "M");
  AddButtonPair(frames, 36, 16, "Group");
  AddButtonPair(frames, 20, 12, "^");
  return Build(frames);
}

std::vector<uint8_t> InventoryBackground(bool expanded) {
  const int w = kSidePanel.Width();
  const int h = expanded ? kExpandedHeight : kSidePanel.Height();
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kFace);
  // The item slots: sunken 32 x 32 cells where the page places its items,
  // 12 to a row, 33 pixels from row to row.
  for (int r = 3; r + 32 <= h; r += 33)
    for (int c = 5; c + 32 <= w && c < 5 + 36 * 12; c += 36)
      qvfmt::DrawBevel(f, r, c, r + 32, c + 32, true, ink::kShadow);
  return Build({f});
}

std::vector<uint8_t> Separator() {
  const int w = kSeparatorInit.Width();
  EpfFrame f = qvfmt::BlankFrame(w, kSeparatorBar);
  qvfmt::DrawBevel(f, 0, 0, kSeparatorBar, w, false, ink::kFace);
  // A grip in the middle: the bar can be dragged.
  const int mid = w / 2;
  for (int c = mid - 12; c <= mid + 12; c += 4) qvfmt::FillBox(f, 2, c, kSeparatorBar - 2, c + 2, ink::kDark);
  return Build({f});
}

std::vector<uint8_t> Orb(bool mana) {
  // Frame 0 the full orb, frame kOrbLastFrame the empty glass: the liquid
  // sinks one step a frame.
  std::vector<EpfFrame> frames;
  for (int k = 0; k <= kOrbLastFrame; ++k) {
    EpfFrame f = qvfmt::BlankFrame(40, 40);
    Disc(f, 20, 20, 19, ink::kDark + 4);
    EpfFrame full = qvfmt::BlankFrame(40, 40);
    Disc(full, 20, 20, 19, mana ? ink::kBlue : ink::kRed);
    const int surface = 1 + (38 * k) / kOrbLastFrame;
    for (int r = surface; r < 40; ++r)
      for (int c = 0; c < 40; ++c) {
        const uint8_t v = full.pixels[static_cast<size_t>(r) * 40 + c];
        if (v) f.pixels[static_cast<size_t>(r) * 40 + c] = v;
      }
    frames.push_back(std::move(f));
  }
  return Build(frames);
}

std::vector<uint8_t> HourClock() {
  // Frame k shows the hours k + 3 and k + 15: a sun arc over the day's
  // half and the hour as text.
  std::vector<EpfFrame> frames;
  for (int k = 0; k < 12; ++k) {
    EpfFrame f = qvfmt::BlankFrame(50, 16);
    qvfmt::DrawBevel(f, 0, 0, 16, 50, true, ink::kShadow);
    const int hour = (k + 3) % 12;
    qvfmt::FillBox(f, 13, 2, 14, 2 + (46 * hour) / 11, ink::kGold);
    char text[8];
    std::snprintf(text, sizeof text, "%02d", hour);
    qvfmt::DrawText(f, 1, 18, text, ink::kHighlight);
    frames.push_back(std::move(f));
  }
  return Build(frames);
}

std::vector<uint8_t> WaitClock() {
  // The hand's unit step per frame: up, up-right, right, ... clockwise.
  static constexpr int kHandRow[kWaitClockFrames] = {-1, -1, 0, 1, 1, 1, 0, -1};
  static constexpr int kHandCol[kWaitClockFrames] = {0, 1, 1, 1, 0, -1, -1, -1};
  constexpr int c = kWaitClockSize / 2;
  std::vector<EpfFrame> frames;
  for (int k = 0; k < kWaitClockFrames; ++k) {
    EpfFrame f = qvfmt::BlankFrame(kWaitClockSize, kWaitClockSize);
    // A round white face with a gold rim, the twelve o'clock mark in red.
    for (int r = 0; r < kWaitClockSize; ++r)
      for (int col = 0; col < kWaitClockSize; ++col) {
        const int d2 = (r - c) * (r - c) + (col - c) * (col - c);
        if (d2 <= 15 * 15) qvfmt::PutPixel(f, r, col, d2 >= 13 * 13 ? ink::kGold : ink::kHighlight);
      }
    qvfmt::FillBox(f, 3, c - 1, 6, c + 1, ink::kRed);
    // The hand: two pixels wide, from the centre.
    const int length = kHandRow[k] != 0 && kHandCol[k] != 0 ? 7 : 10;
    for (int step = 0; step <= length; ++step) {
      const int r = c + kHandRow[k] * step, col = c + kHandCol[k] * step;
      qvfmt::FillBox(f, r - 1, col - 1, r + 1, col + 1, ink::kBlack);
    }
    qvfmt::FillBox(f, c - 2, c - 2, c + 2, c + 2, ink::kBlue);
    frames.push_back(std::move(f));
  }
  return Build(frames);
}

std::vector<uint8_t> PanelButtons() {
  // The side panel's five page buttons (items, skills, spells, chat,
  // status), each normal, pressed and pointed at: frames 3i .. 3i + 2; the
  // tooltip names the key.
  std::vector<EpfFrame> frames;
  static const char* const kWords[5] = {"Item", "Skil", "Spel", "Chat", "Stat"};
  for (int i = 0; i < 5; ++i)
    for (int look = 0; look < 3; ++look) {
      EpfFrame f = qvfmt::BlankFrame(36, 18);
      const bool pressed = look == 1;
      qvfmt::DrawBevel(f, 0, 0, 18, 36, pressed, look == 2 ? ink::kLight : pressed ? ink::kDark + 4 : ink::kFace);
      const uint8_t colour = look == 2 ? ink::kBlue : ink::kBlack;
      qvfmt::DrawCentredText(f, 3, 0, 15, 36, kWords[i], colour, pressed);
      frames.push_back(std::move(f));
    }
  return Build(frames);
}

std::vector<uint8_t> Ping() {
  // Icon n lights n of three signal bars in a sunken well: none over a red
  // floor for the slowest answers, then red, gold and green.
  const uint8_t kLit[4] = {ink::kRed, ink::kRed, ink::kGold, ink::kGreen};
  std::vector<EpfFrame> frames;
  for (int bars = 0; bars <= 3; ++bars) {
    EpfFrame f = qvfmt::BlankFrame(kPingSize, kPingSize);
    qvfmt::DrawBevel(f, 0, 0, kPingSize, kPingSize, true, ink::kDark);
    for (int b = 0; b < 3; ++b) {
      const Rect r = PingBar(b);
      qvfmt::FillBox(f, r.top, r.left, r.bottom, r.right, b < bars ? kLit[bars] : ink::kShadow);
    }
    if (bars == 0) qvfmt::FillBox(f, 28, 6, 29, 28, ink::kRed);
    frames.push_back(std::move(f));
  }
  return Build(frames);
}

std::vector<uint8_t> Portrait() {
  // The cover over the 48 x 56 picture, with a two-pixel rim around it.
  constexpr int w = 52, h = 60;
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, true, ink::kShadow);
  Disc(f, 20, w / 2, 9, ink::kLight);
  for (int r = 32; r < h - 3; ++r)
    for (int c = w / 2 - (r - 24); c <= w / 2 + (r - 24); ++c)
      if (c > 3 && c < w - 4) qvfmt::PutPixel(f, r, c, ink::kLight - 4);
  return Build({f});
}

std::vector<uint8_t> PlayerPortrait() {
  // A face of 48 x 56 pixels, packed in the picture form the portrait
  // upload takes: a 12-byte head whose u32 at 8 is 2,800, 2,800 pixel bytes
  // (48 a row), one frame rectangle {0, 0, 56, 48} and its pixel range.
  EpfFrame f = qvfmt::BlankFrame(48, 56);
  qvfmt::FillBox(f, 0, 0, 56, 48, ink::kBlue - 6);
  Disc(f, 22, 24, 14, ink::kLight);
  qvfmt::FillBox(f, 8, 11, 14, 37, ink::kGold - 4);  // hair
  qvfmt::PutPixel(f, 20, 18, ink::kBlack);
  qvfmt::PutPixel(f, 20, 30, ink::kBlack);
  for (int c = 19; c <= 29; ++c) qvfmt::PutPixel(f, 29 + ((c == 19 || c == 29) ? -1 : 0), c, ink::kRed);
  for (int r = 38; r < 56; ++r)
    for (int c = 24 - (r - 30); c <= 24 + (r - 30); ++c)
      if (c >= 0 && c < 48) qvfmt::PutPixel(f, r, c, ink::kGreen);
  std::vector<uint8_t> out(2844, 0);
  auto le = [&out](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  le(0, 1, 2);
  le(2, 48, 2);
  le(4, 56, 2);
  le(8, 2800, 4);
  for (size_t i = 0; i < f.pixels.size() && i < 2800; ++i) out[12 + i] = f.pixels[i];
  le(2812, 0, 2);
  le(2814, 0, 2);
  le(2816, 56, 2);
  le(2818, 48, 2);
  le(2820, 0, 4);
  le(2824, 48 * 56, 4);
  return out;
}

std::string PlayerProfile() { return "A traveller from the northern hills.\r\nLikes maps and quiet roads.\r\n"; }

std::vector<uint8_t> StatusPanel() {
  // The panel with its seventeen labels and wells, then the extra page.
  // Each value is drawn right-aligned on its field's bottom line: the well
  // is two pixels larger all round.
  const int w = kSidePanel.Width(), h = kSidePanel.Height();
  auto page = [&](int count, Rect (*field)(int), const char* const* labels) {
    EpfFrame f = qvfmt::BlankFrame(w, h);
    qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kFace);
    for (int i = 0; i < count; ++i) {
      const Rect r = field(i);
      qvfmt::DrawText(f, r.top - kSidePanel.top, r.left - kSidePanel.left - kStatusValueLeft + 4, labels[i],
                      ink::kBlack);
      const Rect well = Grown(r, 2);
      ThinWell(f, well.top - kSidePanel.top, well.left - kSidePanel.left, well.bottom - kSidePanel.top,
               well.right - kSidePanel.left, ink::kBlack);
    }
    return f;
  };
  return Build({page(17, StatusField, kStatusLabels), page(6, ExtraField, kExtraLabels)});
}

std::vector<uint8_t> WideButton(int width) {
  // A dark well under the light caption the button writes over it, as high
  // as the answer's place in the NPC dialog's rows; a gold rule just inside
  // its upper edge, a row clear of the caption's top.
  const int height = kNpcAnswer.Height();
  EpfFrame f = qvfmt::BlankFrame(width, height);
  qvfmt::DrawBevel(f, 0, 0, height, width, true, ink::kShadow);
  qvfmt::FillBox(f, 2, 3, 3, width - 3, ink::kGold);
  return Build({f});
}

std::vector<uint8_t> NoBackground() {
  // The information windows draw their own pages: a plain dark tile.
  EpfFrame f = qvfmt::BlankFrame(16, 16);
  qvfmt::FillBox(f, 0, 0, 16, 16, ink::kShadow);
  return Build({f});
}

std::vector<uint8_t> WoodBackground() {
  // The message window's plain style: planks of gold grain on the face.
  EpfFrame f = qvfmt::BlankFrame(64, 64);
  for (int r = 0; r < 64; ++r)
    for (int c = 0; c < 64; ++c)
      qvfmt::PutPixel(f, r, c, (r % 16 == 15 || (r + c * 3) % 23 == 0) ? ink::kGold : ink::kFace);
  return Build({f});
}

namespace {

// A top, a middle and a bottom piece of a stacked dialog w wide: the top
// holds the portrait's well (when it has one) and the text's well, a margin
// wider than the text's place; each middle continues the side edges around
// a dark groove; the bottom closes the frame under the buttons.
std::vector<EpfFrame> StackedPieces(int w, int topHeight, int rowHeight, int bottomHeight, const Rect& portraitWell,
                                    const Rect& text, const Rect& groove) {
  EpfFrame top = qvfmt::BlankFrame(w, topHeight);
  qvfmt::FillBox(top, 0, 0, topHeight, w, ink::kFace);
  qvfmt::FillBox(top, 0, 0, 2, w, ink::kHighlight);
  qvfmt::FillBox(top, 0, 0, topHeight, 2, ink::kHighlight);
  qvfmt::FillBox(top, 0, w - 2, topHeight, w, ink::kShadow);
  if (!portraitWell.IsEmpty()) SunkenWell(top, portraitWell, Rect{});
  constexpr int kMargin = 4;
  SunkenWell(top, Rect{text.top - kMargin, text.left - kMargin, text.bottom + kMargin, text.right + kMargin}, Rect{});
  EpfFrame row = qvfmt::BlankFrame(w, rowHeight);
  qvfmt::FillBox(row, 0, 0, rowHeight, w, ink::kFace);
  SunkenWell(row, Rect{0, groove.left - 2, rowHeight, groove.right + 2}, Rect{});
  qvfmt::FillBox(row, 0, 0, rowHeight, 2, ink::kHighlight);
  qvfmt::FillBox(row, 0, w - 2, rowHeight, w, ink::kShadow);
  EpfFrame bottom = qvfmt::BlankFrame(w, bottomHeight);
  qvfmt::FillBox(bottom, 0, 0, bottomHeight, w, ink::kFace);
  qvfmt::FillBox(bottom, 0, 0, bottomHeight, 2, ink::kHighlight);
  qvfmt::FillBox(bottom, 0, w - 2, bottomHeight, w, ink::kShadow);
  qvfmt::FillBox(bottom, bottomHeight - 2, 0, bottomHeight, w, ink::kShadow);
  qvfmt::FillBox(bottom, 4, 14, 6, w - 14, ink::kGold);
  return {top, row, bottom};
}

}  // namespace

std::vector<uint8_t> NpcDialogPieces() {
  // Frames 0 to 2: the NPC dialogs', each middle row's groove holding
  // exactly an answer button (or a text question's prompt and input line).
  // Frames 3 to 5: the framed page dialog's, whose middles only lengthen
  // the frame under a long text.
  std::vector<EpfFrame> frames =
      StackedPieces(kNpcWidth, kNpcTopHeight, kNpcRowHeight, kNpcBottomHeight, kNpcSeller, kNpcDescription,
                    Rect{0, kNpcAnswer.left, kNpcRowHeight, kNpcAnswer.right});
  const std::vector<EpfFrame> page =
      StackedPieces(kMessageWidth, kMessageTopHeight, kMessageRowHeight, kMessageBottomHeight, Rect{}, kMessageText,
                    Rect{0, kMessageText.left - 2, kMessageRowHeight, kMessageText.right + 2});
  frames.insert(frames.end(), page.begin(), page.end());
  return Build(frames);
}

std::vector<uint8_t> NewIdButton() {
  // The size of the NPC dialog's button places.
  std::vector<EpfFrame> frames;
  AddButtonPair(frames, 60, 20, "New ID");
  return Build(frames);
}

std::vector<uint8_t> BookPieces() {
  // A dark page between lighter spines, under the book's light text (20);
  // the top holds the sunken icon well and two ruled lines under the name
  // and the level, each middle row a ruled writing line numbered in its
  // margin, the bottom the closing edge.
  const int w = kBookWidth;
  constexpr uint8_t kParchment = kBookPage;
  auto sides = [](EpfFrame& f, int h) {
    qvfmt::FillBox(f, 0, 0, h, 4, ink::kDark);
    qvfmt::FillBox(f, 0, w - 4, h, w, ink::kDark);
  };
  EpfFrame top = qvfmt::BlankFrame(w, kBookTopHeight);
  qvfmt::FillBox(top, 0, 0, kBookTopHeight, w, kParchment);
  qvfmt::FillBox(top, 0, 0, 4, w, ink::kDark);
  sides(top, kBookTopHeight);
  qvfmt::DrawBevel(top, kBookIcon.top - 2, kBookIcon.left - 2, kBookIcon.bottom + 2, kBookIcon.right + 2, true,
                   ink::kFace);
  qvfmt::FillBox(top, kBookName.bottom, kBookName.left, kBookName.bottom + 1, kBookName.right, ink::kShadow);
  qvfmt::FillBox(top, kBookLevel.bottom, kBookLevel.left, kBookLevel.bottom + 1, kBookLevel.right, ink::kShadow);
  qvfmt::FillBox(top, kBookTopHeight - 2, 4, kBookTopHeight, w - 4, ink::kGold);
  EpfFrame row = qvfmt::BlankFrame(w, kBookRowHeight);
  qvfmt::FillBox(row, 0, 0, kBookRowHeight, w, kParchment);
  sides(row, kBookRowHeight);
  qvfmt::FillBox(row, kBookText.bottom, kBookText.left, kBookText.bottom + 1, kBookText.right, ink::kShadow);
  qvfmt::DrawCentredText(row, kBookText.top, 6, kBookText.bottom, kBookText.left - 2, "~", ink::kGold);
  EpfFrame bottom = qvfmt::BlankFrame(w, kBookBottomHeight);
  qvfmt::FillBox(bottom, 0, 0, kBookBottomHeight, w, kParchment);
  sides(bottom, kBookBottomHeight);
  qvfmt::FillBox(bottom, 0, 4, 2, w - 4, ink::kGold);
  qvfmt::FillBox(bottom, kBookBottomHeight - 4, 0, kBookBottomHeight, w, ink::kDark);
  return Build({top, row, bottom});
}

std::vector<uint8_t> GroupViewPictures() {
  // The window: a raised panel with a title, a dark well behind every name
  // slot (the names are drawn in light pens); then the member button's
  // normal, pressed and disabled looks.
  const int w = kGroupViewWindow.Width(), h = kGroupViewWindow.Height();
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kFace);
  qvfmt::DrawCentredText(f, 6, 0, 18, w, "Group", ink::kBlack);
  for (int i = 0; i < 15; ++i) {
    const int dv = (i % 5) * kGroupViewRowStep, dh = (i / 5) * kGroupViewColumnStep;
    const Rect& r = kGroupViewFirstName;
    ThinWell(f, r.top + dv - 2, r.left + dh - 3, r.bottom + dv + 2, r.right + dh + 3, ink::kBlack);
  }
  std::vector<EpfFrame> frames{f};
  const int bw = kGroupViewFirstButton.Width(), bh = kGroupViewFirstButton.Height();
  for (int look = 0; look < 3; ++look) {
    EpfFrame b = qvfmt::BlankFrame(bw, bh);
    qvfmt::DrawCaption(b, "Out", look);
    frames.push_back(std::move(b));
  }
  return Build(frames);
}

std::vector<uint8_t> FamilyListBackground() {
  // A raised panel with the two name boxes captioned above them and a dark
  // well behind every row (the rows' text is drawn in colour 20).
  const int w = kFamilyWindow.Width(), h = kFamilyWindow.Height();
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kFace);
  qvfmt::DrawText(f, 8, kFamilySelf.left, "Self", ink::kBlack);
  qvfmt::DrawText(f, 8, kFamilyText.left, "Family", ink::kBlack);
  for (const Rect& r : {kFamilySelf, kFamilyText})
    qvfmt::DrawBevel(f, r.top - 2, r.left - 2, r.bottom + 2, r.right + 2, true, ink::kBlack);
  for (int row = 0; row < 20; ++row) {
    const Rect r = FamilyRow(row);
    qvfmt::DrawBevel(f, r.top - 1, r.left - 2, r.bottom + 1, r.right + 2, true, ink::kBlack);
  }
  return Build({f});
}

std::vector<uint8_t> GoldPurse() {
  // A raised panel with a coin purse on the left (a tied sack with three
  // coins before it), a ruled title line and a sunken well for the amount.
  // The dialogs write their question and the amount in the light colour
  // of every dialog's labels, so the panel is dark and the well darker.
  const int w = kGoldWidth, h = kGoldHeight;
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kShadow);
  qvfmt::FillBox(f, 20, 14, 56, 46, ink::kDark);      // the sack
  qvfmt::FillBox(f, 14, 22, 20, 38, ink::kFace);      // its neck
  qvfmt::FillBox(f, 18, 20, 20, 40, ink::kGold);      // the cord
  for (int i = 0; i < 3; ++i) {
    const int left = 12 + i * 12;
    qvfmt::FillBox(f, 58, left, 66, left + 10, ink::kGold);
    qvfmt::FillBox(f, 61, left + 3, 63, left + 7, ink::kDark);
  }
  qvfmt::DrawText(f, 30, 22, "G", ink::kHighlight);
  qvfmt::FillBox(f, kGoldTitle.bottom, kGoldTitle.left, kGoldTitle.bottom + 1, kGoldTitle.right, ink::kDark);
  qvfmt::DrawBevel(f, kGoldText.top - 2, kGoldText.left - 2, kGoldText.bottom + 2, kGoldText.right + 2, true,
                   ink::kBlack);
  qvfmt::FillBox(f, 70, 10, 72, w - 10, ink::kGold);
  return Build({f});
}

std::vector<uint8_t> NpcListBack() {
  const int w = kNpcListWidth, h = kNpcListHeight;
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kFace);
  SunkenWell(f, kNpcSeller, Rect{});
  SunkenWell(f, kNpcListDescription, Rect{});
  // The list's well reaches down past the page buttons, so that the face
  // menu's rows (the lowest just above the bottom buttons) lie on it too.
  SunkenWell(f, Rect{kNpcListContent.top, kNpcListContent.left, kNpcListRowsBottom, kNpcListContent.right}, Rect{});
  qvfmt::FillBox(f, 95, 10, 97, w - 10, ink::kGold);
  return Build({f});
}

std::vector<uint8_t> NpcPageNumbers() {
  std::vector<EpfFrame> frames;
  for (int page = 1; page <= 15; ++page)
    for (int look = 0; look < 2; ++look) {
      EpfFrame f = qvfmt::BlankFrame(kNpcPageButton.Width(), kNpcPageButton.Height());
      qvfmt::DrawCaption(f, std::to_string(page), look);
      frames.push_back(std::move(f));
    }
  return Build(frames);
}

std::vector<uint8_t> LevelUp() {
  std::vector<EpfFrame> frames;
  for (int look = 0; look < 3; ++look) {
    EpfFrame f = qvfmt::BlankFrame(12, 12);
    qvfmt::DrawBevel(f, 0, 0, 12, 12, look == 1, ink::kFace);
    const uint8_t mark = look == 2 ? ink::kDark : ink::kGreen - 8;
    qvfmt::FillBox(f, 5, 3, 7, 9, mark);
    qvfmt::FillBox(f, 3, 5, 9, 7, mark);
    frames.push_back(std::move(f));
  }
  return Build(frames);
}

std::vector<uint8_t> UsersLoadPieces() {
  // A raised panel with its title over a sunken groove; the bar is green
  // with a light top edge, its caps rounded off.
  const Rect bar = kUsersLoadBar;
  EpfFrame back = qvfmt::BlankFrame(kUsersLoadWidth, kUsersLoadHeight);
  qvfmt::DrawBevel(back, 0, 0, kUsersLoadHeight, kUsersLoadWidth, false, ink::kFace);
  qvfmt::DrawText(back, 10, 12, "Please wait...", ink::kBlack);
  qvfmt::DrawBevel(back, bar.top - 2, bar.left - 2, bar.bottom + 2, bar.right + 2, true, ink::kShadow);
  const int h = bar.bottom - bar.top;
  auto piece = [h](int width, int roundLeft, int roundRight) {
    EpfFrame f = qvfmt::BlankFrame(width, h);
    qvfmt::FillBox(f, 0, 0, h, width, ink::kGreen);
    qvfmt::FillBox(f, 1, 0, 3, width, ink::kGreen + 6);
    qvfmt::FillBox(f, h - 2, 0, h, width, ink::kGreen - 10);
    for (int r : {0, h - 1}) {
      if (roundLeft) qvfmt::PutPixel(f, r, 0, 0);
      if (roundRight) qvfmt::PutPixel(f, r, width - 1, 0);
    }
    return f;
  };
  return Build({back, piece(kUsersLoadCap, 1, 0), piece(bar.right - bar.left - 2 * kUsersLoadCap, 0, 0),
                piece(kUsersLoadCap, 0, 1)});
}

std::vector<uint8_t> OptionsPictures() {
  const int w = kOptionsWidth, h = kOptionsHeight;
  std::vector<EpfFrame> frames;
  EpfFrame back = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(back, 0, 0, h, w, false, ink::kFace);
  qvfmt::DrawCentredText(back, 6, 0, 22, w, "Options", ink::kBlack);
  qvfmt::FillBox(back, 24, 10, 25, w - 10, ink::kShadow);
  // Each slider: its caption, then a groove along the knob's travel with a
  // mark at every level.
  const char* const captions[2] = {"Effects", "Music"};
  for (int s = 0; s < 2; ++s) {
    const int top = kOptionsTick.top + s * kOptionsMusicDrop;
    const int mid = top + kOptionsTick.Height() / 2;
    qvfmt::DrawText(back, top - 14, kOptionsTick.left, captions[s], ink::kBlack);
    const int left = kOptionsTick.left, right = kOptionsTick.right + kOptionsTravel;
    qvfmt::DrawBevel(back, mid - 3, left, mid + 3, right, true, ink::kShadow);
    for (int level = 0; level <= 10; ++level) {
      const int col = left + kOptionsTick.Width() / 2 + level * kOptionsTravel / 10;
      qvfmt::FillBox(back, mid + 5, col, mid + (level % 5 == 0 ? 9 : 7), col + 1, ink::kLight);
    }
  }
  qvfmt::FillBox(back, 192, 10, 193, w - 10, ink::kShadow);
  frames.push_back(std::move(back));
  const char* const buttons[5] = {"Close", "Friends", "Macro", "Setting", "Exit"};
  for (int i = 0; i < 5; ++i)
    AddButtonPair(frames, kOptionsButtons[i].Width(), kOptionsButtons[i].Height(), buttons[i]);
  EpfFrame knob = qvfmt::BlankFrame(kOptionsTick.Width(), kOptionsTick.Height());
  qvfmt::DrawBevel(knob, 0, 0, kOptionsTick.Height(), kOptionsTick.Width(), false, ink::kLight);
  qvfmt::FillBox(knob, 3, kOptionsTick.Width() / 2 - 1, kOptionsTick.Height() - 3, kOptionsTick.Width() / 2 + 1,
                 ink::kGold);
  frames.push_back(std::move(knob));
  return Build(frames);
}

namespace {

// A raised dialog with its title on top and a rule below it; the rule
// above the buttons at the bottom.
EpfFrame OptionDialogBack(int w, int h, const std::string& title, int buttonsTop) {
  EpfFrame back = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(back, 0, 0, h, w, false, ink::kFace);
  qvfmt::DrawCentredText(back, 6, 0, 20, w, title, ink::kBlack);
  qvfmt::FillBox(back, 24, 10, 25, w - 10, ink::kShadow);
  qvfmt::FillBox(back, buttonsTop - 6, 10, buttonsTop - 5, w - 10, ink::kShadow);
  return back;
}

// A dark sunken well around a text line, its number on the left.
void OptionDialogWell(EpfFrame& f, const Rect& line, const std::string& number, int numberLeft) {
  qvfmt::DrawBevel(f, line.top - 2, line.left - 3, line.bottom + 2, line.right + 3, true, ink::kBlack);
  qvfmt::DrawText(f, line.top + (line.bottom - line.top - qvfmt::TextHeight()) / 2, numberLeft, number, ink::kBlack);
}

}  // namespace

std::vector<uint8_t> MacroPictures() {
  EpfFrame back = OptionDialogBack(kMacroWidth, kMacroHeight, "Chat macros - Alt + digit", kMacroOk.top);
  for (int line = 0; line < 10; ++line)
    OptionDialogWell(back, DialogLineBelow(kMacroFirstLine, line), std::to_string((line + 1) % 10), 16);
  std::vector<EpfFrame> frames;
  frames.push_back(std::move(back));
  AddButtonPair(frames, kMacroOk.Width(), kMacroOk.Height(), "OK");
  AddButtonPair(frames, kMacroCancel.Width(), kMacroCancel.Height(), "Cancel");
  return Build(frames);
}

std::vector<uint8_t> SettingsPictures() {
  EpfFrame back = OptionDialogBack(kSettingsWidth, kSettingsHeight, "Game settings - keys 1 to 0", kSettingsOk.top);
  for (int row = 0; row < 10; ++row) {
    // The row's switch (a raised knob with its key on it), then its text.
    const Rect b = DialogLineBelow(kSettingsFirstButton, row);
    qvfmt::DrawBevel(back, b.top, b.left, b.bottom, b.right, false, ink::kLight);
    qvfmt::DrawCentredText(back, b.top, b.left, b.bottom, b.right, std::to_string((row + 1) % 10), ink::kBlack);
    const Rect t = DialogLineBelow(kSettingsFirstText, row);
    qvfmt::DrawBevel(back, t.top - 4, t.left - 3, t.bottom + 4, t.right + 3, true, ink::kBlack);
  }
  std::vector<EpfFrame> frames;
  frames.push_back(std::move(back));
  AddButtonPair(frames, kSettingsOk.Width(), kSettingsOk.Height(), "OK");
  return Build(frames);
}

std::vector<uint8_t> FriendPictures() {
  EpfFrame back = OptionDialogBack(kFriendWidth, kFriendHeight, "Friends", kFriendOk.top);
  for (int line = 0; line < 10; ++line) {
    OptionDialogWell(back, DialogLineBelow(kFriendFirstLeft, line), std::to_string(line + 1), 8);
    OptionDialogWell(back, DialogLineBelow(kFriendFirstRight, line), std::to_string(line + 11), 226);
  }
  std::vector<EpfFrame> frames;
  frames.push_back(std::move(back));
  AddButtonPair(frames, kFriendOk.Width(), kFriendOk.Height(), "OK");
  AddButtonPair(frames, kFriendCancel.Width(), kFriendCancel.Height(), "Cancel");
  return Build(frames);
}

std::vector<uint8_t> SpelledStrip() {
  // A dark sunken column with one groove per effect: the icon's cell and
  // the time bar's track below it.
  EpfFrame f = qvfmt::BlankFrame(kSpelledWidth, kSpelledHeight);
  qvfmt::DrawBevel(f, 0, 0, kSpelledHeight, kSpelledWidth, false, ink::kDark);
  for (int i = 0; i < 10; ++i) {
    const int top = 23 * i;
    qvfmt::DrawBevel(f, top + 2, 2, top + 19, 19, true, ink::kShadow);
    qvfmt::FillBox(f, top + 19, 4, top + 21, kSpelledWidth - 2, ink::kBlack);
  }
  return Build({f});
}

std::vector<uint8_t> MapProgressPieces() {
  // A raised panel with its title over a sunken groove the bar fills; the
  // bar is gold with a light top edge, its caps rounded off.
  const Rect bar = kMapProgressBar;
  EpfFrame back = qvfmt::BlankFrame(kMapProgressWidth, kMapProgressHeight);
  qvfmt::DrawBevel(back, 0, 0, kMapProgressHeight, kMapProgressWidth, false, ink::kFace);
  qvfmt::DrawText(back, 12, 12, "Loading map", ink::kBlack);
  qvfmt::DrawBevel(back, bar.top - 2, bar.left - 2, bar.bottom + 2, bar.right + 2, true, ink::kShadow);
  const int h = bar.bottom - bar.top;
  auto piece = [h](int width, int roundLeft, int roundRight) {
    EpfFrame f = qvfmt::BlankFrame(width, h);
    qvfmt::FillBox(f, 0, 0, h, width, ink::kGold);
    qvfmt::FillBox(f, 1, 0, 3, width, ink::kGold + 6);
    qvfmt::FillBox(f, h - 2, 0, h, width, ink::kGold - 10);
    for (int r : {0, h - 1}) {
      if (roundLeft) qvfmt::PutPixel(f, r, 0, 0);
      if (roundRight) qvfmt::PutPixel(f, r, width - 1, 0);
    }
    return f;
  };
  return Build({back, piece(kMapProgressCap, 1, 0), piece(bar.right - bar.left - 2 * kMapProgressCap, 0, 0),
                piece(kMapProgressCap, 0, 1)});
}

std::vector<uint8_t> Animation() {
  // A wheel whose spoke turns a fifth each frame.
  std::vector<EpfFrame> frames;
  for (int i = 0; i < 5; ++i) {
    EpfFrame f = qvfmt::BlankFrame(32, 32);
    Disc(f, 16, 16, 15, ink::kGold);
    const double a = i * 2 * 3.14159265358979 / 5;
    for (int s = 0; s < 13; ++s)
      qvfmt::FillBox(f, 16 + static_cast<int>(std::lround(-std::cos(a) * s)),
                     16 + static_cast<int>(std::lround(std::sin(a) * s)),
                     17 + static_cast<int>(std::lround(-std::cos(a) * s)),
                     18 + static_cast<int>(std::lround(std::sin(a) * s)), ink::kBlack);
    frames.push_back(std::move(f));
  }
  return Build(frames);
}

// ---- The start screens.

std::string TerminalLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 480, 640}).Image("ltermbk.epf", 0);
  t.Control("Setup", kTerminalSetup).Image("ltermbtn.epf", 0).Image("ltermbtn.epf", 1);
  t.Control("Connect", kTerminalConnect).Image("ltermbtn.epf", 2).Image("ltermbtn.epf", 3);
  t.Control("Exit", kTerminalExit).Image("ltermbtn.epf", 4).Image("ltermbtn.epf", 5);
  t.Control("Hangul", Rect{446, 8, 462, 72});
  t.Control("Port", Rect{446, 76, 462, 156});
  t.Control("Speed", Rect{446, 160, 462, 208});
  t.Control("Tel", Rect{446, 212, 462, 292});
  t.Control("Num", Rect{446, 296, 462, 400});
  t.Control("Help", Rect{463, 8, 479, 600});
  t.Control("Main", kTerminalMain);
  return t.Text();
}

std::string TerminalSetupLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kTerminalSetupFrame).Image("ltset.epf", 0);
  const char* const names[5] = {"OK", "Lan", "Modem", "Port", "Speed"};
  const Rect places[5] = {kTerminalSetupOk, kTerminalSetupLan, kTerminalSetupModem, kTerminalSetupPort,
                          kTerminalSetupSpeed};
  for (int i = 0; i < 5; ++i) {
    t.Control(names[i], places[i]).Image("ltsetbtn.epf", 2 * i).Image("ltsetbtn.epf", 2 * i + 1);
    if (i == 3) t.Control("PortText", kTerminalSetupPortText).Color(ink::kGold).Color(ink::kBlack);
    if (i == 4) t.Control("SpeedText", kTerminalSetupSpeedText).Color(ink::kGold).Color(ink::kBlack);
  }
  auto down = [](Rect r, int n) { return Rect{r.top + n * kTerminalSetupRow, r.left, r.bottom + n * kTerminalSetupRow, r.right}; };
  for (int n = 0; n < 4; ++n) {
    const std::string tel = "Tel" + std::to_string(n + 1);
    t.Control(tel.c_str(), down(kTerminalSetupTel, n)).Image("ltsetbtn.epf", 10 + 2 * n).Image("ltsetbtn.epf", 11 + 2 * n);
    t.Control((tel + "Text").c_str(), down(kTerminalSetupTelText, n)).Color(ink::kBlack).Color(ink::kHighlight);
    t.Control((tel + "Num").c_str(), down(kTerminalSetupTelNum, n)).Color(ink::kBlack).Color(ink::kHighlight);
  }
  return t.Text();
}

namespace {
std::string ServerLayoutOf(const char* background, int height, bool framed) {
  qvfmt::LayoutText t;
  if (framed)
    t.Control("Noname", Rect{0, 0, height, kServerWidth}).Image(background, 0);
  else
    t.Control("Noname", Rect{0, 0, height, kServerWidth});
  const Rect first = kServerFirstRow;
  t.Control("ServerTop", first);
  t.Control("ServerBottom",
            Rect{first.top + kServerRowStep, first.left, first.bottom + kServerRowStep, first.right});
  if (framed) {
    t.Control("UpBtn", kServerUp).Image("lsvrbtn.epf", 0).Image("lsvrbtn.epf", 1);
    t.Control("DnBtn", kServerDown).Image("lsvrbtn.epf", 2).Image("lsvrbtn.epf", 3);
  } else {
    t.Control("ServerTopImage", Rect{0, 0, kServerTopHeight, kServerWidth}).Image("lsvrpc.epf", 0);
    t.Control("ServerMidImage", Rect{0, 0, kServerRowStep, kServerWidth}).Image("lsvrpc.epf", 1);
    t.Control("ServerBotImage", Rect{0, 0, kServerBottomHeight, kServerWidth}).Image("lsvrpc.epf", 2);
  }
  return t.Text();
}
}  // namespace

std::string ServerLayout() { return ServerLayoutOf("lsvr.epf", 200, true); }
std::string ServerFramelessLayout() { return ServerLayoutOf("lsvr.epf", 200, false); }
std::string GatewayServerLayout() { return ServerLayoutOf("lsvrb.epf", 200, true); }

std::string MenuLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 480, 640}).Image("lmainbk.epf", 0);
  t.Control("LoginBound", Rect{200, 220, 360, 420});
  // Above the title, and inside the announcement dialog's frame, which
  // hides it whole while it is open.
  t.Control("ExtraBack", Rect{40, 110, 160, 310});
  t.Control("Version", kMenuVersion).Color(ink::kHighlight);
  return t.Text();
}

std::string MenuButtonLayout() {
  static const char* const names[4] = {"START", "CONTINUE", "HOMEPAGE", "QUIT"};
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 480, 640}).Image("lmainbk.epf", 0);
  for (int i = 0; i < 4; ++i)
    t.Control(names[i], kMenuButtons[i]).Image("lmainbtn.epf", 2 * i).Image("lmainbtn.epf", 2 * i + 1);
  return t.Text();
}

std::string TermsLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kTermsFrame).Image("lagre.epf", 0);
  t.Control("OK", kTermsOk).Value(6);
  t.Control("CANCEL", kTermsCancel).Value(9);
  t.Control("AGREEMENTTEXT", kTermsText);
  t.Control("CONTROL", kTermsNote);
  return t.Text();
}

std::string CreateUserLayout() {
  static const char* const names[8] = {"AngleLeft", "AngleRight", "HairLeft", "HairRight",
                                       "ColorLeft", "ColorRight", "OK",       "Cancel"};
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 480, 640}).Image("lcrebk.epf", 0);
  t.Control("NAME", kCreateName);
  t.Control("HUMAN", kCreateHuman);
  t.Control("Male", kCreateMale).Image("lcresex.epf", 0).Image("lcresex.epf", 1).Image("lcresex.epf", 2);
  t.Control("Female", kCreateFemale).Image("lcresex.epf", 3).Image("lcresex.epf", 4).Image("lcresex.epf", 5);
  for (int i = 0; i < 6; ++i)
    t.Control(names[i], kCreateButtons[i]).Image("lcrebtn.epf", 2 * i).Image("lcrebtn.epf", 2 * i + 1);
  t.Control(names[6], kCreateButtons[6]).Image("lcrebtn.epf", 12).Image("lcrebtn.epf", 13).Image("lcrebtn.epf", 14);
  t.Control(names[7], kCreateButtons[7]).Image("lcrebtn.epf", 15).Image("lcrebtn.epf", 16);
  return t.Text();
}

namespace {
// The account dialogs: a title, one labelled field per row, OK and Cancel.
constexpr const char* kLoginFields[2] = {"Name", "Password"};
constexpr const char* kPasswordFields[4] = {"Name", "Password", "NewPassword", "Confirm"};
constexpr const char* kBirthFields[1] = {"Birth"};
constexpr const char* kPasswordLabels[4] = {"Name", "Password", "New", "Again"};
constexpr const char* kBirthLabels[1] = {"Born"};

Rect AccountField(int row) {
  const Rect& r = kAccountFirstField;
  return Rect{r.top + row * kAccountRow, r.left, r.bottom + row * kAccountRow, r.right};
}
int AccountButtonsTop(int rows) { return AccountField(rows - 1).bottom + kAccountButtonsBelow; }
int AccountHeight(int rows) { return AccountButtonsTop(rows) + 24 + 12; }

std::string AccountLayout(const char* picture, const char* const* fields, int rows) {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, AccountHeight(rows), kAccountWidth}).Image(picture, 0);
  const int top = AccountButtonsTop(rows);
  t.Control("OK", Rect{top, 30, top + 24, 100}).Image("laccbtn.epf", 0).Image("laccbtn.epf", 1).Image("laccbtn.epf", 2);
  t.Control("Cancel", Rect{top, 120, top + 24, 190}).Image("laccbtn.epf", 3).Image("laccbtn.epf", 4);
  for (int i = 0; i < rows; ++i) t.Control(fields[i], AccountField(i));
  return t.Text();
}

std::vector<uint8_t> AccountBackground(const char* title, const char* const* labels, int rows) {
  const int height = AccountHeight(rows);
  EpfFrame f = qvfmt::BlankFrame(kAccountWidth, height);
  qvfmt::DrawBevel(f, 0, 0, height, kAccountWidth, false, ink::kFace);
  qvfmt::DrawBevel(f, 4, 4, 26, kAccountWidth - 4, false, ink::kShadow);
  qvfmt::DrawCentredText(f, 4, 4, 26, kAccountWidth - 4, title, ink::kGold);
  for (int i = 0; i < rows; ++i) {
    const Rect r = AccountField(i);
    qvfmt::DrawText(f, r.top + 3, 10, labels[i], ink::kBlack);
    qvfmt::DrawBevel(f, r.top - 2, r.left - 2, r.bottom + 2, r.right + 2, true, ink::kBlack);
  }
  return Build({f});
}

std::vector<uint8_t> AccountButtons() {
  std::vector<EpfFrame> frames;
  AddButtonPair(frames, 70, 24, "OK");
  EpfFrame disabled = qvfmt::BlankFrame(70, 24);
  qvfmt::DrawCaption(disabled, "OK", 2);
  frames.push_back(std::move(disabled));
  AddButtonPair(frames, 70, 24, "Cancel");
  return Build(frames);
}
}  // namespace

std::string LoginLayout() { return AccountLayout("llogin.epf", kLoginFields, 2); }
std::string ChangePasswordLayout() { return AccountLayout("lpasswd.epf", kPasswordFields, 4); }
std::string BirthdateLayout() { return AccountLayout("lpasswd1.epf", kBirthFields, 1); }

std::vector<uint8_t> CreateUserBackground() {
  EpfFrame f = qvfmt::BlankFrame(640, 480);
  // A parchment-coloured hall: the title, a sunken stage for the figure and
  // labelled rows for the name, the sex, the hair and its colour.
  for (int row = 0; row < 480; ++row)
    qvfmt::FillBox(f, row, 0, row + 1, 640, static_cast<uint8_t>(100 + row * 10 / 480));
  qvfmt::DrawBevel(f, 40, 80, 440, 560, false, ink::kFace);
  qvfmt::DrawCentredText(f, 52, 80, 80, 560, "Create your character", ink::kBlack);
  qvfmt::DrawBevel(f, kCreateHuman.top - 6, kCreateHuman.left - 6, kCreateHuman.bottom + 6, kCreateHuman.right + 6,
                   true, ink::kShadow);
  // The labels stand clear of the stage's bevel, in a column of their own.
  const int labelLeft = kCreateHuman.right + 6 + 16;
  qvfmt::DrawText(f, kCreateName.top + 3, labelLeft, "Name", ink::kBlack);
  qvfmt::DrawBevel(f, kCreateName.top - 2, kCreateName.left - 2, kCreateName.bottom + 2, kCreateName.right + 2, true,
                   ink::kHighlight);
  qvfmt::DrawText(f, kCreateMale.top + 8, labelLeft, "Sex", ink::kBlack);
  qvfmt::DrawCentredText(f, 250, 330, 274, 440, "Hair", ink::kBlack);
  qvfmt::DrawCentredText(f, 290, 330, 314, 440, "Colour", ink::kBlack);
  qvfmt::DrawCentredText(f, 300, 150, 324, 200, "Turn", ink::kBlack);
  return Build({f});
}

std::vector<uint8_t> CreateUserSexButtons() {
  std::vector<EpfFrame> frames;
  for (const char* caption : {"Male", "Female"})
    for (int look = 0; look < 3; ++look) {
      EpfFrame f = qvfmt::BlankFrame(80, 28);
      // Normal, pointer over (lit), pressed.
      if (look == 1) {
        qvfmt::DrawBevel(f, 0, 0, 28, 80, false, ink::kGold);
        qvfmt::DrawCentredText(f, 0, 0, 28, 80, caption, ink::kBlack);
      } else {
        qvfmt::DrawCaption(f, caption, look == 2 ? 1 : 0);
      }
      frames.push_back(std::move(f));
    }
  return Build(frames);
}

std::vector<uint8_t> CreateUserButtons() {
  std::vector<EpfFrame> frames;
  for (int i = 0; i < 6; ++i) AddButtonPair(frames, 30, 24, i % 2 ? ">" : "<");
  AddButtonPair(frames, 80, 24, "OK");
  EpfFrame disabled = qvfmt::BlankFrame(80, 24);
  qvfmt::DrawCaption(disabled, "OK", 2);
  frames.push_back(std::move(disabled));
  AddButtonPair(frames, 80, 24, "Cancel");
  return Build(frames);
}

std::vector<uint8_t> TerminalBackground() {
  EpfFrame f = qvfmt::BlankFrame(640, 480);
  // A deep blue desk with a title strip, a sunken screen and a status tray.
  for (int row = 0; row < 480; ++row)
    qvfmt::FillBox(f, row, 0, row + 1, 640, static_cast<uint8_t>(97 + row * 14 / 480));
  qvfmt::DrawBevel(f, 2, 2, 38, 638, false, ink::kShadow);
  qvfmt::DrawText(f, 14, 290, "HARROWEN TERMINAL", ink::kGold);
  qvfmt::DrawBevel(f, 38, 6, 442, 634, true, ink::kBlack);
  qvfmt::DrawBevel(f, 443, 4, 480, 636, true, ink::kShadow);
  return Build({f});
}

std::vector<uint8_t> TerminalButtons() {
  std::vector<EpfFrame> frames;
  for (const char* caption : {"Setup", "Connect", "Exit"}) AddButtonPair(frames, 80, 24, caption);
  return Build(frames);
}

std::vector<uint8_t> TerminalSetupBackground() {
  const Rect f0 = kTerminalSetupFrame;
  EpfFrame f = qvfmt::BlankFrame(f0.right, f0.bottom);
  qvfmt::DrawBevel(f, 0, 0, f0.bottom, f0.right, false, ink::kFace);
  qvfmt::DrawText(f, 4, 120, "Terminal Setup", ink::kBlack);
  qvfmt::DrawBevel(f, 118, 14, 220, 346, true, ink::kShadow);
  return Build({f});
}

std::vector<uint8_t> TerminalSetupButtons() {
  std::vector<EpfFrame> frames;
  for (const char* caption : {"OK", "Lan", "Modem", "Port", "Speed"}) AddButtonPair(frames, 60, 24, caption);
  for (const char* caption : {"1", "2", "3", "4"}) AddButtonPair(frames, 30, 20, caption);
  return Build(frames);
}

std::vector<uint8_t> ServerBackground(int height) {
  EpfFrame f = qvfmt::BlankFrame(kServerWidth, height);
  qvfmt::DrawBevel(f, 0, 0, height, kServerWidth, false, ink::kFace);
  qvfmt::DrawText(f, 10, 70, "Select Server", ink::kBlack);
  qvfmt::DrawBevel(f, 36, 14, 142, 226, true, ink::kShadow);
  return Build({f});
}

std::vector<uint8_t> ServerButtons() {
  std::vector<EpfFrame> frames;
  for (const char* caption : {"Up", "Down"}) AddButtonPair(frames, 60, 24, caption);
  return Build(frames);
}

std::vector<uint8_t> ServerPictureParts() {
  EpfFrame top = qvfmt::BlankFrame(kServerWidth, kServerTopHeight);
  qvfmt::FillBox(top, 0, 0, kServerTopHeight, kServerWidth, ink::kFace);
  qvfmt::DrawText(top, 10, 70, "Select Server", ink::kBlack);
  EpfFrame middle = qvfmt::BlankFrame(kServerWidth, kServerRowStep);
  qvfmt::FillBox(middle, 0, 0, kServerRowStep, kServerWidth, ink::kFace);
  qvfmt::FillBox(middle, 0, 14, kServerRowStep, 15, ink::kShadow);
  EpfFrame bottom = qvfmt::BlankFrame(kServerWidth, kServerBottomHeight);
  qvfmt::DrawBevel(bottom, 0, 0, kServerBottomHeight, kServerWidth, false, ink::kFace);
  return Build({top, middle, bottom});
}

std::vector<uint8_t> MenuBackground() {
  EpfFrame f = qvfmt::BlankFrame(640, 480);
  // A dusk sky over hills, a sun and a framed title.
  for (int row = 0; row < 300; ++row)
    qvfmt::FillBox(f, row, 0, row + 1, 640, static_cast<uint8_t>(100 + row * 27 / 300));
  for (int row = 300; row < 480; ++row)
    qvfmt::FillBox(f, row, 0, row + 1, 640, static_cast<uint8_t>(88 - (row - 300) * 20 / 180));
  Disc(f, 120, 520, 40, 150);
  for (int col = 0; col < 640; ++col) {
    const int crest = 300 - static_cast<int>(30 * std::sin(col / 70.0)) - 10;
    qvfmt::FillBox(f, crest, col, 300, col + 1, 70);
  }
  qvfmt::DrawBevel(f, 170, 250, 212, 390, false, ink::kShadow);
  qvfmt::DrawCentredText(f, 170, 250, 212, 390, "HARROWEN", ink::kGold);
  qvfmt::DrawBevel(f, 228, 236, 404, 404, true, ink::kShadow);
  return Build({f});
}

std::vector<uint8_t> MenuButtons() {
  std::vector<EpfFrame> frames;
  for (const char* caption : {"START", "CONTINUE", "HOMEPAGE", "QUIT"}) AddButtonPair(frames, 140, 32, caption);
  return Build(frames);
}

std::vector<uint8_t> MenuExtraBackground() {
  EpfFrame f = qvfmt::BlankFrame(200, 120);
  // A small framed scene: a tower under a moon.
  qvfmt::DrawBevel(f, 0, 0, 120, 200, false, 104);
  qvfmt::FillBox(f, 40, 80, 110, 120, ink::kShadow);
  qvfmt::FillBox(f, 30, 74, 44, 126, ink::kDark);
  qvfmt::FillBox(f, 70, 94, 90, 106, ink::kGold);
  Disc(f, 36, 160, 14, ink::kHighlight);
  return Build({f});
}

std::vector<uint8_t> TermsBackground() {
  EpfFrame f = qvfmt::BlankFrame(450, 420);
  // Dark wells under the note line and the announcement's text, both drawn
  // in the light text colour 20.
  qvfmt::DrawBevel(f, 0, 0, 420, 450, false, ink::kFace);
  qvfmt::DrawBevel(f, 12, 18, 32, 432, true, ink::kBlack);
  qvfmt::DrawBevel(f, 38, 18, 372, 432, true, ink::kBlack);
  return Build({f});
}

std::vector<uint8_t> TerminalCorner() {
  // A 40 x 20 badge; index 255 is the transparent key around it.
  const int w = 40, h = 20;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h, 255);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const int dy = row - h / 2, dx = (col - w / 2) / 2;
      if (dx * dx + dy * dy < 90) pixels[static_cast<size_t>(row) * w + col] = (row + col) % 7 == 0 ? 2 : 1;
    }
  std::vector<uint8_t> palette(768, 0);
  palette[3] = 240, palette[4] = 200, palette[5] = 40;  // 1: gold
  palette[6] = 120, palette[7] = 40, palette[8] = 20;   // 2: brown
  return qvfmt::BuildPcx(w, h, pixels, palette);
}

std::string VersionFile() { return "dt : 570\npg : 570\n"; }

std::string Announcement() {
  return "Welcome to Harrowen.\r\n\r\nThe adventure edition runs on this computer alone.\r\n"
         "Choose START for a new hero or CONTINUE for your saved one.\r\n";
}

// ---------------------------------------------------------------- equipment window

namespace {
const char* const kEquipSlotControls[14] = {"WEAPON", "ARMOR", "SHIELD", "HEAD", "EAR",  "NECK", "LHAND",
                                            "RHAND",  "LARM",  "RARM",   "BELT", "LEG",  "FOOT", "CAPE"};
const char* const kEquipSlotWords[14] = {"Wpn",  "Armr", "Shld", "Head", "Ear", "Neck", "L.hd",
                                         "R.hd", "L.am", "R.am", "Belt", "Leg", "Foot", "Cape"};
const char* const kEquipTextControls[4] = {"TITLETEXT", "CLASSTEXT", "CLANTEXT", "CLANTITLETEXT"};
const char* const kEquipTextLabels[4] = {"Title", "Class", "Clan", "Rank"};
constexpr int kEquipFlapWidth = 150;
constexpr int kEquipFlapFolded = 84;
constexpr int kEquipFlapHeight = 294;
}  // namespace

std::string EquipLayout(bool familyButton, bool figureAndEmoticon) {
  qvfmt::LayoutText t;
  t.Control("Noname", kEquipWindow).Image("equipbk.epf", 0);
  for (int i = 0; i < 14; ++i) t.Control(kEquipSlotControls[i], kEquipSlots[i]).Image("equipslt.epf", i);
  t.Control("GROUPBTN", kEquipGroup).Image("equipbtn.epf", 0).Image("equipbtn.epf", 1);
  t.Control("GROUPBTN2", kEquipGroup).Image("equipbtn.epf", 2).Image("equipbtn.epf", 3);
  // Standard button 1: "Close".
  t.Control("CLOSEBTN", kEquipClose).Value(1);
  for (int i = 0; i < 4; ++i) t.Control(kEquipTextControls[i], kEquipTexts[i]).Color(ink::kBlack).Color(ink::kLight);
  t.Control("QORVINBTN", kEquipDeeds).Image("equipbtn.epf", 4).Image("equipbtn.epf", 5);
  if (familyButton) t.Control("VIEWBTN", kEquipFamily).Image("equipbtn.epf", 6).Image("equipbtn.epf", 7);
  t.Control("NAME", kEquipName);
  t.Control("NATIONFLAG", kEquipFlag).Image("nation.epf", 0);
  if (figureAndEmoticon) {
    t.Control("HumanImage", kEquipFigure);
    // Image 2's frame number is the highest emoticon the picture has.
    t.Control("HumanIcon", kEquipEmoticon)
        .Image("equipemo.epf", 0)
        .Image("equipemo.epf", 0)
        .Image("equipemo.epf", kEquipHighestEmoticon);
    t.Control("HumanState", kEquipState);
  }
  return t.Text();
}

std::vector<uint8_t> EquipBackground() {
  const int w = kEquipWindow.Width(), h = kEquipWindow.Height();
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kFace);
  qvfmt::DrawCentredText(f, 4, 0, 16, w, "Equipment", ink::kBlack);
  // Sunken places for the slots, the name, the figure and the texts.
  for (const Rect& slot : kEquipSlots) qvfmt::DrawBevel(f, slot.top, slot.left, slot.bottom, slot.right, true, ink::kShadow);
  // The name and the emoticon's description are drawn in colour 20: dark
  // wells behind them.
  qvfmt::DrawBevel(f, kEquipName.top - 2, kEquipName.left, kEquipName.bottom + 2, kEquipName.right, true,
                   ink::kBlack);
  qvfmt::DrawBevel(f, kEquipState.top - 2, kEquipEmoticon.right + 1, kEquipState.bottom + 2, kEquipState.right, true,
                   ink::kBlack);
  qvfmt::DrawBevel(f, kEquipFigure.top - 2, kEquipFigure.left - 2, kEquipFigure.bottom + 2, kEquipFigure.right + 2,
                   true, ink::kLight);
  for (int i = 0; i < 4; ++i) {
    const Rect& r = kEquipTexts[i];
    ThinWell(f, r.top - 2, r.left - 3, r.bottom + 2, r.right + 3, ink::kLight);
    qvfmt::DrawText(f, r.top, 58, kEquipTextLabels[i], ink::kBlack);
  }
  return Build({f});
}

std::vector<uint8_t> HelpPage() {
  const int w = kHelpPage.Width(), h = kHelpPage.Height();
  EpfFrame f = qvfmt::BlankFrame(w, h);
  qvfmt::DrawBevel(f, 0, 0, h, w, false, ink::kFace);
  qvfmt::DrawBevel(f, 24, 200, 48, 272, true, ink::kBlack);
  // The text (rows 60 to 360, columns 34 to 430) over its well.
  qvfmt::DrawBevel(f, 56, 30, 364, 434, true, ink::kShadow);
  qvfmt::DrawBevel(f, 374, 364, 408, 446, true, ink::kLight);
  return Build({f});
}

std::vector<uint8_t> EquipSlots() {
  // A word on the empty well says which piece belongs there.
  std::vector<EpfFrame> frames;
  for (const char* word : kEquipSlotWords) {
    EpfFrame f = qvfmt::BlankFrame(kEquipSlotPicture, kEquipSlotPicture);
    qvfmt::FillBox(f, 0, 0, kEquipSlotPicture, kEquipSlotPicture, ink::kShadow);
    qvfmt::DrawCentredText(f, 0, 0, kEquipSlotPicture, kEquipSlotPicture, word, ink::kLight);
    frames.push_back(std::move(f));
  }
  return Build(frames);
}

std::vector<uint8_t> EquipButtons() {
  std::vector<EpfFrame> frames;
  for (const char* caption : {"Solo", "Group", "Deeds", "Family"}) AddButtonPair(frames, kButtonWidth, kButtonHeight, caption);
  return Build(frames);
}

std::vector<uint8_t> NationFlags() {
  // Three bands and the nation's number.
  static const uint8_t kBands[kNationFlags][3] = {{ink::kRed, ink::kHighlight, ink::kRed},
                                                   {ink::kBlue, ink::kGold, ink::kBlue},
                                                   {ink::kGreen, ink::kHighlight, ink::kGreen},
                                                   {ink::kGold, ink::kBlack, ink::kGold}};
  std::vector<EpfFrame> frames;
  for (int n = 0; n < kNationFlags; ++n) {
    EpfFrame f = qvfmt::BlankFrame(kEquipFlag.Width(), kEquipFlag.Height());
    for (int band = 0; band < 3; ++band) qvfmt::FillBox(f, band * 6, 0, band * 6 + 6, kEquipFlag.Width(), kBands[n][band]);
    // The number on a white badge, which every band's colour leaves legible.
    const std::string number = std::to_string(n + 1);
    const int top = (kEquipFlag.Height() - qvfmt::TextHeight()) / 2;
    const int left = (kEquipFlag.Width() - qvfmt::TextWidth(number)) / 2;
    qvfmt::FillBox(f, top, left - 2, top + qvfmt::TextHeight(), left + qvfmt::TextWidth(number) + 2, ink::kHighlight);
    qvfmt::DrawText(f, top, left, number, ink::kBlack);
    frames.push_back(std::move(f));
  }
  return Build(frames);
}

std::vector<uint8_t> EquipEmoticons() {
  std::vector<EpfFrame> frames;
  for (int i = 0; i <= kEquipHighestEmoticon; ++i) {
    EpfFrame f = qvfmt::BlankFrame(20, 20);
    EmoticonFace(f, 0, 0, i, 0);
    frames.push_back(std::move(f));
  }
  return Build(frames);
}

std::vector<uint8_t> GroupFlap(bool open) {
  const int w = open ? kEquipFlapWidth : kEquipFlapFolded;
  EpfFrame f = qvfmt::BlankFrame(w, kEquipFlapHeight);
  qvfmt::DrawBevel(f, 0, 0, kEquipFlapHeight, w, false, ink::kFace);
  if (open) {
    qvfmt::DrawCentredText(f, 8, 0, 22, w, "Group", ink::kBlack);
    // The member text's well ({30, 28, 270, 124} of the flap).
    qvfmt::DrawBevel(f, 28, 26, 272, 126, true, ink::kBlack);
  } else {
    // Folded: pleats across the flap.
    for (int r = 20; r < kEquipFlapHeight - 20; r += 12) qvfmt::FillBox(f, r, 6, r + 2, w - 6, ink::kDark);
    qvfmt::DrawCentredText(f, 4, 0, 18, w, "Group", ink::kBlack);
  }
  return Build({f});
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  if (archive == "Qorvin.dat")
    return {{kAnimationImage, Animation()},
            {"noback.epf", NoBackground()},
            {"woodbk.epf", WoodBackground()},
            {"Clock01.epf", HourClock()},
            {"equip02.epf", GroupFlap(false)},
            {"equip03.epf", GroupFlap(true)},
            {"UsrsList.epf", users_sample::UsersListBackground()}};
  if (archive == "setoa.dat") return {{"zymbk00.epf", MenuExtraBackground()}, {"zymclk.epf", WaitClock()}};
  if (archive == "adv.dat") return {{"Version.nfo", Bytes(VersionFile())}, {"announce.txt", Bytes(Announcement())}};
  if (archive == "national.dat") return {{"addimg.pcx", TerminalCorner()}};
  if (archive != "advg.dat") return {};
  return {
      {"lterm.txt", Bytes(TerminalLayout())},
      {"lmain.txt", Bytes(MenuLayout())},
      {"lmain_av.txt", Bytes(MenuButtonLayout())},
      {"lagre.txt", Bytes(TermsLayout())},
      {"lcre_av.txt", Bytes(CreateUserLayout())},
      {"lcrebk.epf", CreateUserBackground()},
      {"lcresex.epf", CreateUserSexButtons()},
      {"lcrebtn.epf", CreateUserButtons()},
      {"ltermset.txt", Bytes(TerminalSetupLayout())},
      {"ltset.epf", TerminalSetupBackground()},
      {"ltsetbtn.epf", TerminalSetupButtons()},
      {"lsvr.txt", Bytes(ServerLayout())},
      {"lsvrb.txt", Bytes(GatewayServerLayout())},
      {"lsvr.epf", ServerBackground(200)},
      {"lsvrb.epf", ServerBackground(200)},
      {"lsvrbtn.epf", ServerButtons()},
      {"lsvrpc.epf", ServerPictureParts()},
      {"ltermbk.epf", TerminalBackground()},
      {"ltermbtn.epf", TerminalButtons()},
      {"lmainbk.epf", MenuBackground()},
      {"lmainbtn.epf", MenuButtons()},
      {"lagre.epf", TermsBackground()},
      {"llogin.txt", Bytes(LoginLayout())},
      {"lpasswd.txt", Bytes(ChangePasswordLayout())},
      {"lpasswd1.txt", Bytes(BirthdateLayout())},
      {"llogin.epf", AccountBackground("Login", kLoginFields, 2)},
      {"lpasswd.epf", AccountBackground("Change Password", kPasswordLabels, 4)},
      {"lpasswd1.epf", AccountBackground("Birth Date (YYYYMMDD)", kBirthLabels, 1)},
      {"laccbtn.epf", AccountButtons()},
      {"mouse.epf", MouseShapes()},
      {"lscroll.txt", Bytes(ScrollLayout())},
      {"lback.txt", Bytes(BackLayout())},
      {"lstat.txt", Bytes(StatusLayout())},
      {"lshop1.txt", Bytes(QuantityLayout())},
      {"lmerc.txt", Bytes(NpcTextLayout())},
      {"lmerd.txt", Bytes(NpcListLayout())},
      {"lmsg.txt", Bytes(MessageLayout())},
      {"lpopup.txt", Bytes(PopupLayout())},
      {"lzymmap.txt", Bytes(MapProgressLayout())},
      {"lzymusr.txt", Bytes(UsersLoadLayout())},
      {"lssbook.txt", Bytes(BookLayout())},
      {"lmoney.txt", Bytes(GoldLayout())},
      {kGoldImage, GoldPurse()},
      {kBookImage, BookPieces()},
      {kUsersLoadImage, UsersLoadPieces()},
      {"spelled.epf", SpelledStrip()},
      {kMapProgressImage, MapProgressPieces()},
      {"npcdlg.epf", NpcDialogPieces()},
      {"npclist.epf", NpcListBack()},
      {kNpcPageImage, NpcPageNumbers()},
      {"newidbtn.epf", NewIdButton()},
      {"btn220.epf", WideButton(220)},
      {"buttonex.epf", WideButton(kNpcAnswerWidth)},
      {"DlgFrame.epf", DialogFrame()},
      {"DlgBack.epf", DialogBackground()},
      {kPopupImage, PopupBackground()},
      {kScrollImage, ScrollBarPieces()},
      {"butt001.epf", StandardButtons()},
      {"lback01.epf", BottomBar()},
      {"winbtn.epf", WindowButtons()},
      {"emoticon.epf", Emoticons()},
      {"lemot.txt", Bytes(EmoticonLayout())},
      {kEmoticonBackImage, EmoticonBackground()},
      {"botbtn.epf", BottomButtons()},
      {"mail.epf", ParcelIcons()},
      {"barbtn.epf", BarButtons()},
      {"invback.epf", InventoryBackground(false)},
      {"invbackx.epf", InventoryBackground(true)},
      {"separ.epf", Separator()},
      {"orb001.epf", Orb(false)},
      {"orb002.epf", Orb(true)},
      {"panbtn.epf", PanelButtons()},
      {"ping.epf", Ping()},
      {"portrait.epf", Portrait()},
      {"status.epf", StatusPanel()},
      {"lvlup.epf", LevelUp()},
      {"lopt.txt", Bytes(OptionsLayout())},
      {kOptionsImage, OptionsPictures()},
      {"lmacro.txt", Bytes(MacroLayout())},
      {kMacroImage, MacroPictures()},
      {"lset.txt", Bytes(SettingsLayout())},
      {kSettingsImage, SettingsPictures()},
      {"lfriend.txt", Bytes(FriendLayout())},
      {kFriendImage, FriendPictures()},
      {"lequip.txt", Bytes(EquipLayout(true))},
      {"equipbk.epf", EquipBackground()},
      {"equipslt.epf", EquipSlots()},
      {"equipbtn.epf", EquipButtons()},
      {"nation.epf", NationFlags()},
      {"equipemo.epf", EquipEmoticons()},
      {"luser.txt", Bytes(users_sample::UsersLayout())},
      {users_sample::kUsersImage, users_sample::UsersPictures()},
      {"help.epf", HelpPage()},
      {"lbgrp.txt", Bytes(GroupViewLayout())},
      {kGroupViewImage, GroupViewPictures()},
      {"lfamily.txt", Bytes(FamilyListLayout())},
      {kFamilyImage, FamilyListBackground()},
      {"lbang.txt", Bytes(sanction_sample::NotifyLayout())},
  };
}

}  // namespace gui_sample
