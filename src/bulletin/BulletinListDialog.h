#pragma once
// What the article and mail list dialogs share: the list (board or mailbox)
// they show, its rows loaded a page at a time (the first page comes with
// the dialog, the next older one when it opens and as the player scrolls to
// the end), reading the selected row, the delete answer, and Up, which goes
// back or closes a session the map view opened.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "bulletin/BulletinDialogPane.h"

class ListPane;
struct ArticleRow;

namespace bulletin {
struct ListBody;
struct ListEntry;
}  // namespace bulletin

class BulletinListDialog : public BulletinDialogPane {
 public:
  DECLARE_CLASSINFO()

  ~BulletinListDialog() override;

  // Opening the first time also asks for the next older page when the
  // first page had rows: once the list is shown, an answer inside the send
  // reaches it.
  void Open() override;
  // The list's page (of this list only) and the delete answer; the rest
  // goes to OnOwnReply.
  bool OnReply(const uint8_t* payload, uint32_t length) override;

  void ViewSelected();
  // A page body of this list merged into the rows; false for another list.
  bool MergeList(const uint8_t* body, size_t size);
  virtual void OnDeleteResult(const std::string& text) = 0;
  // The next older page, unless one is asked for already.
  void RequestOlder();
  void RequestNewest();

  int16_t ListNumber() const { return list_; }
  bool IsOlderPagePending() const { return olderPending_; }

 protected:
  // pageReply: the reply type of this kind of list's pages.
  BulletinListDialog(const bulletin::ListBody& body, uint8_t pageReply);

  // The rows' pane (its items are ArticleRows); null before it is built.
  virtual ListPane* Rows() const = 0;
  virtual void AddRow(const bulletin::ListEntry& entry) = 0;
  // A reply that is neither a page nor a delete answer.
  virtual bool OnOwnReply(uint8_t /*type*/, const uint8_t* /*body*/, size_t /*size*/) { return false; }

  // Stops at the first fatal error.
  void AddRows(const std::vector<bulletin::ListEntry>& entries);
  const ArticleRow* SelectedRow() const;
  // The controls that work on the selected row: enabled exactly while
  // there is one.
  void EnableBySelection(std::initializer_list<int32_t> controls);
  void Up();
  int16_t FirstCount() const { return firstCount_; }

 private:
  int16_t list_;
  int16_t firstCount_;
  uint8_t pageReply_;
  bool olderPending_ = false;
  bool opened_ = false;
};
