#pragma once
// The rows of a mail list: newest first, one row per mail, merged from the
// server's pages; a mail already shown keeps its row. Rows look like the
// article list's. Scrolling to the end of the list asks the dialog for the
// next older page.
#include <cstdint>

#include "bulletin/ArticleListPane.h"
#include "panes/ListPane.h"

class MailListDialog;

class MailListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  MailListPane(int16_t rowWidth, int16_t firstCount, int16_t mailbox);
  ~MailListPane() override;

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void OnItemDoubleClick() override;
  void DrawItem(int32_t index, void* item, const Rect& rect) override;

  // Inserts the entry before the first older row, else appends it; an
  // entry whose number is shown already is dropped.
  void AddEntry(const bulletin::ListEntry& entry);
  // The row of a mail, -1 when it is not shown.
  int32_t IndexOfNumber(int16_t number) const;
  const ArticleRow* Row(int32_t index) const { return static_cast<const ArticleRow*>(GetItem(index)); }
  const ArticleRow* SelectedRow() const { return Row(Selection()); }
  void RemoveNumber(int16_t number);

  int16_t FirstCount() const { return firstCount_; }
  int16_t Mailbox() const { return mailbox_; }

 private:
  MailListDialog* Dialog() const;

  int16_t firstCount_;
  int16_t mailbox_;
};
