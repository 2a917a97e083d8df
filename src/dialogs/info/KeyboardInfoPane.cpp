// The help page's keyboard guide: reading "lkey.txt", choosing a key by its
// picture and drawing the chosen key's description.
#include "dialogs/info/KeyboardInfoPane.h"

#include <cstdio>
#include <cstring>

#include "core/Event.h"
#include "dialogs/info/InfoRect.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"

const ClassInfo KeyboardInfoPane::classInfo(nullptr, &Pane::classInfo);

namespace {

constexpr int32_t kKeyboardCopyMode = 1;
constexpr int32_t kKeyboardTextCell = 6;
constexpr int32_t kKeyboardTextHeight = 12;

Rect KeyboardMoved(const Rect& r, const Rect& by) {
  return Rect{r.top + by.top, r.left + by.left, r.bottom + by.top, r.right + by.left};
}

}  // namespace

bool InfoPictureOpaqueAt(const PixMap& picture, int32_t v, int32_t h) {
  const Rect& b = picture.bounds;
  if (!picture.pBaseAddr || v < 0 || h < 0 || v >= b.Height() || h >= b.Width()) return false;
  // 16-bit pictures (no palette) keep two bytes a pixel.
  const size_t bytesPerPixel = picture.paletteId < 0 ? 2 : 1;
  // For a 16-bit picture with rowBytes 40, the pixel at v = 2, h = 3 starts at byte 2*40 + 3*2 =
  // 86 and takes bytes 86 and 87; both 0 means transparent.
  const size_t at =
      static_cast<size_t>(v) * static_cast<size_t>(picture.rowBytes) + static_cast<size_t>(h) * bytesPerPixel;
  // The offset is also checked against the stored pixel size, so bounds larger than the pixel
  // buffer read nothing beyond it.
  if (picture.rowBytes <= 0 || at + bytesPerPixel > picture.PixelBytes()) return false;
  const uint8_t* p = picture.pBaseAddr + at;
  return bytesPerPixel == 2 ? (p[0] | p[1]) != 0 : p[0] != 0;
}

KeyboardInfoPane::KeyboardInfoPane() : Pane(kKeyboardCopyMode, 0) {
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(layout_file::kKeys)) return;
  gui->LoadControlImage(0, &background_, "Noname");
  gui->GetControlRect(&contentRect_, "CONTENT");
  Rect hotkey;
  gui->GetControlRect(&hotkey, "HOTKEY");
  // The layout's control rectangles are relative to the content area. Adding its top-left moves
  // them to page coordinates, the ones KeyAtPoint and Draw use.
  hotkeyRect_ = KeyboardMoved(hotkey, contentRect_);
  gui->LoadControlImage(0, &hotkeyImage_, nullptr);
  for (int32_t i = 0; i < kKeys; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "KEY%02d", static_cast<int>(i));
    Rect r;
    gui->GetControlRect(&r, name);
    keyRect_[static_cast<size_t>(i)] = KeyboardMoved(r, contentRect_);
    gui->LoadControlImage(0, &keyImage_[static_cast<size_t>(i)], nullptr);
  }
  // Makes DESC the control that the unnamed image loads below read from. Its frames 0 to 11 become
  // the descriptions of keys 0 to 11.
  gui->FindControl("DESC");
  for (int32_t i = 0; i < kKeys; ++i) gui->LoadControlImage(i, &descImage_[static_cast<size_t>(i)], nullptr);
}

int32_t KeyboardInfoPane::KeyAtPoint(int32_t v, int32_t h) const {
  for (int32_t i = 0; i < kKeys; ++i) {
    const Rect& r = keyRect_[static_cast<size_t>(i)];
    // The point is made relative to the key's rectangle, so the picture decides the key's shape.
    // Where rectangles overlap, the lowest index that is opaque there wins.
    if (InfoRectHolds(r, v, h) && InfoPictureOpaqueAt(keyImage_[static_cast<size_t>(i)], v - r.top, h - r.left))
      return i;
  }
  return kNoKey;
}

bool KeyboardInfoPane::OnMouseEvent(Event& event) {
  // Every event inside the page is consumed. A left press on no key clears the choice, and the
  // page is redrawn only when the choice changes.
  if (!InfoRectHolds(*BoundsRect(), event.v, event.h)) return false;
  if (event.kind == kLeftDown) {
    const int32_t key = KeyAtPoint(event.v, event.h);
    if (key != selectedKey_) {
      selectedKey_ = key;
      Invalidate(nullptr);
    }
  }
  return true;
}

void KeyboardInfoPane::Draw() {
  if (background_.pBaseAddr) DrawPixMap(&background_, &background_.bounds, &background_.bounds, 1, 0);
  if (hotkeyImage_.pBaseAddr) DrawPixMap(&hotkeyImage_, &hotkeyImage_.bounds, &hotkeyRect_, 1, 0);
  if (selectedKey_ >= 0 && selectedKey_ < kKeys) {
    const size_t k = static_cast<size_t>(selectedKey_);
    const PixMap& desc = descImage_[k];
    if (desc.pBaseAddr) {
      const Rect dst = KeyboardMoved(desc.bounds, contentRect_);
      DrawPixMap(&desc, &desc.bounds, &dst, 1, 0);
    }
    // The key picture goes last, over the description, at the key's own rectangle. Returning here
    // keeps the hint off the page while a key is chosen.
    if (keyImage_[k].pBaseAddr) DrawPixMap(&keyImage_[k], &keyImage_[k].bounds, &keyRect_[k], 1, 0);
    return;
  }
  // The hint is centred in the gap between the content top and the hotkey strip: with the content
  // top at 40 and the hotkey top at 100, its line sits at 40 + (60 - 12) / 2 = 64.
  hint_.Draw(*this, contentRect_, contentRect_.top + (hotkeyRect_.top - contentRect_.top - kKeyboardTextHeight) / 2,
             kKeyboardTextCell);
}
