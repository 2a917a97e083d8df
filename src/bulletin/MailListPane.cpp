// The mail list's rows: merging, paging and drawing.
#include "bulletin/MailListPane.h"

#include "bulletin/BulletinListDialog.h"
#include "bulletin/BulletinProtocol.h"

const ClassInfo MailListPane::classInfo(nullptr, &BulletinRowsPane::classInfo);

MailListPane::MailListPane(int16_t rowWidth, int16_t firstCount, int16_t mailbox)
    : BulletinRowsPane(ArticleListPane::kGrowth, rowWidth, ArticleListPane::kRowHeight, firstCount),
      mailbox_(mailbox) {}

MailListPane::~MailListPane() = default;

bool MailListPane::OnKeyEvent(Event& event) {
  // After the base list takes a key, a list still holding fewer rows than FirstCount asks the
  // dialog for the next older page.
  const bool taken = ListPane::OnKeyEvent(event);
  if (taken && GetItemCount() < FirstCount())
    if (BulletinListDialog* dialog = ListDialog()) dialog->RequestOlder();
  return taken;
}

void MailListPane::DrawItem(int32_t index, void* item, const Rect& rect) {
  ArticleListPane::DrawRowText(*this, item, rect, index == Selection());
}

// The rows are kept in falling number order. With rows 9, 7, 4: entry 5 is inserted at index 2,
// before 4; entry 7 is dropped; entry 2 is appended.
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
