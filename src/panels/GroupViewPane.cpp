// The group flap: its pictures, its text and its fold timer.
#include "panels/GroupViewPane.h"

#include "display/ImageLib.h"
#include "panels/PanelSupport.h"
#include "panes/TextEditPane.h"

const ClassInfo GroupViewPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// The layer code of the flap (copied with its colour key).
constexpr int32_t kGroupViewCopyMode = 1;
constexpr uint32_t kGroupViewEditorFlags = 2;
}  // namespace

// The flap is attached at kFrame under the floating parent as soon as it is built, and its
// editor's view and content both take the text rectangle's size.
GroupViewPane::GroupViewPane() : Pane(kGroupViewCopyMode, 0) {
  Attach(kFrame, nullptr, panels::FloatingParent());
  const int32_t w = kTextRect.Width(), h = kTextRect.Height();
  editor_ = new TextEditPane(w, h, w, h, kTextColour, kTextBackColour, 0, 0, kGroupViewEditorFlags);
  // The member list is shown read-only.
  editor_->SetEditable(0);
  editor_->Attach(kTextRect, nullptr, this);
}

GroupViewPane::~GroupViewPane() {
  // Timers are killed first so that no fold timer reaches the pane once it is being torn down.
  KillAllTimers();
  if (editor_) {
    editor_->Detach();
    // The editor leaves through the bin, and the pointer is cleared so later SetText calls do
    // nothing.
    panels::ThrowAway(editor_);
    editor_ = nullptr;
  }
  Detach();
}

void GroupViewPane::SetText(const char* text) {
  if (!editor_) return;
  editor_->Clear();
  if (text && *text) editor_->InsertText(text);
  Invalidate(nullptr);
}

void GroupViewPane::Open() {
  // Opening shows the folded picture for kFoldTime; OnTimer then clears folding_ and redraws the
  // pane unfolded.
  opening_ = 1;
  folding_ = 1;
  Show();
  Invalidate(nullptr);
  SetTimer(kFoldTimer, kFoldTime);
}

// Closing also shows the folded picture first, but because opening_ is 0 the timer hides the flap
// instead of unfolding it.
void GroupViewPane::Close() {
  opening_ = 0;
  folding_ = 1;
  Invalidate(nullptr);
  SetTimer(kFoldTimer, kFoldTime);
}

void GroupViewPane::Draw() {
  EraseAll();
  PixMap picture;
  // While folding, the editor is hidden so the member text never sits over the folded picture,
  // which covers only kFoldedRect.
  if (folding_) {
    if (editor_) editor_->Hide();
    ImageLib::GetImage(kFoldedImage, 0, &picture);
    if (picture.pBaseAddr) DrawPixMap(&picture, &picture.bounds, &kFoldedRect, 1, 0);
    return;
  }
  if (editor_) editor_->Show();
  ImageLib::GetImage(kOpenImage, 0, &picture);
  if (picture.pBaseAddr) DrawPixMap(&picture, &picture.bounds, &kFrame, 1, 0);
}

bool GroupViewPane::OnTimer(uint32_t, uintptr_t, uintptr_t) {
  folding_ = 0;
  // The same timer serves both Open and Close, and opening_ decides which way it goes.
  if (opening_)
    Invalidate(nullptr);
  else
    Hide();
  return true;
}
