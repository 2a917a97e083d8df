#pragma once
// An article list: one board's articles, newest first. View reads the
// selected article, New writes one, Delete asks before deleting, Up goes
// back (or closes a session the map view opened), and a privileged player
// highlights the marked articles and, with Shift and Delete, hands their
// authors to the moderator's sanction tool. Privilege is only the client's
// judgement: the server has to check every highlight and delete itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bulletin/BulletinListDialog.h"

class ArticleListPane;

class ArticleListDialog : public BulletinListDialog {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "larlist.txt";
  enum Control : int32_t { kView = 0, kNew = 1, kDelete = 2, kUp = 3, kClose = 4, kList = 5, kHilight = 6 };
  static constexpr int kHighlightFailedMessage = 3;
  static constexpr int32_t kAlertButton = 15;
  // The list's rows leave this much room beside the scroll bar.
  static constexpr int32_t kRowInset = 4;

  // A privileged player's status kind is above 0.
  static bool PlayerIsPrivileged();

  ArticleListDialog(const Rect& frame, const bulletin::ListBody& body);
  ~ArticleListDialog() override;

  bool OnKeyEvent(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;

  void HighlightSelected();
  // Delete: with Shift, a privileged player's moderator step first; then
  // the confirmation.
  void DeletePressed(uint8_t modifiers);
  void RunModeratorStep();
  void OnHighlightResult(uint8_t result);
  void OnDeleteResult(const std::string& text) override;
  // The confirmed delete: the marked rows (privileged player) or the
  // selected one.
  void SendDelete();
  // The delete result's rows leave the list.
  void RemoveDeletedRows();
  void RemoveArticle(int16_t number);

  int16_t BoardNumber() const { return ListNumber(); }
  ArticleListPane* List() const { return list_; }
  bool IsPrivileged() const { return privileged_; }

 protected:
  ListPane* Rows() const override;
  void AddRow(const bulletin::ListEntry& entry) override;
  bool OnOwnReply(uint8_t type, const uint8_t* body, size_t size) override;

 private:
  bool privileged_ = false;
  ArticleListPane* list_ = nullptr;
};
