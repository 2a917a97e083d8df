// The sanction tool's door from the article list.
#include "bulletin/BulletinBangModerator.h"

#include "bulletin/BulletinBangUserBatchSession.h"

BulletinBangModerator::~BulletinBangModerator() { Close(); }

void BulletinBangModerator::AddUser(const char* name) {
  // The queue is a single instance: the first author creates it, and later authors join it.
  BulletinBangUserBatchSession* queue = BulletinBangUserBatchSession::GetInstance();
  if (!queue) queue = new BulletinBangUserBatchSession;
  queue->CreateBangUser(name);
}

void BulletinBangModerator::Notify() {
  // With no queued author, nothing is shown.
  if (BulletinBangUserBatchSession* queue = BulletinBangUserBatchSession::GetInstance()) queue->StartBang();
}

// Deleting the single queue drops its unrun jobs. With no queue this deletes null, which does
// nothing.
void BulletinBangModerator::Close() { delete BulletinBangUserBatchSession::GetInstance(); }
