// The list dialogs' shared paging, reading, replies and Up.
#include "bulletin/BulletinListDialog.h"

#include "bulletin/ArticleListPane.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "panes/ControlPane.h"
#include "panes/ListPane.h"

const ClassInfo BulletinListDialog::classInfo(nullptr, &BulletinDialogPane::classInfo);

// Of the first page only its list number and row count are kept; the count decides in Open whether
// an older page is asked for.
BulletinListDialog::BulletinListDialog(const bulletin::ListBody& body, uint8_t pageReply)
    : BulletinDialogPane(0), list_(body.list), firstCount_(body.count), pageReply_(pageReply) {}

BulletinListDialog::~BulletinListDialog() = default;

void BulletinListDialog::Open() {
  BulletinDialogPane::Open();
  // opened_ keeps the older-page request to the first open that registered; an open that failed to
  // register leaves it for a later one.
  if (opened_ || !(TreeFlags() & kRegistered)) return;
  opened_ = true;
  if (firstCount_ > 0) RequestOlder();
}

// A reply that does not split is left to the session; a delete answer is always taken, even when
// malformed.
bool BulletinListDialog::OnReply(const uint8_t* payload, uint32_t length) {
  uint8_t type = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;
  if (!bulletin::SplitReply(payload, length, &type, &body, &size)) return false;
  // A page of another list makes MergeList return false, so it falls back to the session.
  if (type == pageReply_) return MergeList(body, size);
  if (type != bulletin::kDeleteResultReply) return OnOwnReply(type, body, size);
  std::string text;
  if (ReadDeleteReply(body, size, &text)) OnDeleteResult(text);
  return true;
}

void BulletinListDialog::ViewSelected() {
  const ArticleRow* row = SelectedRow();
  if (!row) return;
  const int16_t number = row->number;
  // Shown before the request leaves, so that an answer inside the send
  // takes it away again.
  if (BulletinSession* owner = Owner()) owner->ShowWaitIndicator();
  bulletin::SendReadRequest(static_cast<uint16_t>(list_), static_cast<uint16_t>(number), 0);
}

bool BulletinListDialog::MergeList(const uint8_t* body, size_t size) {
  int16_t list = 0;
  // The list number is checked before the full body is read, so another list's page is declined
  // without a log line.
  if (!bulletin::ReadListNumber(body, size, &list) || list != list_) return false;
  bulletin::ListBody page;
  // A malformed page of this list is logged and taken, and olderPending_ is left as it was.
  if (!bulletin::ReadList(body, size, &page)) {
    bulletin::LogRefusedReply(pageReply_, size);
    return true;
  }
  // Clearing the flag lets the next RequestOlder send again.
  olderPending_ = false;
  AddRows(page.entries);
  UpdateControls();
  return true;
}

void BulletinListDialog::AddRows(const std::vector<bulletin::ListEntry>& entries) {
  for (const bulletin::ListEntry& e : entries) {
    AddRow(e);
    if (GetFatalError() != 0) break;
  }
}

const ArticleRow* BulletinListDialog::SelectedRow() const {
  const ListPane* rows = Rows();
  return rows ? static_cast<const ArticleRow*>(rows->GetItem(rows->Selection())) : nullptr;
}

void BulletinListDialog::EnableBySelection(std::initializer_list<int32_t> controls) {
  const bool selected = SelectedRow() != nullptr;
  for (int32_t index : controls) {
    ControlPane* c = GetControl(index);
    if (!c) continue;
    // Enable and Disable are called only when the state changes.
    if (selected && !c->IsEnabled())
      c->Enable();
    else if (!selected && c->IsEnabled())
      c->Disable();
  }
}

void BulletinListDialog::Up() {
  BulletinSession* owner = Owner();
  // Without an owner, or when the session says Up closes, the dialog closes; otherwise the session
  // steps back in its history.
  if (owner && !owner->UpCloses())
    owner->Back();
  else
    Close();
}

void BulletinListDialog::RequestOlder() {
  const ListPane* rows = Rows();
  if (!rows || olderPending_) return;
  const int32_t n = rows->GetItemCount();
  // Pages run from high numbers down: after a last row of 41 the next page starts at 40, and an
  // empty list starts at kNewestNumber.
  const int32_t from =
      n > 0 ? static_cast<const ArticleRow*>(rows->GetItem(n - 1))->number - 1 : bulletin::kNewestNumber;
  // Past row 1 there is nothing older: no request goes out and the pending flag stays clear.
  if (from <= 0) return;
  olderPending_ = true;
  bulletin::SendListRequest(static_cast<uint16_t>(list_), static_cast<uint16_t>(from), bulletin::kPageCount);
}

// Unlike RequestOlder, this neither checks nor sets the pending flag.
void BulletinListDialog::RequestNewest() {
  bulletin::SendListRequest(static_cast<uint16_t>(list_), bulletin::kNewestNumber, bulletin::kPageCount);
}
