#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Adventure/story/StoryTextReader.h"
#include "panes/Pane.h"

// The background story over the whole screen: six illustrated chapters of
// text pages ("story1.tbl" to "story6.tbl" of "national.dat"), each page's
// lines revealed one by one with a short glow that runs down the chapter
// palette's entries 223/239 to 208/224. A click, Enter or Space turns a page
// that has been revealed; Escape ends the story at once. The pane hides the
// mouse cursor while it is open, swallows all input, and on leaving puts
// back the game palette and the cursor.
class BkStoryPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kRevealTimer = 0;
  static constexpr uint32_t kRevealMs = 150;
  static constexpr int32_t kGlowSteps = 8;
  static constexpr int32_t kChapters = 6;
  static constexpr uint16_t kFinishedChapter = 7;
  static constexpr size_t kMaxLines = 16;
  static constexpr size_t kLineBytes = 79;
  static constexpr int32_t kLineHeight = 28;
  static constexpr int32_t kTextLeft = 74;
  static constexpr int32_t kTextTop = 36;
  static constexpr uint8_t kSettledOutline = 208;
  static constexpr uint8_t kSettledText = 224;
  static constexpr uint8_t kGlowOutline = 223;
  static constexpr uint8_t kGlowText = 239;
  static constexpr uint8_t kEnterKey = 13;
  static constexpr uint8_t kSpaceKey = 32;
  static constexpr uint8_t kEscapeKey = 27;
  // The main menu's palette, which the game comes back to.
  static constexpr const char* kGamePalette = "qorvin.pal";

  // Attaches itself under the root pane over the whole screen, registers its
  // input and shows chapter 1's first page; needs the root pane.
  BkStoryPane();
  ~BkStoryPane() override;

  // The next page of the current chapter's text, opening it first when no
  // text is open: 1 when the page ended at '&', 2 at the end of the text.
  int32_t ReadPage();
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void Draw() override;
  // Draws one page line with its pen at (h + 74, 28 * line + v + 36).
  void DrawLine(int32_t line, uint8_t colour, int32_t h, int32_t v);
  // Puts back the game palette and the cursor and takes the pane away.
  void Finish();

  // The chapter's picture and palette names, N in place of the 1.
  static std::string PictureName(int32_t chapter);
  static std::string PaletteName(int32_t chapter);
  static std::string TextName(int32_t chapter);

  // What tests read.
  uint16_t Chapter() const { return chapter_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  int32_t Revealed() const { return revealed_; }
  bool IsReady() const { return ready_; }
  int32_t LastRead() const { return lastRead_; }
  bool IsFinished() const { return finished_; }

 private:
  void TurnPage();
  void ClearPage();
  void DrawGlowLine(int32_t line, uint8_t outline, uint8_t text);

  uint16_t chapter_ = 1;
  std::vector<std::string> lines_;
  StoryTextReader entry_{kLineBytes, kMaxLines, true};
  int32_t revealed_ = 0;
  bool ready_ = false;
  int32_t lastRead_ = 0;
  bool finished_ = false;
  bool cursorHidden_ = false;
};
