// The equipment and look windows' shared layout reading and drawing.
#include "panels/EquipDrawing.h"

#include <algorithm>

#include "display/DirectDrawCanvas.h"
#include "display/ImageLib.h"
#include "panels/ItemPane.h"
#include "panels/PanelSupport.h"
#include "panes/GUI.h"
#include "world/HumanPane.h"

namespace equip_drawing {
namespace {

// Smallest gap in pixels between the emoticon's right edge and the start of the state text.
constexpr int32_t kEquipDrawStateGap = 2;

Rect EquipDrawMoved(const Rect& r, int32_t dv, int32_t dh) {
  return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}

// An empty name draws nothing and leaves the pen colour alone; any drawn name resets the pen to
// the default text colour, so a coloured name does not tint what is drawn after it.
void DrawName(Canvas& window, const LayoutParts& parts, const Shown& shown) {
  if (shown.name.empty()) return;
  if (shown.nameColoured) window.SetForeColorRGB(shown.red, shown.green, shown.blue);
  const auto n = static_cast<int32_t>(shown.name.size());
  const Point pen = CentredPen(parts.nameRect, n);
  window.MovePenTo(pen.h, pen.v);
  window.DrawText(shown.name.data(), n, 0, 0);
  window.SetForeColorIndex(kTextColour);
}

// A null icon table shows every slot's empty picture; a slot with neither an icon picture nor an
// empty picture is skipped.
void DrawSlots(Canvas& window, const LayoutParts& parts, const uint16_t* icons) {
  for (int32_t i = 0; i < kSlotCount; ++i) {
    PixMap picture;
    const bool item = icons && icons[i] != 0;
    if (item)
      IconImageLib::GetIcon(IconImageLib::kItem, ItemPane::ItemIconNumber(icons[i]), &picture);
    else
      picture = parts.emptyPictures[i];
    if (!picture.pBaseAddr) continue;
    const Rect& slot = parts.slotRects[i];
    const Rect& b = picture.bounds;
    // A picture wider or taller than its slot is drawn at half size from the slot's corner, with
    // no inset; the half copy is freed every time, drawn or not.
    if (b.Width() > slot.Width() || b.Height() > slot.Height()) {
      PixMap half = picture.CreateHalfSize();
      const Rect to = EquipDrawMoved(half.bounds, slot.top, slot.left);
      if (half.pBaseAddr) window.DrawPixMap(&half, &half.bounds, &to, 1, 0);
      half.Free();
      continue;
    }
    // The empty picture sits one pixel inside the slot's frame.
    const int32_t inset = item ? 0 : 1;
    const Rect to = EquipDrawMoved(b, slot.top + inset, slot.left + inset);
    window.DrawPixMap(&picture, &b, &to, 1, 0);
  }
}

// Nation n draws frame n - 1 of the flag image (nation 3, frame 2); nation 0, no flag image or a
// missing frame draws nothing.
void DrawNationFlag(Canvas& window, const LayoutParts& parts, uint8_t nation) {
  if (nation == 0 || parts.flagImage.empty()) return;
  PixMap flag;
  ImageLib::GetGuiImage(parts.flagImage.c_str(), nation - 1, &flag);
  if (!flag.pBaseAddr) return;
  const Rect to = EquipDrawMoved(flag.bounds, parts.flagRect.top, parts.flagRect.left);
  window.DrawPixMap(&flag, &flag.bounds, &to, 1, 0);
}

// The figure is drawn into its own canvas first, then the whole kFigureHeight by kFigureWidth area
// is copied to the figure control's corner.
void DrawFigure(Canvas& window, const LayoutParts& parts, const uint32_t* look, Canvas* figure) {
  HumanImageLib* lib = HumanImageLib::GetInstance();
  if (!look || !parts.hasFigure || !figure || !lib) return;
  const HumanAppearance appearance = HumanPane::AppearanceFromWords(look);
  figure->BeginDraw();
  lib->DrawHuman(1, appearance, 0, 5, figure, nullptr, -1, 0, 0, 0);
  figure->EndDraw();
  const Rect from{0, 0, kFigureHeight, kFigureWidth};
  const Rect to = EquipDrawMoved(from, parts.figureRect.top, parts.figureRect.left);
  window.CopyBitsSoft(figure, &from, &to, 1, 1);
}

void DrawEmoticon(Canvas& window, const LayoutParts& parts, int32_t n) {
  if (!parts.hasState) return;
  // An emoticon outside 0 to highestEmoticon falls back to 0: with highestEmoticon 5, emoticon 9
  // draws face and text 0.
  if (n < 0 || n > parts.highestEmoticon) n = 0;
  PixMap face;
  if (!parts.emoticonImage.empty()) ImageLib::GetGuiImage(parts.emoticonImage.c_str(), n, &face);
  if (face.pBaseAddr) {
    const Rect to = EquipDrawMoved(face.bounds, parts.emoticonRect.top, parts.emoticonRect.left);
    window.DrawPixMap(&face, &face.bounds, &to, 0, 0);
  }
  // The text is drawn even when no face picture was found.
  const char* text = HumanPane::GetEmoticonText(n, true);
  if (!text) return;
  const auto length = static_cast<int32_t>(std::char_traits<char>::length(text));
  const Point pen = CentredPen(parts.stateRect, length);
  window.MovePenTo(pen.h, pen.v);
  window.DrawText(text, length, 0, 0);
}

}  // namespace

void LoadParts(GUI& gui, LayoutParts* parts, std::string* background) {
  LayoutParts& p = *parts;
  gui.GetControlRect(&p.noname, "Noname");
  if (background && gui.GetImageName(0, "Noname")) *background = GUI::ImageName;
  p.hasFigure = gui.HasControl("HumanImage") ? 1 : 0;
  if (p.hasFigure) gui.GetControlRect(&p.figureRect, "HumanImage");
  for (int32_t i = 0; i < kSlotCount; ++i) {
    gui.GetControlRect(&p.slotRects[i], kSlotNames[i]);
    gui.LoadControlImage(0, &p.emptyPictures[i], kSlotNames[i]);
  }
  int32_t number = 0;
  PixMap unused;
  // The button number and third picture are read and dropped; GROUPBTN2's rect is dropped too, so
  // both picture pairs are shown in GROUPBTN's place.
  gui.GetButtonSpec("GROUPBTN", &number, &p.groupButtonRect, &p.groupPictures[0][0], &p.groupPictures[0][1], &unused);
  Rect secondRect;
  gui.GetButtonSpec("GROUPBTN2", &number, &secondRect, &p.groupPictures[1][0], &p.groupPictures[1][1], &unused);
  gui.GetControlRect(&p.nameRect, "NAME");
  gui.GetControlRect(&p.flagRect, "NATIONFLAG");
  if (gui.GetImageName(0, "NATIONFLAG")) p.flagImage = panels::CutText(GUI::ImageName.c_str(), kFlagNameCap);
  p.hasState = gui.HasControl("HumanState") ? 1 : 0;
  if (p.hasState) {
    std::string name;
    int32_t frameNumber = 0;
    if (gui.GetControlImageName(0, &name, &frameNumber, "HumanIcon")) p.emoticonImage = name;
    // Image 2's frame number, at least 0, gives the highest emoticon DrawEmoticon accepts.
    if (gui.GetControlImageName(2, &name, &frameNumber, "HumanIcon")) p.highestEmoticon = std::max(0, frameNumber);
    gui.GetControlRect(&p.emoticonRect, "HumanIcon");
    gui.GetControlRect(&p.stateRect, "HumanState");
    // The state text starts at least kEquipDrawStateGap pixels right of the emoticon: emoticon
    // right 40 and state left 30 give left 42.
    p.stateRect.left = std::max(p.stateRect.left, p.emoticonRect.right + kEquipDrawStateGap);
  }
}

// Later parts are drawn over earlier ones where they overlap.
void Draw(Canvas& window, const LayoutParts& parts, const Shown& shown, Canvas* figure) {
  DrawName(window, parts, shown);
  DrawSlots(window, parts, shown.icons);
  DrawNationFlag(window, parts, shown.nation);
  DrawFigure(window, parts, shown.look, figure);
  DrawEmoticon(window, parts, shown.emoticon);
}

Point CentredPen(const Rect& area, int32_t length) {
  // Integer halves: area 20 to 120 and 10 bytes give h = 70 - 30 = 40, on the line v =
  // area.bottom.
  return Point{area.bottom, (area.left + area.right) / 2 - length * kCellWidth / 2};
}

}  // namespace equip_drawing
