// The background story: its pages, the reveal and its glow, and the end.
#include "Adventure/story/BkStoryPane.h"

#include "Adventure/story/StoryScreens.h"
#include "core/Edition.h"
#include "core/Event.h"
#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/Window.h"

// Shows the background story: the constructor attaches the pane under the root, arms the reveal
// timer, reads chapter 1's first page and hides the cursor. Each reveal tick raises revealed_
// until every line's glow has run, then the page is ready and input may turn it. TurnPage reads
// the next page of the chapter while the last read stopped at a page end, otherwise it closes the
// text and moves to the next chapter, finishing after chapter 6. Draw sets the chapter palette,
// draws its picture and paints settled and glowing lines from revealed_.
const ClassInfo BkStoryPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// Rect order is top, left, bottom, right: a 640 by 480 frame.
constexpr Rect kBkStoryFrame{0, 0, 480, 640};

std::string BkStoryNumbered(const char* pattern, int32_t chapter) {
  std::string name = pattern;
  // Puts the chapter digit in place of the first '1': chapter 3 gives "bkstory3.epf"; one digit
  // only.
  name[name.find('1')] = static_cast<char>('0' + chapter);
  return name;
}
}  // namespace

std::string BkStoryPane::PictureName(int32_t chapter) { return BkStoryNumbered("bkstory1.epf", chapter); }
std::string BkStoryPane::PaletteName(int32_t chapter) { return BkStoryNumbered("backpal1.pal", chapter); }
std::string BkStoryPane::TextName(int32_t chapter) { return BkStoryNumbered("story1.tbl", chapter); }

BkStoryPane::BkStoryPane() : Pane(0, 0) {
  if (ScreenPane* root = ScreenPane::GetInstance()) {
    Attach(kBkStoryFrame, nullptr, root);
    RegisterInput(nullptr, nullptr);
  }
  // The timer is armed even when there is no root pane.
  SetTimer(kRevealTimer, kRevealMs);
  chapter_ = 1;
  lastRead_ = ReadPage();
  plat::ShowSystemCursor(false);
  cursorHidden_ = true;
}

BkStoryPane::~BkStoryPane() {
  // A pane deleted without its ending still gives the cursor back.
  if (cursorHidden_) plat::ShowSystemCursor(true);
}

int32_t BkStoryPane::ReadPage() {
  // The text stays open between pages; TurnPage closes it on a chapter change so this opens the
  // next chapter's text.
  if (!entry_.IsOpen()) entry_.OpenEntry(GetNationalArchive(), TextName(chapter_).c_str());
  return entry_.ReadPage(&lines_);
}

void BkStoryPane::ClearPage() {
  lines_.clear();
  revealed_ = 0;
}

bool BkStoryPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kRevealTimer) return false;
  if (!ready_) {
    ++revealed_;
    // Ready once the last line's glow has run all kGlowSteps ticks: 5 lines give ready at 13, an
    // empty page at 8.
    if (revealed_ == static_cast<int32_t>(lines_.size()) + kGlowSteps) ready_ = true;
    Invalidate(nullptr);
  }
  SetTimer(kRevealTimer, kRevealMs);
  return true;
}

void BkStoryPane::TurnPage() {
  ready_ = false;
  // Only a read that stopped at a page end stays in the chapter; any other result moves on to the
  // next.
  if (lastRead_ == StoryTextReader::kPageEnd) {
    ClearPage();
    lastRead_ = ReadPage();
  } else {
    ++chapter_;
    ClearPage();
    entry_.Close();
    if (chapter_ >= kFinishedChapter) {
      Finish();
      return;
    }
    lastRead_ = ReadPage();
  }
  Invalidate(nullptr);
}

bool BkStoryPane::OnMouseEvent(Event& event) {
  // Every input event counts as menu activity on double-byte editions, even after the end.
  if (IsDoubleByteEdition()) NoteMenuActivity();
  if (!finished_ && event.kind == kLeftUp && ready_) TurnPage();
  return true;
}

bool BkStoryPane::OnKeyEvent(Event& event) {
  if (IsDoubleByteEdition()) NoteMenuActivity();
  if (finished_ || event.kind != kKeyDown) return true;
  if (event.keyCode == kEscapeKey)
    Finish();
  else if ((event.keyCode == kEnterKey || event.keyCode == kSpaceKey) && ready_)
    TurnPage();
  return true;
}

void BkStoryPane::DrawLine(int32_t line, uint8_t colour, int32_t h, int32_t v) {
  if (line < 0 || line >= static_cast<int32_t>(lines_.size())) return;
  const std::string& text = lines_[static_cast<size_t>(line)];
  SetForeColorIndex(colour);
  MovePenTo(h + kTextLeft, kLineHeight * line + v + kTextTop);
  DrawText(text.data(), static_cast<int32_t>(text.size()), 0, 0);
}

void BkStoryPane::DrawGlowLine(int32_t line, uint8_t outline, uint8_t text) {
  // Four diagonal copies in the outline colour, then the text itself on top.
  DrawLine(line, outline, -1, -1);
  DrawLine(line, outline, 1, -1);
  DrawLine(line, outline, 1, 1);
  DrawLine(line, outline, -1, 1);
  DrawLine(line, text, 0, 0);
}

void BkStoryPane::Draw() {
  if (chapter_ >= kFinishedChapter) return;
  // The glow is the chapter palette's entries 208 to 239, read through
  // palette 0 as the text is drawn.
  if (ScreenPane* root = ScreenPane::GetInstance()) root->SetPalette(PaletteName(chapter_).c_str(), 0);
  // Black wherever the picture does not reach, or when it is missing.
  EraseAll();
  PixMap picture;
  ImageLib::GetImage(PictureName(chapter_).c_str(), 0, &picture);
  if (picture.pBaseAddr) DrawPixMap(&picture, &picture.bounds, &picture.bounds, 0, 0);
  const int32_t count = static_cast<int32_t>(lines_.size());
  // Lines whose glow has run out are painted in the settled colours 208 and 224.
  for (int32_t j = 0; j <= revealed_ - kGlowSteps && j < count; ++j) DrawGlowLine(j, kSettledOutline, kSettledText);
  // The newest line (k = 0) gets 223 and 239, each older one two entries lower, down to 209 and
  // 225 at k = 7.
  for (int32_t k = 0; k < kGlowSteps; ++k) {
    const int32_t j = revealed_ - k;
    if (j >= 0 && j < count)
      DrawGlowLine(j, static_cast<uint8_t>(kGlowOutline - 2 * k), static_cast<uint8_t>(kGlowText - 2 * k));
  }
}

void BkStoryPane::Finish() {
  if (finished_) return;
  finished_ = true;
  // The game palette comes back even when Escape ends the story before any drawing.
  if (ScreenPane* root = ScreenPane::GetInstance()) root->SetPalette(kGamePalette, 0);
  entry_.Close();
  if (cursorHidden_) {
    plat::ShowSystemCursor(true);
    cursorHidden_ = false;
  }
  KillAllTimers();
  Detach();
  UnregisterInput();
  // Without a bin the pane stays, only detached and deaf to input.
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
