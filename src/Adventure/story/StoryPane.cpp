// The story dialog: its text scroll, picture fade, drawing and closing.
#include "Adventure/story/StoryPane.h"

#include <algorithm>

#include "Adventure/LocalServer.h"
#include "core/Event.h"
#include "display/VideoSystem.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"

const ClassInfo StoryPane::classInfo(nullptr, &DialogPane::classInfo);

StoryPane::StoryPane(const Rect& frame, const char* text) : DialogPane("StoryPane", 0, 0) {
  // The control's rectangle is in the pane's own coordinates, so a frame 480 high and 640 wide
  // gives {10, 10, 470, 630}.
  const Rect inner{kInset, kInset, frame.Height() - kInset, frame.Width() - kInset};
  text_ = new StaticTextControlPane2(nullptr, 1, kTextColour, 0, &inner, 0, 0);
  AddControl(text_);
  if (text) SetText(text);
  if (ScreenPane* root = ScreenPane::GetInstance()) {
    Attach(frame, nullptr, root);
    RegisterInput(nullptr, nullptr);
  }
  finished_ = 0;
}

StoryPane::~StoryPane() = default;

TextEditPane* StoryPane::Editor() const { return text_ ? text_->Editor() : nullptr; }

void StoryPane::SetText(const char* text) {
  TextEditPane* editor = Editor();
  if (!editor) return;
  // Replaces the whole text and puts the caret at the start; a null text leaves the editor empty.
  editor->ChangeFlag(kPixelScrollBit, 1);
  editor->DeleteRange(0, editor->GetTextLength());
  editor->InsertText(text ? text : "");
  editor->SetSelection(0, 0);
}

void StoryPane::Start() {
  finished_ = 0;
  if (TextEditPane* editor = Editor()) editor->SetSelection(0, 0);
  // Each scroll step is a single timer shot, and ScrollStep rearms it until the end of the text.
  SetTimer(kScrollTimer, kScrollMs);
}

void StoryPane::SetPicture(const PixMap* picture) {
  // The old picture is cleared first, so a missing or empty picture, or a canvas that cannot be
  // made, leaves the dialog with none and StartPictureFade then does nothing.
  picture_.reset();
  pictureRect_ = Rect{};
  if (!picture || !picture->pBaseAddr || picture->bounds.IsEmpty()) return;
  const Rect& b = picture->bounds;
  std::unique_ptr<Canvas> copy(VideoSystem::CreateMemoryCanvas(b.Width(), b.Height()));
  if (!copy || !copy->HasPixels()) return;
  const Rect whole{0, 0, b.Height(), b.Width()};
  copy->DrawPixMap(picture, &b, &whole, 0, 0);
  copy->EndDraw();
  picture_ = std::move(copy);
  // The copy is drawn at the picture's own bounds within the pane, and the caller's pixels may go
  // afterwards.
  pictureRect_ = b;
}

void StoryPane::StartPictureFade(uint32_t intervalMs) {
  if (!picture_) return;
  fadeLevel_ = kFirstFadeLevel;
  // The interval rides along as the timer's first value, which FadeStep reads back to rearm:
  // levels 10 to 42 take 32 steps, which is 3.2 s at 100 ms.
  SetTimer(kFadeTimer, intervalMs, intervalMs);
}

bool StoryPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Once the dialog is closed, its own timers are swallowed without acting and all others are left
  // unhandled.
  if (closed_) return id == kScrollTimer || id == kFadeTimer;
  if (id == kScrollTimer) {
    ScrollStep();
    return true;
  }
  if (id == kFadeTimer) {
    FadeStep(a);
    return true;
  }
  return DialogPane::OnTimer(id, a, b);
}

void StoryPane::ScrollStep() {
  TextEditPane* editor = Editor();
  const int32_t position = editor ? editor->GetScrollPosition(ScrollablePane::kVertical) : 0;
  const int32_t range = editor ? editor->GetScrollRange(ScrollablePane::kVertical) : 0;
  // Without an editor both values are 0, so the text counts as shown at once and the editor below
  // is never touched. For example, with range 35 and position 30 the text scrolls to 35, and the
  // next tick stops.
  if (position >= range) {
    finished_ = 1;
    return;
  }
  editor->ScrollTo(ScrollablePane::kVertical, position, std::min(position + kScrollStep, range));
  SetTimer(kScrollTimer, kScrollMs);
}

void StoryPane::FadeStep(uintptr_t interval) {
  // At the last level the timer is not rearmed, so the fade stays there.
  if (fadeLevel_ >= static_cast<uint32_t>(kLastFadeLevel)) return;
  ++fadeLevel_;
  Invalidate(nullptr);
  SetTimer(kFadeTimer, static_cast<uint32_t>(interval), interval);
}

void StoryPane::DrawFrame() {
  DialogPane::DrawFrame();
  if (!picture_) return;
  const Rect source{0, 0, pictureRect_.Height(), pictureRect_.Width()};
  // The picture goes over the frame, with the current fade level passed to the copy.
  CopyBitsSoft(picture_.get(), &source, &pictureRect_, static_cast<int32_t>(fadeLevel_), 0);
}

bool StoryPane::ClosesOnInput() const { return finished_ == 1 && !closed_; }

bool StoryPane::OnMouseEvent(Event& event) {
  if ((event.kind == kLeftUp || event.kind == kRightUp) && ClosesOnInput()) {
    Close();
    return true;
  }
  return DialogPane::OnMouseEvent(event);
}

bool StoryPane::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown && ClosesOnInput()) {
    Close();
    return true;
  }
  return DialogPane::OnKeyEvent(event);
}

void StoryPane::Close() {
  if (closed_) return;
  closed_ = true;
  KillAllTimers();
  UnregisterInput();
  Detach();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
  // The local server hears of the close only after the pane has left the screen and its input.
  if (LocalServer* server = LocalServer::GetInstance()) server->PostStoryEvent();
}
