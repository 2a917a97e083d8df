// The board list dialog and its list.
#include "bulletin/BoardListDialog.h"

#include <algorithm>
#include <cstring>

#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScrollableControlPane.h"

const ClassInfo BoardListPane::classInfo(nullptr, &ListPane::classInfo);
const ClassInfo BoardListDialog::classInfo(nullptr, &BulletinDialogPane::classInfo);

// The growth step is at least 1, even when the server lists no boards.
BoardListPane::BoardListPane(int32_t growthStep, int16_t rowWidth)
    : ListPane(sizeof(BoardRow), std::max(growthStep, 1), rowWidth, kRowHeight, 0, 1, 1) {}

void BoardListPane::AddBoard(int16_t number, const char* name) {
  BoardRow row{};
  row.number = number;
  // The row is zeroed and at most 255 bytes are copied, so the name always ends in a zero. A null
  // name stays empty.
  if (name) std::strncpy(row.name, name, sizeof row.name - 1);
  AppendItem(&row);
}

bool BoardListPane::RequestArticleList() {
  const BoardRow* row = Row(Selection());
  if (!row) return false;
  // This asks for the newest page of the selected board; the board number goes out as unsigned.
  bulletin::SendListRequest(static_cast<uint16_t>(row->number), bulletin::kNewestNumber, bulletin::kPageCount);
  return true;
}

void BoardListPane::OnItemDoubleClick() {
  Pane* host = GetParent();
  // The list sits inside its scroll pane, so the dialog is the list's grandparent.
  if (auto* dialog = dynamic_cast<BoardListDialog*>(host ? host->GetParent() : nullptr)) dialog->ViewSelected();
}

void BoardListPane::DrawItem(int32_t index, void* item, const Rect& rect) {
  const auto* row = static_cast<const BoardRow*>(item);
  SetForeColorIndex(index == Selection() ? kSelectedPen : kPen);
  SetBackColorIndex(kBackColour);
  // The baseline is the row's middle plus 6: a row from 40 to 58 draws at 55.
  MovePenTo(rect.left, (rect.top + rect.bottom) / 2 + kBaselineDrop);
  // strnlen is bounded by the field, so a name that fills all 256 bytes is still measured within
  // the row.
  DrawText(row->name, static_cast<int32_t>(strnlen(row->name, sizeof row->name)), 0, 0);
}

BoardListDialog::BoardListDialog(const Rect& frame, const bulletin::BoardListBody& body, const Rect& boardFrame)
    : BulletinDialogPane(0),
      slide_(*this, SlideAnimator::Rules{SlideAnimator::WholeThirds(boardFrame), [this] { Close(); }}) {
  slide_.SetFullFrame(boardFrame);
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  // Without a GUI nothing is built, and the dialog is never marked built.
  if (!gui) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  SetTitle(body.title.c_str());
  // Rows are 90 narrower than the frame, clamped to 0..32767: a 300-wide frame gives 210, and a
  // 60-wide one gives 0.
  const auto width = static_cast<int16_t>(std::clamp(frame.Width() - kRowInset, 0, 0x7FFF));
  list_ = new BoardListPane(static_cast<int32_t>(body.boards.size()), width);
  for (const bulletin::BoardEntry& b : body.boards) {
    list_->AddBoard(b.number, b.name.c_str());
    // A failed row stops the build before any control is added.
    if (GetFatalError() != 0) return;
  }
  // The add order fixes the control indices as the Control enum expects: View 0, Quit 1, list 2.
  AddControl(gui->CreateImageButton("View"));
  AddControl(gui->CreateImageButton("Quit"));
  Rect listRect;
  gui->GetControlRect(&listRect, "BoardList");
  AddControl(new ScrollableControlPane(&listRect, list_));
  if (GetFatalError() != 0) return;
  SetFocusControl(kList);
  SetDefaultControl(kView);
  SetCancelControl(kQuit);
  SetFrame(frame);
  StartSlideIn();
  // This runs after the list exists, so View starts disabled while nothing is selected.
  UpdateControls();
  MarkBuilt();
}

BoardListDialog::~BoardListDialog() = default;

void BoardListDialog::OnControlEvent(int32_t index, int32_t) {
  if (index == kView)
    ViewSelected();
  else if (index == kQuit)
    StartSlideOut();
}

void BoardListDialog::UpdateControls() {
  ControlPane* view = GetControl(kView);
  if (!view) return;
  const bool selected = list_ && list_->Row(list_->Selection()) != nullptr;
  // The control's state is changed only when it differs from what the selection needs.
  if (selected && !view->IsEnabled())
    view->Enable();
  else if (!selected && view->IsEnabled())
    view->Disable();
}

void BoardListDialog::ViewSelected() {
  if (!list_ || !list_->Row(list_->Selection())) return;
  // The wait starts before the request leaves: an answer inside the send
  // must find the session awaiting it.
  if (BulletinSession* owner = Owner()) owner->BeginListRequest();
  list_->RequestArticleList();
}

void BoardListDialog::StartSlideIn() { slide_.SlideIn(); }

void BoardListDialog::StartSlideOut() { slide_.SlideOut(); }

bool BoardListDialog::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // The slide's own timers are handled first; any other timer goes to the base.
  if (slide_.OnTimer(id, a)) return true;
  return BulletinDialogPane::OnTimer(id, a, b);
}
