#pragma once
// A mail list: one mailbox's mails, newest first, loaded a page at a time
// as the player scrolls to the end. View reads the selected mail, New
// writes one, Reply writes to the selected mail's sender, Delete asks
// before deleting, Up goes back (or closes a session the map view opened)
// and Quit closes the session. Its keys go straight to the dialog
// framework: no screenshot key and no window hotkeys here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bulletin/BulletinDialogPane.h"

class MailListPane;

namespace bulletin {
struct ListBody;
}

class MailListDialog : public BulletinDialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lmllist.txt";
  enum Control : int32_t { kView = 0, kNew = 1, kReply = 2, kDelete = 3, kUp = 4, kQuit = 5, kList = 6 };
  static constexpr uint8_t kKeyDelete = 0x84;
  // The rows are this much narrower than the dialog.
  static constexpr int32_t kRowInset = 90;

  MailListDialog(const Rect& frame, const bulletin::ListBody& body);
  ~MailListDialog() override;

  // Opening the first time also asks for the next older page when the
  // first page had rows.
  void Open() override;
  bool OnKeyEvent(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;
  bool OnReply(const uint8_t* payload, uint32_t length) override;

  void ViewSelected();
  void ReplySelected();
  void ConfirmDelete();
  // The accepted confirmation: the delete request for the selected mail.
  void DeleteSelected();
  // A type-4 body of this mailbox merged into the rows; false for another
  // mailbox.
  bool MergeList(const uint8_t* body, size_t size);
  void OnDeleteResult(const std::string& text);
  // The delete answer's row leaves the list: the mail whose delete was sent
  // last (from this list or from a mail dialog after it), whichever row is
  // selected now.
  void RemoveSelectedRow();
  // The mail a delete was sent for from a mail dialog.
  void ExpectDelete(int16_t number) { deleting_ = number; }
  void RemoveMail(int16_t number);
  // The next older page, unless one is asked for already.
  void RequestOlder();
  void RequestNewest();

  int16_t MailboxNumber() const { return mailbox_; }
  MailListPane* List() const { return list_; }
  // The mail whose delete answer is awaited, 0 for none.
  int16_t DeletingNumber() const { return deleting_; }

 private:
  void Up();

  int16_t mailbox_ = 0;
  int16_t firstCount_ = 0;
  int16_t deleting_ = 0;
  bool olderPending_ = false;
  bool opened_ = false;
  MailListPane* list_ = nullptr;
};
