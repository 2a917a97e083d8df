#pragma once
// Repaints a dialog drawn on the NPC dialog frame with the frame's pictures
// left out, with its tiling mode and pen set otherwise beforehand and
// palette index 0 given a colour of its own, and tells what the repaint
// left behind: the modes, the pen and a pixel of the dialog's own canvas.
#include <cstdint>

#include "display/PaletteMan.h"
#include "panes/NpcDialogLayout.h"
#include "panes/Pane.h"
#include "support/PaneHarness.h"

struct NpcFrameRepaint {
  int32_t penMode = -1;
  uint16_t pen = 0;
  uint16_t pixel = 0;       // inside the dialog, where no picture lies
  uint16_t fillColour = 0;  // palette index 0 during the repaint
  uint16_t penColour = 0;   // palette index 31
};

inline uint16_t NpcFramePixel(Canvas& c, int32_t v, int32_t h) {
  int32_t pitch = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(c.GetPixels(&pitch));
  if (!base) return 0;
  const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
  c.Unlock();
  return value;
}

inline NpcFrameRepaint RepaintNpcFrame(Pane* dialog, PaneHarness& h) {
  NpcFrameRepaint out;
  NpcDialogLayout& layout = GetNpcDialogLayout();
  const PixMap top = layout.topImage, middle = layout.midImage, bottom = layout.botImage;
  layout.topImage = layout.midImage = layout.botImage = PixMap{};
  uint16_t* palette = PaletteMan::GetInstance() ? PaletteMan::GetInstance()->GetPalette(0) : nullptr;
  const uint16_t savedZero = palette ? palette[0] : 0;
  if (palette) palette[0] = 0x1234;
  out.fillColour = palette ? palette[0] : 0;
  out.penColour = palette ? palette[31] : 0;
  dialog->penMode = 3;
  dialog->SetForeColor(0x4321);
  dialog->Invalidate(nullptr);
  h.RunFrame();
  out.penMode = dialog->penMode;
  out.pen = dialog->GetForeColor();
  out.pixel = NpcFramePixel(*dialog, 1, 1);
  if (palette) palette[0] = savedZero;
  layout.topImage = top;
  layout.midImage = middle;
  layout.botImage = bottom;
  return out;
}
