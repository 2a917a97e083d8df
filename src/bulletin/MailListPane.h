#pragma once
// The rows of a mail list: newest first, one row per mail, merged from the
// server's pages; a mail already shown keeps its row. Rows look like the
// article list's. Scrolling to the end of the list asks the dialog for the
// next older page.
#include <cstdint>

#include "bulletin/ArticleListPane.h"

class MailListPane : public BulletinRowsPane {
 public:
  DECLARE_CLASSINFO()

  MailListPane(int16_t rowWidth, int16_t firstCount, int16_t mailbox);
  ~MailListPane() override;

  bool OnKeyEvent(Event& event) override;
  void DrawItem(int32_t index, void* item, const Rect& rect) override;

  // Inserts the entry before the first older row, else appends it; an
  // entry whose number is shown already is dropped.
  void AddEntry(const bulletin::ListEntry& entry);

  int16_t Mailbox() const { return mailbox_; }

 private:
  int16_t mailbox_;
};
