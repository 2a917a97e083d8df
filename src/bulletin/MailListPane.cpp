// The mail list's rows: merging, paging and drawing.
#include "bulletin/MailListPane.h"

#include "bulletin/BulletinProtocol.h"
#include "bulletin/MailListDialog.h"

const ClassInfo MailListPane::classInfo(nullptr, &ListPane::classInfo);

MailListPane::MailListPane(int16_t rowWidth, int16_t firstCount, int16_t mailbox)
    : ListPane(sizeof(ArticleRow), ArticleListPane::kGrowth, rowWidth, ArticleListPane::kRowHeight, 0, 1, 1),
      firstCount_(firstCount),
      mailbox_(mailbox) {}

MailListPane::~MailListPane() = default;

MailListDialog* MailListPane::Dialog() const {
  Pane* host = GetParent();
  return dynamic_cast<MailListDialog*>(host ? host->GetParent() : nullptr);
}

bool MailListPane::OnMouseEvent(Event& event) {
  const bool taken = ListPane::OnMouseEvent(event);
  if (taken && GetScrollPosition(kVertical) == GetScrollRange(kVertical))
    if (MailListDialog* dialog = Dialog()) dialog->RequestOlder();
  return taken;
}

bool MailListPane::OnKeyEvent(Event& event) {
  const bool taken = ListPane::OnKeyEvent(event);
  if (taken && GetItemCount() < firstCount_)
    if (MailListDialog* dialog = Dialog()) dialog->RequestOlder();
  return taken;
}

void MailListPane::OnItemDoubleClick() {
  if (MailListDialog* dialog = Dialog()) dialog->ViewSelected();
}

void MailListPane::DrawItem(int32_t index, void* item, const Rect& rect) {
  ArticleListPane::DrawRowText(*this, item, rect, index == Selection());
}

void MailListPane::AddEntry(const bulletin::ListEntry& entry) {
  const int32_t n = GetItemCount();
  for (int32_t i = 0; i < n; ++i) {
    const int16_t shown = Row(i)->number;
    if (shown == entry.number) return;
    if (shown < entry.number) {
      const ArticleRow row = ArticleListPane::MakeRow(entry);
      InsertItem(i, &row);
      return;
    }
  }
  const ArticleRow row = ArticleListPane::MakeRow(entry);
  AppendItem(&row);
}

int32_t MailListPane::IndexOfNumber(int16_t number) const {
  const int32_t n = GetItemCount();
  for (int32_t i = 0; i < n; ++i)
    if (Row(i)->number == number) return i;
  return -1;
}

void MailListPane::RemoveNumber(int16_t number) {
  const int32_t index = IndexOfNumber(number);
  if (index >= 0) RemoveItems(index, 1);
}
