#pragma once
// A mail list: one mailbox's mails, newest first. View reads the selected
// mail, New writes one, Reply writes to the selected mail's sender, Delete
// asks before deleting, Up goes back (or closes a session the map view
// opened) and Quit closes the session. Its keys go straight to the dialog
// framework: no screenshot key and no window hotkeys here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bulletin/BulletinListDialog.h"

class MailListPane;

class MailListDialog : public BulletinListDialog {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lmllist.txt";
  enum Control : int32_t { kView = 0, kNew = 1, kReply = 2, kDelete = 3, kUp = 4, kQuit = 5, kList = 6 };
  // The rows are this much narrower than the dialog.
  static constexpr int32_t kRowInset = 90;

  MailListDialog(const Rect& frame, const bulletin::ListBody& body);
  ~MailListDialog() override;

  bool OnKeyEvent(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;

  void ReplySelected();
  void ConfirmDelete();
  // The accepted confirmation: the delete request for the selected mail.
  void DeleteSelected();
  void OnDeleteResult(const std::string& text) override;
  // The delete answer's row leaves the list: the mail whose delete was sent
  // last (from this list or from a mail dialog after it), whichever row is
  // selected now.
  void RemoveSelectedRow();
  // The mail a delete was sent for from a mail dialog.
  void ExpectDelete(int16_t number) { deleting_ = number; }
  void RemoveMail(int16_t number);

  int16_t MailboxNumber() const { return ListNumber(); }
  MailListPane* List() const { return list_; }
  // The mail whose delete answer is awaited, 0 for none.
  int16_t DeletingNumber() const { return deleting_; }

 protected:
  ListPane* Rows() const override;
  void AddRow(const bulletin::ListEntry& entry) override;

 private:
  int16_t deleting_ = 0;
  MailListPane* list_ = nullptr;
};
