// The long text menus and their list.
#include "dialogs/TaskListDialog.h"

#include <cstring>

#include "core/General2.h"
#include "panes/ButtonControlPane.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PortraitControlPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"

// The list panes and the dialogs each form their own chain: ArgumentedTextMenuPane builds on
// TaskListPane, and ArgumentedTextMenuDialog builds on TextMenuDialog, which builds on
// TaskListDialog.
const ClassInfo TaskListPane::classInfo(nullptr, &ListPane::classInfo);
const ClassInfo ArgumentedTextMenuPane::classInfo(nullptr, &TaskListPane::classInfo);
const ClassInfo TaskListDialog::classInfo(nullptr, &MerchantDialogPane::classInfo);
const ClassInfo TextMenuDialog::classInfo(nullptr, &TaskListDialog::classInfo);
const ClassInfo ArgumentedTextMenuDialog::classInfo(nullptr, &TextMenuDialog::classInfo);

namespace {
constexpr int32_t kTaskListDescriptionColour = 255;
}  // namespace

// The list stores raw Task records of sizeof(Task) bytes each. An entry count or cell width below
// 1 is raised to 1, so an empty menu still gets a list of nonzero size.
TaskListPane::TaskListPane(int32_t cellWidth, int32_t entryCount, uint32_t npcId, uint8_t kind)
    : ListPane(static_cast<int32_t>(sizeof(Task)), entryCount > 0 ? entryCount : 1,
               static_cast<int16_t>(cellWidth > 0 ? cellWidth : 1), kRowHeight, 0, 1, 1),
      kind_(kind),
      npcId_(npcId) {}

TaskListPane::~TaskListPane() = default;

// At most sizeof(t.text) - 1 bytes are copied, counted in bytes, so a long text is cut at that
// byte count.
void TaskListPane::AddTask(uint16_t id, const std::string& text) {
  Task t;
  t.id = id;
  std::memcpy(t.text, text.data(), text.size() < sizeof(t.text) - 1 ? text.size() : sizeof(t.text) - 1);
  AppendItem(&t);
}

void TaskListPane::SetOwner(TaskListDialog* owner) { owner_ = LiveRef<TaskListDialog>(owner); }

// Without a valid selection nothing is sent. Otherwise the record is copied out of the list's
// storage, and its id is passed to SendReply.
void TaskListPane::SendSelected() {
  const int32_t s = Selection();
  if (s < 0 || s >= GetItemCount()) return;
  Task t;
  std::memcpy(&t, GetItem(s), sizeof(t));
  SendReply(t.id);
}

// A double-click goes through the owner's CommitSelection, so the same send runs as for the OK
// button. When owner_ yields null, nothing is sent.
void TaskListPane::OnItemDoubleClick() {
  if (TaskListDialog* d = owner_.Get()) d->CommitSelection();
}

// The plain list sends the kind, the NPC id and the entry id. ArgumentedTextMenuPane defines its
// own SendReply that also sends its argument.
void TaskListPane::SendReply(uint16_t id) { merchant_reply::SendEntry(kind_, npcId_, id); }

void TaskListPane::DrawItem(int32_t index, void* item, const Rect& rect) {
  if (!item) return;
  const auto* t = static_cast<const Task*>(item);
  SetForeColorIndex(index == Selection() ? kSelectedColour : kRowColour);
  SetBackColorIndex(kRowColour);
  // The pen starts at the row's left plus the margin, 6 pixels below the row's vertical middle.
  MovePenTo(rect.left + kListTextMargin, (rect.top + rect.bottom) / 2 + 6);
  // The length is bounded by the buffer size, so an unterminated text is drawn only up to the end
  // of the buffer.
  DrawText(t->text, static_cast<int32_t>(strnlen(t->text, sizeof(t->text))), 0, 0);
}

ArgumentedTextMenuPane::ArgumentedTextMenuPane(int32_t cellWidth, int32_t entryCount, uint32_t npcId, uint8_t kind,
                                               std::string argument)
    : TaskListPane(cellWidth, entryCount, npcId, kind), argument_(std::move(argument)) {}

void ArgumentedTextMenuPane::SendReply(uint16_t id) {
  merchant_reply::SendEntryWithArgument(kind_, npcId_, id, argument_);
}

// The plain list pane is made here. ArgumentedTextMenuDialog instead starts from
// TextMenuDialog(frameStyle) and calls Build itself with its own pane.
TaskListDialog::TaskListDialog(const Rect& rect, const TextMenuPacket& packet, int32_t frameStyle)
    : MerchantDialogPane(frameStyle) {
  Build(rect, packet,
        new TaskListPane(rect.Width() - kListMargin, static_cast<int32_t>(packet.entries.size()),
                         packet.header.npcId, packet.header.kind));
}

// The owner is set and the tasks are added before BuildFrame, which ends by calling
// UpdateControls. The OK button's state therefore reflects the filled list.
void TaskListDialog::Build(const Rect& rect, const TextMenuPacket& packet, TaskListPane* list) {
  SetSpeaker(packet.header.kind, packet.header.npcId);
  SetTitle(packet.header.text.c_str());
  list->SetOwner(this);
  for (const TextMenuEntry& e : packet.entries) list->AddTask(e.id, e.text);
  BuildFrame(rect, packet.header.picture, packet.header.text, list);
}

// The result is null when list_ holds a ListPane of another kind.
TaskListPane* TaskListDialog::List() const { return dynamic_cast<TaskListPane*>(list_); }

void TaskListDialog::BuildFrame(const Rect& rect, uint16_t picture, const std::string& text, ListPane* list) {
  list_ = list;
  SetPortrait(picture);
  AddDescription(text.c_str());
  const NpcDialogLayout& l = GetNpcDialogLayout();
  // The list goes inside a scroll pane. OK uses layout button 0 and Close uses button 3, while
  // AddReturnButton takes button 2.
  AddControl(new ScrollableControlPane(&l.content, list_));
  AddControl(new ImageButtonControlPane(kOkButton, &l.listButtons[0], nullptr, nullptr, nullptr));
  AddControl(new ImageButtonControlPane(kCloseButton, &l.listButtons[3], nullptr, nullptr, nullptr));
  SetFocusControl(kListControl);
  SetDefaultControl(kOkControl);
  SetCancelControl(kCloseControl);
  // The frame is set only after every control has been added.
  SetFrame(rect);
  UpdateControls();
}

void TaskListDialog::AddReturnButton() {
  AddControl(new ImageButtonControlPane(kReturnButton, &GetNpcDialogLayout().listButtons[2], nullptr, nullptr,
                                        nullptr));
}

void TaskListDialog::CommitSelection() {
  if (list_) list_->SendSelected();
}

// OK is enabled exactly while the list has a selection. Enable and Disable are called only when
// the state changes.
void TaskListDialog::UpdateControls() {
  ControlPane* ok = GetControl(kOkControl);
  if (!ok || !list_) return;
  if (list_->Selection() >= 0) {
    if (!ok->IsEnabled()) ok->Enable();
  } else if (ok->IsEnabled()) {
    ok->Disable();
  }
}

// A human speaker takes the portrait's own size. Any other speaker with a nonzero NPC id or
// picture takes the fixed creature size. With neither, the size is 10 wide and 0 high.
void TaskListDialog::SetPortrait(uint16_t picture) {
  int32_t w = 0, h = 0;
  if (Kind() == portrait::kHumanSpeaker) {
    GetPortraitSize(picture, &w, &h);
  } else if (NpcId() != 0 || picture != 0) {
    w = kCreaturePortraitWidth;
    h = kCreaturePortraitHeight;
  } else {
    w = 10;
  }
  AddPortraitControl(picture, PortraitRect(GetNpcDialogLayout().listSeller, w, h));
}

void TaskListDialog::AddDescription(const char* text) {
  Rect r = GetNpcDialogLayout().listDescription;
  InsetRect(&r, kListTextMargin, kListTextMargin);
  AddControl(new StaticTextControlPane(text, 1, kTaskListDescriptionColour, 0, &r, 0, 4, -1));
}

// OK sends the selection, when there is one, and then closes in every case. Close only closes, and
// other indices do nothing.
void TaskListDialog::OnControlEvent(int32_t index, int32_t) {
  if (index == kOkControl) {
    CommitSelection();
    Close();
  } else if (index == kCloseControl) {
    Close();
  }
}

// The Return button is added after the base build. closeAfterCommit_ is set so that OK closes the
// menu after sending.
TextMenuDialog::TextMenuDialog(const Rect& rect, const TextMenuPacket& packet, int32_t frameStyle)
    : TaskListDialog(rect, packet, frameStyle) {
  AddReturnButton();
  closeAfterCommit_ = true;
}

void TextMenuDialog::OnControlEvent(int32_t index, int32_t) {
  if (index == kOkControl) {
    CommitSelection();
    if (closeAfterCommit_) Close();
  } else if (index == kCloseControl) {
    Close();
  } else if (index == kReturnControl) {
    // Return sends an NPC click and then closes the menu without sending any entry.
    SendNpcClick();
    Close();
  }
}

// The packet's argument is both stored on the dialog and handed to the pane, which sends it with
// every reply.
ArgumentedTextMenuDialog::ArgumentedTextMenuDialog(const Rect& rect, const TextMenuPacket& packet,
                                                   int32_t frameStyle)
    : TextMenuDialog(frameStyle), argument_(packet.argument) {
  Build(rect, packet,
        new ArgumentedTextMenuPane(rect.Width() - kListMargin, static_cast<int32_t>(packet.entries.size()),
                                   packet.header.npcId, packet.header.kind, packet.argument));
  AddReturnButton();
}
