// The page dialogs' layout, read once from "lmsg.txt".
#include "panes/MessageLayout.h"

#include "core/ArchiveCaches.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"

namespace {

// The single record, filled on the first LoadMessageLayout.
MessageLayout g_messageLayout;

}  // namespace

// Registers the reset and the loaded test with the archive caches under this label.
QV_ARCHIVE_CACHE("page dialogs' layout", &ResetMessageLayout, [] { return g_messageLayout.loaded; });

MessageLayout& GetMessageLayout() { return g_messageLayout; }

// The record returns to its defaults with loaded false, so the next LoadMessageLayout reads the
// file again.
void ResetMessageLayout() { g_messageLayout = MessageLayout{}; }

// Without the GUI singleton it returns with loaded still false, so a later call tries again.
// Heights are the pictures' bottom edges and the frame width is the top picture's right edge, so a
// picture that fails to load gives 0.
void LoadMessageLayout() {
  MessageLayout& l = g_messageLayout;
  if (l.loaded) return;
  GUI* gui = GUI::GetInstance();
  if (!gui) return;

  gui->LoadLayout(layout_file::kMessage);
  // A picture that does not load stays empty and counts 0 high and wide.
  gui->LoadControlImage(0, &l.topImage, "TopImage");
  gui->LoadControlImage(0, &l.midImage, "MidImage");
  gui->LoadControlImage(0, &l.botImage, "BotImage");
  l.topHeight = l.topImage.bounds.bottom;
  l.midHeight = l.midImage.bounds.bottom;
  l.botHeight = l.botImage.bounds.bottom;
  l.frameWidth = static_cast<int16_t>(l.topImage.bounds.right);
  Rect r;
  const char* const buttonNames[4] = {"Btn1", "Btn2", "Btn3", "Btn4"};
  for (int i = 0; i < 4; ++i) l.buttons[i] = *gui->GetControlRect(&r, buttonNames[i]);
  l.text = *gui->GetControlRect(&r, "Description");
  l.textHeight = l.text.bottom - l.text.top;

  // Each button is moved by the frame's left edge horizontally and its right edge vertically. For
  // example, with SimpleMessage at left 50 and right 300, a button {320,80,340,140} becomes
  // {20,30,40,90}.
  const Rect simple = *gui->GetControlRect(&r, "SimpleMessage");
  // No name: the control found last, "SimpleMessage" itself.
  gui->LoadControlImage(0, &l.simpleImage, nullptr);
  const char* const simpleNames[3] = {"smBtn1", "smBtn2", "smBtn3"};
  for (int i = 0; i < 3; ++i) {
    const Rect b = *gui->GetControlRect(&r, simpleNames[i]);
    l.simpleButtons[i] = Rect{b.top - simple.right, b.left - simple.left, b.bottom - simple.right, b.right - simple.left};
  }

  // Set only after every read. A layout manager that throws partway leaves the record unloaded.
  l.loaded = true;
}
