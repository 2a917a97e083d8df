#pragma once
// The input method's candidate list: a framed box of numbered rows next to
// the caret of the focused text editor, above it when there is room. The
// list arrives as event kind 15 carrying a copy of the input method's
// candidate block; the host input method under SDL2 reports none, so there
// only scripted events fill it.
#include <cstdint>
#include <string>
#include <vector>

#include "panes/Pane.h"

// A candidate block as the input method hands it over (little-endian u32
// fields): size, style, count, selection, page start, page size, then one
// offset per candidate to its zero-terminated string within the block.
struct IMECandidatePage {
  std::vector<std::string> candidates;  // the shown page, in order
  uint32_t selected = 0;                // index within the page
  bool selectionOnPage = false;
};

// Reads the page a block shows; false when the block breaks a rule (short,
// size field past the bytes given, counts or page values that do not fit,
// offsets outside the block, a string without its terminator), in which case
// the list is hidden. At most kSlots candidates are kept; longer strings are
// cut to kSlotText bytes at a character.
bool ParseIMECandidateBlock(const uint8_t* block, size_t size, IMECandidatePage* out);

class IMECandidatePane : public Pane, public Singleton<IMECandidatePane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kSlots = 20;
  static constexpr size_t kSlotText = 127;
  static constexpr int32_t kRowHeight = 14;
  static constexpr int32_t kCharWidth = 6;

  IMECandidatePane();
  ~IMECandidatePane() override;

  void SetCaretPos(int32_t h, int32_t v);
  void SetShown(bool show);
  bool OnImeEvent(Event& event) override;
  void Draw() override;

  bool IsListShown() const { return listShown_ != 0; }
  int32_t CaretH() const { return caretH_; }
  int32_t CaretV() const { return caretV_; }
  int32_t Count() const { return count_; }
  uint32_t Selected() const { return selected_; }
  const char* Candidate(int32_t i) const { return (i >= 0 && i < count_) ? slots_[i] : ""; }

 private:
  void Place();

  char slots_[kSlots][kSlotText + 1] = {};
  int32_t caretH_ = -1;
  int32_t caretV_ = -1;
  uint32_t listShown_ = 0;
  int32_t count_ = 0;
  uint32_t selected_ = 0;
  int32_t rowHeight_ = 0;
  int32_t charWidth_ = 0;
};
