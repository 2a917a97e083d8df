// The board alerts' door and its built-in form.
#include "bulletin/BulletinAlerts.h"

#include "bulletin/ConfirmDeleteAlert.h"
#include "bulletin/DeleteReplyAlert.h"

namespace {
BulletinAlerts*& InstalledBulletinAlerts() {
  static BulletinAlerts* alerts = nullptr;
  return alerts;
}

// This is the static fallback for when nothing is installed, so Current always yields an object.
BulletinAlerts& BuiltInBulletinAlerts() {
  static BulletinAlerts alerts;
  return alerts;
}
}  // namespace

// The slot is cleared only if this door is the installed one.
BulletinAlerts::~BulletinAlerts() { Uninstall(this); }

BulletinAlerts& BulletinAlerts::Current() {
  BulletinAlerts* installed = InstalledBulletinAlerts();
  return installed ? *installed : BuiltInBulletinAlerts();
}

void BulletinAlerts::Install(BulletinAlerts* alerts) { InstalledBulletinAlerts() = alerts; }

void BulletinAlerts::Uninstall(BulletinAlerts* alerts) {
  if (InstalledBulletinAlerts() == alerts) InstalledBulletinAlerts() = nullptr;
}

void BulletinAlerts::OpenConfirmDelete(BulletinDialogPane& owner, bool fromList) {
  // It throws itself away when a button closes it.
  new ConfirmDeleteAlert(&owner, fromList ? 1 : 0);
}

// The alert class itself is asked whether a delete-result alert is showing.
bool BulletinAlerts::IsDeleteReplyOpen() { return DeleteReplyAlert::IsOpen(); }

void BulletinAlerts::OpenDeleteReply(BulletinDialogPane& owner, const std::string& text, bool fromList) {
  // As with the confirmation, nothing here keeps the alert; fromList is passed as 1 or 0.
  new DeleteReplyAlert(text, &owner, fromList ? 1 : 0);
}
