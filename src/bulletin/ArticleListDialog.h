#pragma once
// An article list: one board's articles, newest first, loaded a page at a
// time as the player scrolls to the end. View reads the selected article,
// New writes one, Delete asks before deleting, Up goes back (or closes a
// session the map view opened), and a privileged player highlights the
// marked articles and, with Shift and Delete, hands their authors to the
// moderator's sanction tool. Privilege is only the client's judgement: the
// server has to check every highlight and delete itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bulletin/BulletinDialogPane.h"

class ArticleListPane;

namespace bulletin {
struct ListBody;
}

class ArticleListDialog : public BulletinDialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "larlist.txt";
  enum Control : int32_t { kView = 0, kNew = 1, kDelete = 2, kUp = 3, kClose = 4, kList = 5, kHilight = 6 };
  static constexpr uint8_t kKeyDelete = 0x84;
  static constexpr int kHighlightFailedMessage = 3;
  static constexpr int32_t kAlertButton = 15;
  // The list's rows leave this much room beside the scroll bar.
  static constexpr int32_t kRowInset = 4;

  // A privileged player's status kind is above 0.
  static bool PlayerIsPrivileged();

  ArticleListDialog(const Rect& frame, const bulletin::ListBody& body);
  ~ArticleListDialog() override;

  // Opening the first time also asks for the next older page when the
  // first page had rows: once the list is shown, an answer inside the send
  // reaches it.
  void Open() override;
  bool OnKeyEvent(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;
  bool OnReply(const uint8_t* payload, uint32_t length) override;

  void ViewSelected();
  void HighlightSelected();
  // Delete: with Shift, a privileged player's moderator step first; then
  // the confirmation.
  void DeletePressed(uint8_t modifiers);
  void RunModeratorStep();
  // A type-2 body of this board merged into the rows; false for another
  // board.
  bool MergeList(const uint8_t* body, size_t size);
  void OnHighlightResult(uint8_t result);
  void OnDeleteResult(const std::string& text);
  // The confirmed delete: the marked rows (privileged player) or the
  // selected one.
  void SendDelete();
  // The delete result's rows leave the list.
  void RemoveDeletedRows();
  void RemoveArticle(int16_t number);
  // The next older page, unless one is asked for already.
  void RequestOlder();
  void RequestNewest();

  int16_t BoardNumber() const { return board_; }
  ArticleListPane* List() const { return list_; }
  bool IsPrivileged() const { return privileged_; }
  bool IsOlderPagePending() const { return olderPending_; }

 private:
  void Up();

  int16_t board_ = 0;
  int16_t firstCount_ = 0;
  bool privileged_ = false;
  bool olderPending_ = false;
  bool opened_ = false;
  ArticleListPane* list_ = nullptr;
};
