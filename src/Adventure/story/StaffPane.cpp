// The staff credits: the scroll, its drawing and the end.
#include "Adventure/story/StaffPane.h"

#include "Adventure/story/BkStoryPane.h"
#include "Adventure/story/StoryScreens.h"
#include "Adventure/story/StoryTextReader.h"
#include "core/Edition.h"
#include "core/Event.h"
#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/Window.h"

const ClassInfo StaffPane::classInfo(nullptr, &Pane::classInfo);

// Attaches and registers input only when a root pane exists, but the scroll timer starts either
// way.
StaffPane::StaffPane() : Pane(0, 0) {
  if (ScreenPane* root = ScreenPane::GetInstance()) {
    Attach(Rect{0, 0, 480, 640}, nullptr, root);
    RegisterInput(nullptr, nullptr);
  }
  SetTimer(kScrollTimer, kScrollMs);
  scrollLine_ = kFirstScrollLine;
  pixelOffset_ = 0;
  ReadText();
  plat::ShowSystemCursor(false);
  // The flag lets Finish or the destructor, whichever runs first, show the cursor again exactly
  // once.
  cursorHidden_ = true;
  ImageLib::GetGuiImage(kPictureName, 0, &picture_);
}

StaffPane::~StaffPane() {
  // A pane deleted without its ending still gives the cursor back.
  if (cursorHidden_) plat::ShowSystemCursor(true);
}

void StaffPane::ReadText() {
  StoryTextReader reader(kLineBytes, kMaxLines, false);
  reader.OpenEntry(GetNationalArchive(), kTextName);
  reader.ReadPage(&lines_);
}

bool StaffPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kScrollTimer) return false;
  // Each 20 ms tick lifts the text one pixel; on the 28th tick the offset wraps to 0 and the band
  // moves one line down the list.
  if (++pixelOffset_ >= kRowHeight) {
    pixelOffset_ = 0;
    ++scrollLine_;
  }
  Invalidate(nullptr);
  SetTimer(kScrollTimer, kScrollMs);
  // This is checked after rearming, since Finish kills all timers. With 10 lines the scroll ends
  // when scrollLine_ reaches 10: 24 rows of 28 ticks, about 13.4 s.
  if (scrollLine_ >= static_cast<int32_t>(lines_.size())) Finish();
  return true;
}

bool StaffPane::OnMouseEvent(Event& event) {
  if (IsDoubleByteEdition()) NoteMenuActivity();
  if (event.kind == kLeftUp) Finish();
  return true;
}

bool StaffPane::OnKeyEvent(Event& event) {
  if (IsDoubleByteEdition()) NoteMenuActivity();
  if (event.kind == kKeyDown && event.keyCode == kEscapeKey) Finish();
  return true;
}

void StaffPane::Draw() {
  EraseAll();
  if (picture_.pBaseAddr) DrawPixMap(&picture_, &picture_.bounds, &picture_.bounds, 0, 0);
  SetForeColorIndex(kTextColour);
  for (int32_t i = kFirstRow; i <= kLastRow; ++i) {
    const int32_t line = scrollLine_ + i;
    if (line < 0 || line >= static_cast<int32_t>(lines_.size())) continue;
    const std::string& text = lines_[static_cast<size_t>(line)];
    // Row i's pen stands at 28 * i + 36, less the offset: row 3 at 120 and row 13 at 400 before
    // the first pixel moves.
    MovePenTo(kTextLeft, kRowHeight * i + kTextTop - pixelOffset_);
    DrawText(text.data(), static_cast<int32_t>(text.size()), 0, 0);
  }
}

void StaffPane::Finish() {
  // A click, Escape and the last tick may all call this, but only the first call acts.
  if (finished_) return;
  finished_ = true;
  if (ScreenPane* root = ScreenPane::GetInstance()) root->SetPalette(BkStoryPane::kGamePalette, 0);
  if (cursorHidden_) {
    plat::ShowSystemCursor(true);
    cursorHidden_ = false;
  }
  KillAllTimers();
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
