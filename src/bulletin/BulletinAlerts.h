#pragma once
// The door to the board's delete alerts: the confirmation that sends a
// delete, and the alert that shows the server's delete result and then
// takes the deleted rows out of the list. The built-in door opens the real
// alerts; tests may install a recording door.
#include <string>

class BulletinDialogPane;

class BulletinAlerts {
 public:
  BulletinAlerts() = default;
  virtual ~BulletinAlerts();
  BulletinAlerts(const BulletinAlerts&) = delete;
  BulletinAlerts& operator=(const BulletinAlerts&) = delete;

  // The installed door, or the built-in empty one.
  static BulletinAlerts& Current();
  static void Install(BulletinAlerts* alerts);
  static void Uninstall(BulletinAlerts* alerts);

  // fromList: the owner is a list (the article or mail list), not a reading
  // dialog.
  virtual void OpenConfirmDelete(BulletinDialogPane& owner, bool fromList);
  virtual bool IsDeleteReplyOpen();
  virtual void OpenDeleteReply(BulletinDialogPane& owner, const std::string& text, bool fromList);
};
