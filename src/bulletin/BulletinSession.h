#pragma once
// The board and mail session: an invisible pane over the whole screen that
// owns the history of board and mail dialogs (ten at most), speaks the board
// protocol, shows one wait indicator while a request that opens a dialog is
// outstanding, and closes as a whole. It takes every mouse and key event
// that reaches it, so nothing behind it hears input while it is open. One
// exists at a time; the map view makes it.
#include <cstddef>
#include <cstdint>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"

class BulletinDialogPane;

namespace bulletin {
struct BoardListBody;
struct ItemBody;
struct ListBody;
}  // namespace bulletin

class BulletinSession : public Pane, public Singleton<BulletinSession> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int8_t kHistorySize = 10;
  static constexpr int8_t kNoDialog = -1;
  static constexpr uint8_t kWaitShade = 5;
  static constexpr int32_t kAlertButton = 15;
  static constexpr int kArticleGoneMessage = 1;
  static constexpr int kMailGoneMessage = 2;

  // Start mode 0 (the map view's) makes Up and Escape on the lists close
  // the session. The opening payload is not read. Sends the open request;
  // its answer may come before the constructor returns.
  explicit BulletinSession(uint8_t startMode, const uint8_t* payload = nullptr, uint32_t length = 0);
  ~BulletinSession() override;

  bool OnMouseEvent(Event&) override { return true; }
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override {}

  // A board reply that no dialog took (the whole 0x31 payload); always
  // taken.
  bool OnReply(const uint8_t* payload, uint32_t length);
  void OpenBoardList(const bulletin::BoardListBody& body);
  void OpenArticleList(const bulletin::ListBody& body);
  void OpenMailList(const bulletin::ListBody& body);
  // The reading dialogs: number 0 means the article or mail is gone.
  void OpenArticle(const bulletin::ItemBody& item);
  void OpenMail(const bulletin::ItemBody& item);
  // The writing dialogs; receiver null lets the player type one.
  void OpenNewArticle();
  void OpenNewMail(const char* receiver);

  // The history.
  void PushDialog(BulletinDialogPane* dialog);
  void Back();
  void Forward();
  // Throws the session away (and with it its dialogs).
  void Close();
  BulletinDialogPane* GetDialog(int8_t index) const;
  BulletinDialogPane* GetPreviousDialog(const BulletinDialogPane* dialog) const;
  BulletinDialogPane* CurrentDialog() const { return GetDialog(current_); }
  int8_t Count() const { return count_; }
  int8_t Current() const { return current_; }

  // The layout's board frame now, and the copy taken when the session was
  // made (the board list's slide and the dialogs' drag area).
  static void GetBoardFrame(Rect* out);
  const Rect& BoardFrame() const { return boardFrame_; }

  // The wait indicator: one at most, reused; every reply that reaches the
  // session throws it away.
  void ShowWaitIndicator();
  void ThrowWaitIndicator();
  bool HasWaitIndicator() const { return wait_.Get() != nullptr; }
  // A request for a new list: the next list reply opens a dialog. Called
  // before the request is sent, so that an answer inside the send finds
  // the flag set.
  void BeginListRequest();

  bool IsAwaitingList() const { return awaitingList_ != 0; }
  int16_t CurrentListNumber() const { return currentList_; }
  bool UpCloses() const { return upCloses_ != 0; }
  bool IsClosed() const { return closed_; }

 private:
  // Takes the current dialog out of both trees; it stays in the history.
  void HideCurrent();
  void ThrowDialog(BulletinDialogPane* dialog);
  // Builds nothing more when the fatal-error code is set; else pushes.
  void PushBuilt(BulletinDialogPane* dialog);
  void ShowGoneAlert(int message);
  // Throws away the panes under the session that are no history dialog.
  void ThrowOwnAlerts();

  int8_t count_ = 0;
  int8_t current_ = kNoDialog;
  BulletinDialogPane* history_[kHistorySize] = {};
  LiveRef<Pane> wait_;
  uint8_t awaitingList_ = 0;
  int16_t currentList_ = 0;
  uint8_t upCloses_ = 0;
  Rect boardFrame_;
  bool closed_ = false;
};
