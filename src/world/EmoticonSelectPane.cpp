// The emoticon window: its layout, drawing, mouse and keys.
#include "world/EmoticonSelectPane.h"

#include <cstring>
#include <string>

#include "core/Event.h"
#include "display/ImageLib.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneRoles.h"
#include "world/HumanPane.h"
#include "world/PlayerPanels.h"
#include "world/UserPane.h"

const ClassInfo EmoticonSelectPane::classInfo(nullptr, &Pane::classInfo);

namespace {

constexpr uint8_t kEmoticonKeyEscape = 27;
constexpr uint8_t kEmoticonKeyF7 = 139;

// The names, shared by every window the program makes.
char g_emoticonNames[EmoticonSelectPane::kEmoticonCount][EmoticonSelectPane::kCaptionBytes];

// The rectangle moved by dv rows and dh columns.
Rect EmoticonMoved(const Rect& r, int32_t dv, int32_t dh) {
  return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}

// Lets go of the pressed button in the window row, and with redrawButton also repaints the
// emoticon button. Without installed panels nothing happens.
void EmoticonRowRelease(bool redrawButton) {
  PlayerPanels* panels = PlayerPanels::Installed();
  if (!panels) return;
  if (redrawButton) panels->InvalidateEmoticonButton();
  panels->ClearPressedButton();
}

}  // namespace

EmoticonSelectPane::EmoticonSelectPane() : Pane(0, 0) {
  // Every construction rewrites the shared name table. A null name becomes empty, and a long one
  // is cut to 127 bytes plus its terminator.
  for (int32_t i = 0; i < kEmoticonCount; ++i) {
    const char* name = HumanPane::GetEmoticonText(i, false);
    std::strncpy(g_emoticonNames[i], name ? name : "", kCaptionBytes - 1);
    g_emoticonNames[i][kCaptionBytes - 1] = 0;
  }
  GUI* gui = GUI::GetInstance();
  // Without a GUI the window has no background, no images and no slot rectangles.
  if (!gui) return;
  // Whoever builds the window keeps the layout it had current.
  LayoutScope scope(layout_file::kEmoticons);
  gui->LoadControlImage(0, &background_, "Noname");
  Rect first, second;
  gui->GetControlRect(&first, "Emot0");
  gui->GetControlRect(&second, "Emot1");
  gui->GetControlRect(&captionRect_, "Description");
  std::string names[kStates];
  int32_t frames[kStates] = {};
  // All three state images are named by the first emoticon's control.
  for (int32_t s = 0; s < kStates; ++s) gui->GetControlImageName(s, &names[s], &frames[s], "Emot0");
  std::string secondName;
  int32_t secondFrame = 0;
  gui->GetControlImageName(0, &secondName, &secondFrame, "Emot1");
  // The later emoticons are laid out by the step from Emot0 to Emot1. With Emot1 40 pixels right
  // of Emot0 and its image frame 3 later, emoticon 5 sits 200 pixels right and uses frames 15
  // after each of Emot0's state frames. The step is taken from the normal state only and applied
  // to all three; int64 keeps the difference from overflowing.
  const int64_t frameStep = int64_t{secondFrame} - frames[0];
  const int32_t dv = second.top - first.top;
  const int32_t dh = second.left - first.left;
  for (int32_t i = 0; i < kEmoticonCount; ++i) {
    rects_[i] = EmoticonMoved(first, i * dv, i * dh);
    for (int32_t s = 0; s < kStates; ++s)
      if (!names[s].empty()) GUI::LoadGuiFrame(names[s].c_str(), frames[s] + i * frameStep, &images_[i][s]);
  }
}

EmoticonSelectPane::~EmoticonSelectPane() = default;

void EmoticonSelectPane::Open() {
  // Each opening starts with nothing hovered. Without a back pane the window is not attached.
  hovered_ = -1;
  Pane* parent = pane_roles::BackPane();
  if (!parent) return;
  Attach(MainLayout().emoticonDialogRect, nullptr, parent);
  RegisterInput(nullptr, parent);
}

void EmoticonSelectPane::Close() {
  Detach();
  UnregisterInput();
}

void EmoticonSelectPane::SetCaption(const char* text) {
  std::strncpy(caption_, text ? text : "", kCaptionBytes - 1);
  caption_[kCaptionBytes - 1] = 0;
}

void EmoticonSelectPane::SetCurrent(int32_t i) {
  // Values outside 0..7 fall back to 0, so the name table is never read out of range.
  current_ = i >= 0 && i < kEmoticonCount ? i : 0;
  SetCaption(g_emoticonNames[current_]);
}

int32_t EmoticonSelectPane::EmoticonAt(int32_t v, int32_t h) const {
  for (int32_t i = 0; i < kEmoticonCount; ++i)
    if (v >= rects_[i].top && v < rects_[i].bottom && h >= rects_[i].left && h < rects_[i].right) return i;
  return -1;
}

void EmoticonSelectPane::Draw() {
  if (background_.pBaseAddr) {
    const Rect whole{0, 0, Height(), Width()};
    DrawPixMap(&background_, nullptr, &whole, 0, 0);
  }
  for (int32_t i = 0; i < kEmoticonCount; ++i) {
    // The hovered image wins over the current one. State 0 is not drawn here.
    const PixMap* image = i == hovered_ ? &images_[i][1] : i == current_ ? &images_[i][2] : nullptr;
    if (!image || !image->pBaseAddr) continue;
    const Rect& b = image->bounds;
    // The image's own bounds place it within the emoticon's slot.
    const Rect to{rects_[i].top + b.top, rects_[i].left + b.left, rects_[i].top + b.bottom, rects_[i].left + b.right};
    DrawPixMap(image, nullptr, &to, 0, 0);
  }
  const auto n = static_cast<int32_t>(std::strlen(caption_));
  SetForeColorIndex(static_cast<uint8_t>(kCaptionColour));
  SetBackColorIndex(static_cast<uint8_t>(kCaptionBackColour));
  // The text is centred by a fixed 6-pixel character width: a 120-pixel caption box and 10
  // characters start it 30 pixels in, with the pen on the box's bottom edge.
  MovePenTo(captionRect_.left + (captionRect_.Width() - kCaptionCharWidth * n) / 2, captionRect_.bottom);
  DrawText(caption_, n, 0, 0);
}

void EmoticonSelectPane::Choose(int32_t i) {
  // The chosen name stays as the caption for the next opening. The choice goes to the user pane if
  // there is one, then the button is released and redrawn and the window hides.
  SetCaption(g_emoticonNames[i]);
  if (UserPane* user = UserPane::GetInstance()) user->SendEmoticon(i);
  EmoticonRowRelease(true);
  Close();
}

bool EmoticonSelectPane::OnMouseEvent(Event& event) {
  // The slot is looked up for every event, even for kinds that ignore it.
  const int32_t at = EmoticonAt(event.v, event.h);
  switch (event.kind) {
    case kMouseMove:
      // Only a change of slot repaints anything: the old slot, the new slot and the caption.
      if (at != hovered_) {
        if (hovered_ >= 0) Invalidate(&rects_[hovered_]);
        if (at >= 0) Invalidate(&rects_[at]);
        hovered_ = at;
        // Off the emoticons the last name stays.
        if (at >= 0) SetCaption(g_emoticonNames[at]);
        Invalidate(&captionRect_);
      }
      return true;
    case kLeftDown:
      if (at >= 0) Choose(at);
      return true;
    default:
      // Other mouse events are reported as unhandled.
      return false;
  }
}

bool EmoticonSelectPane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown) return false;
  const uint8_t key = event.keyCode;
  if (key == kEmoticonKeyEscape) {
    EmoticonRowRelease(true);
    Close();
    return true;
  }
  // Digits 1 to 8 choose emoticons 0 to 7.
  if (key >= '1' && key <= '8') {
    Choose(key - '1');
    return true;
  }
  // 9 and 0 are taken and do nothing.
  if (key == '9' || key == '0') return true;
  // R hides the window and releases the button without repainting it.
  if (key == 'R' || key == 'r') {
    Close();
    EmoticonRowRelease(false);
    return true;
  }
  // These keys hide the window too, but return false, reporting the key as unhandled.
  if (key == 'E' || key == 'Q' || key == 'W' || key == 'e' || key == 'q' || key == 'w' || key == kEmoticonKeyF7) {
    Close();
    EmoticonRowRelease(false);
    return false;
  }
  return false;
}
