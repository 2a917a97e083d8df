// The root pane: construction, the frame (pass 2 and the present), the frame
// timers and the screenshot key.
#include "panes/ScreenPane.h"

#include <algorithm>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/General2.h"
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"
#include "panes/PaneRoles.h"
#include "panes/Screen.h"
#include "platform/Display.h"

const ClassInfo ScreenPane::classInfo(nullptr, &Pane::classInfo);

namespace {
Rect ScreenPaneOffset(const Rect& r, int32_t dv, int32_t dh) {
  return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}

Rect ScreenPaneCut(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
               std::min(a.right, b.right)};
  return r.IsEmpty() ? Rect{} : r;
}

// What of r is left outside `cover` when that is one rectangle: r less a
// band of whole rows or columns at one of its edges, or nothing.
Rect ScreenPaneUncovered(Rect r, const Rect& cover) {
  if (cover.IsEmpty()) return r;
  if (cover.left <= r.left && cover.right >= r.right) {
    if (cover.top <= r.top && cover.bottom > r.top)
      r.top = std::min(r.bottom, cover.bottom);
    else if (cover.bottom >= r.bottom && cover.top < r.bottom)
      r.bottom = std::max(r.top, cover.top);
  } else if (cover.top <= r.top && cover.bottom >= r.bottom) {
    if (cover.left <= r.left && cover.right > r.left)
      r.left = std::min(r.right, cover.right);
    else if (cover.right >= r.right && cover.left < r.right)
      r.right = std::max(r.left, cover.left);
  }
  return r.IsEmpty() ? Rect{} : r;
}

bool DisplayActive() {
  VideoSystem* v = VideoSystem::GetInstance();
  return v && v->IsActive();
}

// More pieces than any pane composes itself in; a larger count is refused.
constexpr int32_t kMaxDrawRects = 64;
}  // namespace

ScreenPane::ScreenPane(int16_t width, int16_t height, int32_t, const char* paletteFile) : Pane(0, 0) {
  SetPalette(paletteFile, 0);
  for (Point& p : hotSpots_) p = Point{kHotSpotV, kHotSpotH};
  if (!InitCursor()) return;
  if (Screen* s = Screen::GetInstance()) s->SetOwnerPane(this);
  const Rect whole{0, 0, height, width};
  CreateSubCanvas(VideoSystem::GetScreenCanvas(), whole);
  SetFrame(whole);
  // Every pane beneath the root shares the top level on its path, so a
  // modal window's level shuts out nothing beneath it; the screen fade
  // alone passes the root's lift by (EventDispatcher::PushScreenHold).
  SetInputLevel(kTopInputLevel);
  ready_ = true;
}

ScreenPane::~ScreenPane() {
  for (Canvas*& c : shapes_) {
    VideoSystem::DestroyCanvas(c);
    c = nullptr;
  }
  VideoSystem::DestroyCanvas(save_);
  VideoSystem::DestroyCanvas(work_);
  save_ = work_ = nullptr;
  Screen* s = Screen::GetInstance();
  if (s && s->RootPane() == this) s->SetOwnerPane(nullptr);
}

void ScreenPane::ResetFrameValues() {
  fullRedraw_ = 0;
  screenRect_ = Rect{0, 0, 480, 640};
  screenshotCounter_ = -1;
}

void ScreenPane::SetPalette(const char* paletteFile, int32_t slot) {
  if (PaletteMan* pm = PaletteMan::GetInstance(); pm && paletteFile) pm->LoadPalette(slot, paletteFile, nullptr);
  presentPending_ = 1;
}

void ScreenPane::Start() {
  if (DisplayActive()) Refresh();
  SetTimer(kFrameTimer, kFrameInterval, 0, 0);
}

void ScreenPane::ForceFullRedraw() {
  fullRedraw_ = 1;
  presentPending_ = 1;
}

void ScreenPane::Refresh() {
  if (drawingSuspended_ || pane_roles::IsClosing()) return;
  Screen* s = Screen::GetInstance();
  if (!s || s->IsDrawing()) return;
  s->SetDrawing(true);
  s->PrepareFrame(fullRedraw_ > 0);
  s->SetDrawing(false);
  s->RemovePendingPanes();

  s->SetDrawing(true);
  BeginDraw();
  copies_.clear();
  ComposeNodes(s, 0, 0);
  RunComposeCopies();
  SetClipRegion(nullptr);
  EndDraw();
  s->SetDrawing(false);
  s->RemovePendingPanes();

  if (!presentPending_ && fullRedraw_ <= 0) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  PresentFrame();
  presentPending_ = 0;
}

void ScreenPane::PresentFrame() {
  // The frame and the cursor put back over it reach the window as one.
  plat::BeginFrameShow();
  VideoSystem* video = VideoSystem::GetInstance();
  if (video && video->IsActive()) {
    if (VideoSystem::IsWindowed() == VideoSystem::kWindowed) {
      // A window is shown only where the frame changed; the cursor comes
      // off first, so that the pixels saved under it stay those of the frame.
      if (fullRedraw_ > 0) changed_.UnionRect(screenRect_);
      Rect r = changed_.GetRect();
      if (!r.IsEmpty()) {
        EraseCursor();
        video->PresentRects(&r, 1);
      }
    } else {
      video->Present();
      cursorOnDisplay_ = false;
    }
  }
  changed_.SetEmpty();
  DrawCursor();
  plat::EndFrameShow();
}

void ScreenPane::ComposeNodes(HierList* list, int32_t originV, int32_t originH) {
  Screen* s = Screen::GetInstance();
  const PaneNode* ownerNode = list->OwnerEntry() ? Screen::NodeOf(list->OwnerEntry()) : s->OwnerNode();
  if (!Screen::IsNodeAlive(ownerNode)) return;
  const Pane* owner = ownerNode->pane;
  // A pane's children are cut where the pane's own drawing is: a view whose
  // canvas is larger than the area it shows keeps its labels and balloons
  // inside that area too.
  const Rect clip = ScreenPaneOffset(
      ScreenPaneCut(ScreenPaneCut(*owner->BoundsRect(), owner->ValidArea().GetRect()), owner->GetClipRect()), originV,
      originH);

  for (int32_t i = 0; i < list->GetCount(); ++i) {
    PaneNode* node = Screen::NodeOf(list->EntryAt(i));
    if (!Screen::IsNodeAlive(node)) return;
    Pane* p = node->pane;
    if (node->removed || !p->inTree_ || !p->IsVisible()) continue;
    const int32_t v = originV + p->v_, h = originH + p->h_;
    p->origin_ = Point{v, h};
    if (fullRedraw_ > 0 || node->copyFlag) {
      presentPending_ = 1;
      // The root's own node is its back buffer: copying it onto itself
      // would change nothing.
      if (p->copyMode_ != kNeverComposed && p != this) {
        const Rect local =
            ScreenPaneCut(ScreenPaneCut(node->copyArea.GetRect(), *p->BoundsRect()), p->ValidArea().GetRect());
        const Rect area = ScreenPaneCut(ScreenPaneOffset(local, v, h), clip);
        if (!area.IsEmpty()) {
          const Rect dest = area;
          const Rect source = ScreenPaneOffset(dest, -v, -h);
          const int32_t n = p->GetDrawRects(nullptr);
          if (n > 0 && n <= kMaxDrawRects) {
            Rect rects[kMaxDrawRects];
            p->GetDrawRects(rects);
            for (int32_t k = 0; k < n; ++k) {
              Rect piece;
              if (!::IntersectRect(source, rects[k], &piece)) continue;
              copies_.push_back({node, p, area, piece, ScreenPaneOffset(piece, v, h), p->copyMode_});
            }
          } else if (n == 0) {
            copies_.push_back({node, p, area, source, dest, p->copyMode_});
          }
          changed_.UnionRect(dest);
        }
      }
      node->copyFlag = 0;
      node->copyArea.SetEmpty();
    }
    // GetDrawRects is the pane's own code: find the entry again.
    HierList::Entry* e = list->EntryAt(i);
    if (Screen::NodeOf(e) != node) return;
    if (e->child) ComposeNodes(e->child, v, h);
  }
}

void ScreenPane::RunComposeCopies() {
  const size_t n = copies_.size();
  replaced_.resize(n);
  readsBack_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const ComposeCopy& c = copies_[i];
    replaced_[i] = CopyReplaces(c.pane, c.source, c.dest, c.mode);
    readsBack_[i] = MayReadPixelsOf(c.pane) ? 1 : 0;
  }
  for (size_t i = 0; i < n; ++i) {
    const ComposeCopy& c = copies_[i];
    // Cut by every later copy that replaces a whole edge band of it, up to
    // a copy that reads the back buffer and so sees what lies below it.
    Rect d = c.dest;
    for (size_t j = i + 1; j < n && !readsBack_[j] && !d.IsEmpty(); ++j) d = ScreenPaneUncovered(d, replaced_[j]);
    if (d.IsEmpty() || !Screen::IsNodeAlive(c.node) || c.node->pane != c.pane) continue;
    const Rect s = ScreenPaneOffset(d, c.source.top - c.dest.top, c.source.left - c.dest.left);
    SetClipRect(&c.clip);
    CopyBits(c.pane, &s, &d, c.mode);
  }
  copies_.clear();
}

bool ScreenPane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown || event.keyCode != kScreenshotKey) return false;
  SaveScreenshot();
  return true;
}

bool ScreenPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (fullRedraw_ > 0) --fullRedraw_;
  const int16_t count = static_cast<int16_t>(a);
  const int16_t interval = static_cast<int16_t>(b);
  const uint32_t every = static_cast<uint32_t>(std::max<int16_t>(interval, 0));
  switch (id) {
    case kFrameTimer:
      if (DisplayActive()) Refresh();
      SetTimer(kFrameTimer, kFrameInterval, 0, 0);
      return true;
    case 1:
    case 2:
    case 4:
      if (count > 0) SetTimer(id, every, static_cast<uint16_t>(count - 1), static_cast<uint16_t>(interval));
      return true;
    case kSuspendTimer:
      if (count > 0) {
        drawingSuspended_ = 1;
        SetTimer(id, every, static_cast<uint16_t>(count - 1), static_cast<uint16_t>(interval));
      } else {
        drawingSuspended_ = 0;
      }
      return true;
    default:
      return false;
  }
}
