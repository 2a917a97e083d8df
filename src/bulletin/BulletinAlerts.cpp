// The board alerts' door and its empty built-in form.
#include "bulletin/BulletinAlerts.h"

namespace {
BulletinAlerts*& InstalledBulletinAlerts() {
  static BulletinAlerts* alerts = nullptr;
  return alerts;
}

BulletinAlerts& BuiltInBulletinAlerts() {
  static BulletinAlerts alerts;
  return alerts;
}
}  // namespace

BulletinAlerts::~BulletinAlerts() { Uninstall(this); }

BulletinAlerts& BulletinAlerts::Current() {
  BulletinAlerts* installed = InstalledBulletinAlerts();
  return installed ? *installed : BuiltInBulletinAlerts();
}

void BulletinAlerts::Install(BulletinAlerts* alerts) { InstalledBulletinAlerts() = alerts; }

void BulletinAlerts::Uninstall(BulletinAlerts* alerts) {
  if (InstalledBulletinAlerts() == alerts) InstalledBulletinAlerts() = nullptr;
}
