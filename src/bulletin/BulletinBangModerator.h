#pragma once
// The sanction tool behind the article list's moderator step: the first
// author handed over makes the sanction queue, Notify shows its
// confirmation, and the end of the board session deletes the queue (its
// jobs dropped unrun). Installed by the application for its lifetime.
#include "bulletin/BoardModerator.h"

class BulletinBangModerator : public BoardModerator {
 public:
  BulletinBangModerator() = default;
  // The queue goes with the tool.
  ~BulletinBangModerator() override;

  void AddUser(const char* name) override;
  void Notify() override;
  void Close() override;
};
