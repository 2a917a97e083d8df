#pragma once
// The moderator's sanction queue. Each author handed over is looked up in
// the server's ban list: one not yet sanctioned today gets a queued job
// with the grade of the stored warning count, and every author a report
// line. StartBang shows the report for confirmation and finds the two
// sanction spells on the player's spell page; OK (timer 4096, first value
// 1) runs the jobs one per dispatcher pass, CANCEL (first value 0) drops
// them and forgets that they were queued today, so nothing changes.
//
// The session is deleted when the board session ends and at program end;
// its jobs are dropped first, so none is left queued to leak or run late.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "dialogs/BatchSession.h"

class BulletinBangUserBatchSession : public BatchSession, public Singleton<BulletinBangUserBatchSession> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kConfirmTimer = 4096;
  static constexpr uint32_t kNextJobTimer = 1;
  static constexpr uint32_t kNextJobDelayMs = 1;
  static constexpr int32_t kNoSlot = -1;
  static constexpr int32_t kSpellSlots = 72;
  static constexpr int32_t kLevels = 8;
  // The two spells, found by the start of their names.
  static constexpr const char* kBoardSpell = "게시판쓰기제재";
  static constexpr const char* kBindSpell = "구속";
  static constexpr const char* kQuestion = "다음 유저들을 구속하겠습니까?";
  static constexpr const char* kMissingSpells = "경고 : 게시판쓰기제재, 구속 마법을 찾을 수 없습니다.";
  static constexpr int32_t kAlertStyle = 0x0F;

  struct Grade {
    int32_t boardMinutes;
    int32_t bindMinutes;
  };
  static constexpr Grade kGrades[kLevels] = {{1, 0},     {5, 0},         {10000, 0},     {20000, 0},
                                             {30000, 0}, {10000, 10000}, {20000, 20000}, {30000, 30000}};

  // The name of the spell in a slot of the player's spell page, empty for
  // an empty slot. Null reads the side panel's spell page.
  using SpellNameSource = std::function<std::string(int32_t slot)>;
  static void SetSpellNameSource(SpellNameSource source);

  BulletinBangUserBatchSession();
  // Drops the queued jobs, then forgets the queued dates.
  ~BulletinBangUserBatchSession() override;

  // Looks the author up and, when due, queues a job; one report line
  // whenever the ban list could be read and the name fits a record.
  void CreateBangUser(const char* name);
  // Opens the confirmation on the report lines, empties them and finds the
  // two spells (an alert over the dialog when either is missing).
  void StartBang();
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // The day a job was queued for the name in this run, when one was.
  bool FindQueuedDate(const std::string& name, uint32_t* date) const;
  void RememberQueuedDate(const std::string& name, uint32_t date);
  // A dropped job's day is forgotten, unless a later one replaced it.
  void ForgetQueuedDate(const std::string& name, uint32_t date);

  int32_t BoardSpellSlot() const { return boardSlot_; }
  int32_t BindSpellSlot() const { return bindSlot_; }
  const std::vector<std::string>& ReportLines() const { return lines_; }

  // The warning title of a level (0 to 7).
  static std::string Title(int32_t level);

 private:
  void FindSpells();

  std::map<std::string, uint32_t> queuedDates_;
  std::vector<std::string> lines_;
  int32_t boardSlot_ = kNoSlot;
  int32_t bindSlot_ = kNoSlot;
};
