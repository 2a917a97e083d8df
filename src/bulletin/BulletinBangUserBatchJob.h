#pragma once
// One queued sanction of an author: when its turn comes it raises the
// author's ban-list record (count + 1, at most 8, and the job's date) and
// casts the board-writing ban spell and, from the sixth warning on, the
// bind spell on the author (client 0x0F with the text "<name> <minutes>
// <title>"). A job whose record is already sanctioned on its date does
// nothing; one that needs a spell the page lacks refuses: nothing is sent
// and the record stays as it was.
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "dialogs/BatchSession.h"

class BulletinBangUserBatchSession;

class BulletinBangUserBatchJob : public BatchJob, public LObject {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kCastOpcode = 0x0F;

  BulletinBangUserBatchJob(BulletinBangUserBatchSession* session, std::string fileServerName, std::string userName,
                           int32_t boardMinutes, int32_t bindMinutes, std::string title, int32_t level, uint32_t date);
  ~BulletinBangUserBatchJob() override;

  // Goes to the bin (deleted at the next pass). Unless the job applied,
  // its queued date is forgotten: a dropped sanction changes nothing.
  int32_t Run() override;
  void RunDeferred() override;

  // What happened when the job ran.
  enum class Outcome { kNotRun, kApplied, kAlreadyToday, kMissingSpell, kNoList };
  // Updates the record and casts; the outcome is kept.
  Outcome Apply();
  Outcome GetOutcome() const { return outcome_; }

  const std::string& UserName() const { return userName_; }
  int32_t Level() const { return level_; }

 private:
  void SendCast(int32_t slot, int32_t minutes) const;

  LiveRef<BulletinBangUserBatchSession> session_;
  std::string fileServerName_;
  std::string userName_;
  std::string title_;
  int32_t boardMinutes_;
  int32_t bindMinutes_;
  int32_t level_;
  uint32_t date_;
  Outcome outcome_ = Outcome::kNotRun;
};
