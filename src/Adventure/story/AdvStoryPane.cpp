// The story movie pane: its timers, drawing, input and end.
#include "Adventure/story/AdvStoryPane.h"

#include <algorithm>
#include <cstring>

#include "Adventure/story/MovieEndedPacket.h"
#include "Adventure/story/TextRollPane.h"
#include "core/Event.h"
#include "core/FastFile.h"
#include "core/memoryman.h"
#include "display/DirectDrawCanvasCopyBits.h"
#include "display/VideoSystem.h"
#include "display/pcxutil.h"
#include "panes/BlackHole.h"

// Plays a story movie whose script the constructor reads from the archive through LoadScript; the
// constructor also notes whether the movie was seen before and adds the pane to the list of live
// panes. Start arms the first-picture, scroll and cross-fade timers, and OnTimer hands each tick
// to its step. The scroll step moves the text roll and picks the picture from how far it has
// rolled. Closing begins when the roll is done or on Escape, and runs kFadeSteps ticks before
// Finish. Finish leaves, records the name and sends the end; Close only leaves.
const ClassInfo AdvStoryPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// Every story pane alive, so that a restart can close them all.
std::vector<AdvStoryPane*>& AdvStoryLivePanes() {
  // Raw pointers: the constructor adds each pane and the destructor removes it, so only panes not
  // yet destroyed are listed.
  static std::vector<AdvStoryPane*> panes;
  return panes;
}
}  // namespace

AdvStoryPane::AdvStoryPane(const char* movieName, uint32_t replyValue)
    : Pane(drawmode::kOpaque, 0), replyValue_(replyValue), movieName_(movieName ? movieName : "") {
  SetInputLevel(kTopInputLevel);
  textPane_ = new TextRollPane;
  uint32_t size = 0;
  // With no name or no entry, LoadScript is not called and the movie has no lines and no pictures.
  const uint8_t* script = movieName_.empty() ? nullptr : GetAdvGArchive()->FindEntryData(movieName_.c_str(), &size);
  if (script) LoadScript(script, size);
  // Read once, so the recording made by this pane's own Finish does not change it.
  seenBefore_ = IsMovieSeen(movieName_);
  AdvStoryLivePanes().push_back(this);
}

AdvStoryPane::~AdvStoryPane() {
  auto& live = AdvStoryLivePanes();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  // Still ours when the pane was never thrown away as a whole.
  BlackHole::DestroyPaneNow(textPane_);
}

void AdvStoryPane::CloseAll() {
  // Loops over a copy so that panes leaving the list while they are closed do not disturb the
  // loop.
  const std::vector<AdvStoryPane*> open = AdvStoryLivePanes();
  for (AdvStoryPane* pane : open) pane->Close();
}

// Thrown-away panes stay listed until destroyed, with finished_ set; only unfinished ones count.
int32_t AdvStoryPane::OpenCount() {
  int32_t n = 0;
  for (AdvStoryPane* pane : AdvStoryLivePanes())
    if (!pane->finished_) ++n;
  return n;
}

void AdvStoryPane::Start() {
  currentIndex_ = 0;
  SetTimer(kFirstPictureTimer, 0);
  // The scroll and cross-fade steps rearm themselves with the value they receive as a, here
  // kStepMs.
  SetTimer(kScrollTimer, 0, kStepMs);
  SetTimer(kCrossFadeTimer, 0, kStepMs);
  textPane_->Attach(*BoundsRect(), nullptr, this);
  // The first line starts just below the bottom edge.
  textPane_->SetOffset(-Height());
  textPane_->Scroll();
}

bool AdvStoryPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // All four timer ids lie in this range, so after the end each tick is still claimed but does
  // nothing.
  if (finished_) return id >= kScrollTimer && id <= kClosingTimer;
  switch (id) {
    case kFirstPictureTimer:
      if (!pictures_.empty() && currentIndex_ < pictures_.size()) ShowPicture(pictures_[currentIndex_]);
      return true;
    case kScrollTimer:
      ScrollStep(a);
      return true;
    case kCrossFadeTimer:
      CrossFadeStep(a);
      return true;
    case kClosingTimer:
      ClosingStep(a, b);
      return true;
    default:
      return false;
  }
}

void AdvStoryPane::ScrollStep(uintptr_t a) {
  const int32_t offset = textPane_->GetOffset();
  const int32_t textHeight = textPane_->GetTotalHeight();
  // The offset started at minus the pane height, so reaching the text height means the last line
  // has left the top; the timer is not rearmed and the roll stops.
  if (offset >= textHeight) {
    // Escape may have started the closing fade already: one fade only.
    if (!closing_) BeginClosing();
    return;
  }
  textPane_->SetOffset(offset + 1);
  textPane_->Scroll();
  // The pictures are spread evenly over the whole roll.
  const int64_t total = int64_t{textHeight} + Height();
  if (total > 0 && !pictures_.empty()) {
    // Example: height 480, text 1520, so total 2000, with 4 pictures; offset 19 gives progress 500
    // and index 500*4/2000 = 1. The clamp keeps the index below the picture count.
    const int64_t progress = std::clamp<int64_t>(int64_t{offset} + 1 + Height(), 0, total - 1);
    const uint64_t index = static_cast<uint64_t>(progress) * pictures_.size() / static_cast<uint64_t>(total);
    if (index != currentIndex_ && index < pictures_.size()) ShowPicture(pictures_[index]);
    currentIndex_ = static_cast<uint32_t>(index);
  }
  SetTimer(kScrollTimer, static_cast<uint32_t>(a), a);
}

void AdvStoryPane::CrossFadeStep(uintptr_t a) {
  // Counts down from kFadeSteps one per tick, redrawing each time; at zero the old picture is
  // freed.
  if (fadeCounter_ > 0) {
    --fadeCounter_;
    Invalidate(nullptr);
  } else {
    previous_.reset();
  }
  SetTimer(kCrossFadeTimer, static_cast<uint32_t>(a), a);
}

void AdvStoryPane::BeginClosing() {
  // The fourth argument arrives as b in ClosingStep, which counts it down one per tick.
  SetTimer(kClosingTimer, kStepMs, kStepMs, kFadeSteps);
  closing_ = true;
}

void AdvStoryPane::ClosingStep(uintptr_t a, uintptr_t b) {
  // b runs from kFadeSteps down to 1, giving that many darkening steps; at 0 the movie finishes.
  if (b == 0 || b > static_cast<uintptr_t>(kFadeSteps)) {
    Finish();
    return;
  }
  const int32_t level = static_cast<int32_t>(b);
  // Copy modes only: the pixels stay, the root composes them darker.
  textPane_->SetCopyMode(drawmode::kBlendKeyedFirst + level);
  textPane_->InvalidateOnScreen(*textPane_->BoundsRect());
  SetCopyMode(drawmode::kFadeFirst + level);
  InvalidateOnScreen(*BoundsRect());
  SetTimer(kClosingTimer, static_cast<uint32_t>(a), a, b - 1);
}

void AdvStoryPane::ShowPicture(const Picture& picture) {
  if (picture.fade == 1) {
    previous_ = std::move(current_);
    fadeCounter_ = kFadeSteps;
  } else {
    fadeCounter_ = 0;
    current_.reset();
  }
  uint16_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  // On a failed decode current_ stays empty: a cut shows black, and a cross-fade shows the old
  // picture only while the count runs.
  if (DecodePcx16(picture.pcx.data(), picture.pcx.size(), &pixels, &width, &height, -1, nullptr, nullptr) != 0 ||
      !pixels || width <= 0 || height <= 0) {
    if (pixels) MemoryMan::Free(pixels);
    Invalidate(nullptr);
    return;
  }
  std::unique_ptr<Canvas> canvas(VideoSystem::CreateMemoryCanvas(width, height));
  int32_t pitch = 0;
  // A canvas that cannot be locked is dropped and current_ stays empty.
  uint16_t* dst = canvas->HasPixels() ? canvas->Lock(&pitch) : nullptr;
  if (dst) {
    // Two bytes a pixel, copied row by row because the canvas pitch can differ from the decoded
    // width.
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    for (int32_t y = 0; y < height; ++y)
      std::memcpy(reinterpret_cast<uint8_t*>(dst) + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                  pixels + static_cast<size_t>(y) * static_cast<size_t>(width), rowBytes);
    canvas->EndDraw();
    current_ = std::move(canvas);
  }
  MemoryMan::Free(pixels);
  Invalidate(nullptr);
}

void AdvStoryPane::DrawPicture(Canvas* picture, int32_t mode) {
  // The picture is drawn from the top-left corner, cut to whichever of pane and picture is
  // smaller.
  const Rect area{0, 0, std::min(picture->Height(), Height()), std::min(picture->Width(), Width())};
  if (area.IsEmpty()) return;
  CopyBits(picture, &area, &area, mode);
}

void AdvStoryPane::Draw() {
  // Right after a cross-fade starts (k = 32) only the old picture shows; from k = 31 to 1 the new
  // one is blended over it with mode offsets 1 to 31; at 0 it is opaque.
  const int32_t k = fadeCounter_;
  // Black wherever no picture covers the pane.
  EraseAll();
  if (k > 0 && previous_) DrawPicture(previous_.get(), drawmode::kOpaque);
  if (current_ && k < kFadeSteps)
    DrawPicture(current_.get(), k > 0 ? drawmode::kBlendFirst + (kFadeSteps - k) : drawmode::kOpaque);
}

bool AdvStoryPane::OnKeyEvent(Event& event) {
  // A movie seen for the first time cannot be cut short.
  if (event.kind == kKeyDown && event.keyCode == kEscapeKey && seenBefore_ && !closing_ && !finished_) BeginClosing();
  return true;
}

// Every mouse event is swallowed.
bool AdvStoryPane::OnMouseEvent(Event&) { return true; }

void AdvStoryPane::Leave() {
  // Set first so that timer ticks still queued do nothing.
  finished_ = true;
  if (textPane_) textPane_->Detach();
  Detach();
  UnregisterInput();
  KillAllTimers();
  TextRollPane* text = textPane_;
  textPane_ = nullptr;
  if (BlackHole* bin = BlackHole::GetInstance()) {
    bin->ThrowPane(this);
    bin->ThrowPane(text);
  } else {
    // With no bin the pane is only detached, and the destructor, if ever run, destroys the text
    // pane.
    textPane_ = text;
  }
}

void AdvStoryPane::Finish() {
  if (finished_) return;
  Leave();
  // Only an ended movie is recorded and answered; Close does neither.
  RecordMovieSeen(movieName_);
  SendMovieEnded();
}

void AdvStoryPane::Close() {
  if (!finished_) Leave();
}

void AdvStoryPane::SendMovieEnded() { ::SendMovieEnded(replyValue_); }
