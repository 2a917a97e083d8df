// The game-over, continue and title screens.
#include "Adventure/story/GameOverPane.h"

#include <algorithm>

#include "Adventure/story/MovieEndedPacket.h"
#include "core/FastFile.h"
#include "display/DirectDrawCanvasCopyBits.h"
#include "display/VideoSystem.h"
#include "display/pcxutil.h"
#include "panes/BlackHole.h"

// Shows an end screen: Start copies the screen into snapshot_ and, for game over or continue, a
// tinted copy into tinted_, loads the picture and chooses the first state. Step drives one state
// machine on one timer: kBlend raises level_ to kLevels while Draw blends the tint over the
// snapshot; kFadeOut lowers it with fade copy modes; kPictureIn raises it again over the picture,
// and kPictureOut lowers it to zero. At kDone the movie-ended reply goes out once, and the pane
// closes itself when closeWhenDone_ is set. A plain fade skips the blend, and any other kind
// starts at the picture.
const ClassInfo GameOverPane::classInfo(nullptr, &Pane::classInfo);

GameOverPane::GameOverPane(uint32_t replyValue, int32_t kind, const char* pictureName, bool closeWhenDone)
    : Pane(drawmode::kOpaque, 0),
      replyValue_(replyValue),
      pictureName_(pictureName ? pictureName : ""),
      kind_(kind),
      closeWhenDone_(closeWhenDone) {}

GameOverPane::~GameOverPane() { FreePicture(); }

// Format 2 is read as 5-5-5, anything else as 5-6-5. The weights add up to 128; 565 white gives
// (1178 + 4725 + 465) / 128 = 49, clamped to 31, because green has six bits.
uint16_t GameOverPane::RedMonochrome(uint16_t pixel, int32_t pixelFormat) {
  const bool is555 = pixelFormat == 2;
  const uint32_t red = is555 ? (pixel >> 10) & 31 : (pixel >> 11) & 31;
  const uint32_t green = is555 ? (pixel >> 5) & 31 : (pixel >> 5) & 63;
  const uint32_t blue = pixel & 31;
  const uint32_t grey = std::min<uint32_t>((38 * red + 75 * green + 15 * blue) / 128, 31);
  return static_cast<uint16_t>(grey << (is555 ? 10 : 11));
}

void GameOverPane::PrepareSnapshot() {
  // Both are reset first, so with no screen they stay null and the blend and fade draw nothing.
  snapshot_.reset();
  tinted_.reset();
  Canvas* screen = VideoSystem::GetScreenCanvas();
  if (!screen || screen->Width() <= 0 || screen->Height() <= 0) return;
  const int32_t w = screen->Width(), h = screen->Height();
  snapshot_.reset(VideoSystem::CreateMemoryCanvas(w, h));
  tinted_.reset(VideoSystem::CreateMemoryCanvas(w, h));
  const Rect whole{0, 0, h, w};
  snapshot_->CopyBits(screen, &whole, &whole, drawmode::kOpaque);
  snapshot_->EndDraw();
  if (kind_ == kGameOver) {
    tinted_->CopyBits(screen, &whole, &whole, drawmode::kOpaque);
    int32_t pitch = 0;
    uint16_t* p = tinted_->Lock(&pitch);
    if (p) {
      const int32_t format = VideoSystem::GetPixelFormat();
      for (int32_t y = 0; y < h; ++y) {
        // The pitch is in bytes, so rows are stepped through a byte pointer.
        uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(p) + static_cast<size_t>(y) * pitch);
        for (int32_t x = 0; x < w; ++x) row[x] = RedMonochrome(row[x], format);
      }
    }
  } else if (kind_ == kContinue) {
    tinted_->CopyBits(screen, &whole, &whole, drawmode::kGreyFirst);
  }
  tinted_->EndDraw();
  screen->EndDraw();
}

void GameOverPane::FreePicture() {
  if (picture_.pBaseAddr) picture_.Free();
  picture_ = PixMap{};
}

void GameOverPane::LoadPicture() {
  FreePicture();
  uint32_t size = 0;
  const uint8_t* data = pictureName_.empty() ? nullptr : GetAdvGArchive()->FindEntryData(pictureName_.c_str(), &size);
  if (!data) return;
  uint16_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  if (DecodePcx16(data, size, &pixels, &width, &height, -1, nullptr, nullptr) != 0 || !pixels) {
    // A buffer returned with a failure is freed through picture_ and FreePicture.
    if (pixels) {
      picture_.pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
      FreePicture();
    }
    return;
  }
  picture_.pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
  picture_.rowBytes = width * 2;
  // Rect order is top, left, bottom, right.
  picture_.bounds = Rect{0, 0, height, width};
  picture_.paletteId = -1;
}

void GameOverPane::Start() {
  PrepareSnapshot();
  LoadPicture();
  switch (kind_) {
    case kGameOver:
    case kContinue:
      state_ = kBlend;
      level_ = 0;
      break;
    case kPlainFade:
      state_ = kFadeOut;
      level_ = kLevels;
      break;
    default:
      state_ = kPictureIn;
      level_ = 0;
      // The picture comes up at once; the step arms the timer.
      Step();
      return;
  }
  Invalidate(nullptr);
  SetTimer(kStepTimer, kStepMs, kStepMs, 0);
}

bool GameOverPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kStepTimer) return false;
  Step();
  return true;
}

void GameOverPane::Step() {
  const Rect whole = *BoundsRect();
  // The hold states replace this with their longer delay.
  uint32_t delay = kStepMs;
  switch (state_) {
    case kBlend:
      Invalidate(nullptr);
      if (level_ < kLevels) {
        ++level_;
        SetCopyMode(drawmode::kOpaque);
      } else {
        if (snapshot_ && tinted_) {
          // Bakes the tint into the snapshot so that the fade-out darkens the tinted screen; null
          // rects copy the whole canvas.
          snapshot_->CopyBits(tinted_.get(), nullptr, nullptr, drawmode::kOpaque);
          snapshot_->EndDraw();
        }
        state_ = kFadeOut;
        delay = kTintHoldMs;
      }
      break;
    case kFadeOut:
      InvalidateOnScreen(whole);
      // From kLevels down to 0, then the picture state starts at level 0, which the copy mode
      // below also uses.
      if (level_ > 0) {
        --level_;
      } else {
        state_ = kPictureIn;
        Invalidate(nullptr);
      }
      SetCopyMode(drawmode::kFadeFirst + level_);
      break;
    case kPictureIn:
      InvalidateOnScreen(whole);
      // At full level the picture holds for kPictureHoldMs before fading out.
      if (level_ >= kLevels) {
        state_ = kPictureOut;
        delay = kPictureHoldMs;
      } else {
        ++level_;
        SetCopyMode(drawmode::kFadeFirst + level_);
      }
      break;
    case kPictureOut:
      InvalidateOnScreen(whole);
      if (level_ > 0) {
        --level_;
        SetCopyMode(drawmode::kFadeFirst + level_);
        break;
      }
      // The timer is not rearmed, so the reply is sent once.
      state_ = kDone;
      SendMovieEnded(replyValue_);
      if (closeWhenDone_) Close();
      return;
    default:
      return;
  }
  SetTimer(kStepTimer, delay, kStepMs, 0);
}

void GameOverPane::Draw() {
  switch (state_) {
    case kBlend:
      if (snapshot_) CopyBits(snapshot_.get(), nullptr, nullptr, drawmode::kOpaque);
      if (tinted_) CopyBits(tinted_.get(), nullptr, nullptr, drawmode::kBlendFirst + level_);
      break;
    case kFadeOut:
      if (snapshot_) CopyBits(snapshot_.get(), nullptr, nullptr, drawmode::kOpaque);
      break;
    case kPictureIn:
    case kPictureOut:
      EraseAll();
      if (picture_.pBaseAddr) DrawPixMap(&picture_, &picture_.bounds, &picture_.bounds, drawmode::kOpaque, 0);
      break;
    default:
      break;
  }
}

// Sends no reply, whatever the state.
void GameOverPane::Close() {
  KillAllTimers();
  UnregisterInput();
  Detach();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

void GameOverPane::TearDown() {
  // Closes the instance, if any, without a reply.
  if (GameOverPane* pane = GetInstance()) pane->Close();
}
