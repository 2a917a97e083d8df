#pragma once
// The board list: the boards the server offers, one row each. View asks for
// the selected board's newest articles; Quit slides the dialog out. It
// slides in from the right edge of the board frame in thirds, 100 ms apart,
// and leaves the same way, closing the session at the end.
#include <cstdint>

#include "bulletin/BulletinDialogPane.h"
#include "panels/SlideAnimator.h"
#include "panes/ListPane.h"

namespace bulletin {
struct BoardListBody;
}

// A row: the board number and its zero-terminated name.
struct BoardRow {
  int16_t number;
  char name[256];
};
static_assert(sizeof(BoardRow) == 258);

class BoardListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int16_t kRowHeight = 18;
  static constexpr uint8_t kSelectedPen = 88;
  static constexpr uint8_t kPen = 20;
  static constexpr uint8_t kBackColour = 255;
  static constexpr int32_t kBaselineDrop = 6;

  BoardListPane(int32_t growthStep, int16_t rowWidth);

  void AddBoard(int16_t number, const char* name);
  // The list request for the selected board; false without a selection.
  bool RequestArticleList();
  const BoardRow* Row(int32_t index) const { return static_cast<const BoardRow*>(GetItem(index)); }

  void OnItemDoubleClick() override;
  void DrawItem(int32_t index, void* item, const Rect& rect) override;
};

class BoardListDialog : public BulletinDialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lbdlist.txt";
  enum Control : int32_t { kView = 0, kQuit = 1, kList = 2 };
  // The list's rows are this much narrower than the frame.
  static constexpr int32_t kRowInset = 90;

  // frame: where the dialog stands; boardFrame: what it slides within.
  BoardListDialog(const Rect& frame, const bulletin::BoardListBody& body, const Rect& boardFrame);
  ~BoardListDialog() override;

  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // The list request for the selected board, and the session's wait for it.
  void ViewSelected();
  void StartSlideIn();
  void StartSlideOut();

  BoardListPane* List() const { return list_; }
  const SlideAnimator& Slide() const { return slide_; }

 private:
  BoardListPane* list_ = nullptr;
  SlideAnimator slide_;
};
