#pragma once
// The short coloured notices over the lower left of the map: two lines of
// text, each character in its own colour with a one-pixel shadow, that
// fade out two seconds after the last notice and come back with the next.
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"

class GameMessagePane : public Pane, public Singleton<GameMessagePane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kLineHeight = 14;
  static constexpr int32_t kCellWidth = 6;
  static constexpr uint32_t kFadeStartTimer = 4096;
  static constexpr uint32_t kFadeStepTimer = 4097;
  static constexpr uint32_t kFadeDelay = 2000;
  static constexpr uint32_t kFadeStepInterval = 50;
  static constexpr uintptr_t kFadeSteps = 32;
  static constexpr int32_t kShownLayer = 1;
  static constexpr int32_t kHiddenLayer = 7;
  static constexpr int32_t kFirstBlendLayer = 43;
  static constexpr uint8_t kShadowColour = 31;
  // Where the game screen puts it: two lines of 48 characters.
  static constexpr Rect kGameFrame{282, 3, 310, 300};

  // Attaches itself under parent at rect.
  GameMessagePane(Pane* parent, const Rect& rect);
  ~GameMessagePane() override;

  // A notice: byte 10 breaks the line, a full line drops the rest (a
  // double-byte character that would not fit whole is dropped too).
  void AddText(const char* text, uint8_t red, uint8_t green, uint8_t blue);
  // The line break on its own.
  void ScrollLine();

  void Draw() override;
  int32_t GetDrawRects(Rect* out) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t LineCount() const { return lineCount_; }
  int32_t Columns() const { return columns_; }
  // Line 0 is the oldest (top), LineCount() - 1 the current one.
  std::vector<uint8_t> LineBytes(int32_t line) const;
  // The colour of a cell as 0xRRGGBB.
  uint32_t CellColour(int32_t line, int32_t column) const;
  int32_t PendingScroll() const { return pendingScroll_; }
  int32_t TextWidth() const { return textWidth_; }
  uint32_t Generation() const { return generation_; }
  const Rect& DrawnArea() const { return drawnArea_; }

 private:
  struct Line {
    std::vector<uint32_t> cells;
    bool dirty = false;
    int32_t length = 0;
  };
  Line& Current() { return lines_[lines_.size() - 1]; }
  void BreakLine();
  void StoreCell(uint8_t byte, uint32_t colour);
  void DrawLine(const Line& line, int32_t bottom);

  Rect rect_;
  int32_t lineCount_ = 0;
  int32_t columns_ = 0;
  std::vector<Line> lines_;
  int32_t column_ = 0;
  int32_t pendingScroll_ = 0;
  int32_t textWidth_ = 0;
  uint32_t generation_ = 0;
  Rect drawnArea_{};
};

// Hands notices to the pane while it exists (the world view's sink).
void ShowGameMessageOnPane(const char* text, uint8_t red, uint8_t green, uint8_t blue);
