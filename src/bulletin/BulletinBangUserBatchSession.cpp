// The sanction queue: looking authors up, the report, the spells and the
// confirmation timer.
#include "bulletin/BulletinBangUserBatchSession.h"

#include <cstdio>
#include <cstring>

#include "bulletin/BanList.h"
#include "bulletin/BulletinBangNotifyDialog.h"
#include "bulletin/BulletinBangUserBatchJob.h"
#include "panels/GameButtonsPane.h"
#include "panels/SidePanel.h"
#include "panels/SkillSpellPage.h"
#include "panels/SpellInvItemPane.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "world/WorldLog.h"

const ClassInfo BulletinBangUserBatchSession::classInfo(nullptr, &TimerHandler::classInfo);

namespace {

// The installed source lives in a function-local static built on first use, so SetSpellNameSource
// and FindSpells share one object whatever the order of static initialisation; while it holds no
// function, FindSpells reads the side panel instead.
BulletinBangUserBatchSession::SpellNameSource& BangInstalledSpellNameSource() {
  static BulletinBangUserBatchSession::SpellNameSource source;
  return source;
}

// Any link of the chain may be missing (no side panel, no spell page, nothing in the slot); each
// gap yields an empty name, which FindSpells skips like an empty slot.
std::string BangSidePanelSpellName(int32_t slot) {
  const GameButtonsPane* panel = side_panel::Get();
  const SpellInventoryPane* page = panel ? panel->SpellPage() : nullptr;
  const SpellInvItemPane* spell = page ? page->GetSlot(slot) : nullptr;
  return spell ? spell->GetName() : std::string();
}

// A prefix test: compare gives 0 only when the first strlen(prefix) bytes of name equal prefix, so
// a name shorter than the prefix never matches.
bool BangSpellNameBegins(const std::string& name, const char* prefix) {
  return name.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

// Moving in an empty function brings back the side-panel lookup.
void BulletinBangUserBatchSession::SetSpellNameSource(SpellNameSource source) {
  BangInstalledSpellNameSource() = std::move(source);
}

BulletinBangUserBatchSession::BulletinBangUserBatchSession() = default;

BulletinBangUserBatchSession::~BulletinBangUserBatchSession() {
  // The queue forgets its entries without running them: each job is given
  // its last call here, while the queued dates it reports to still exist.
  CancelAll();
  queuedDates_.clear();
}

// The level is 0-based while the title counts from 1, so level 0 carries 1 and level 7 carries 8.
std::string BulletinBangUserBatchSession::Title(int32_t level) {
  char title[64];
  std::snprintf(title, sizeof title, "게시판오용%d차경고", static_cast<int>(level + 1));
  return title;
}

// A null name becomes an empty string and goes through the same NameFits check as any other.
void BulletinBangUserBatchSession::CreateBangUser(const char* name) {
  const std::string user = name ? name : "";
  if (!ban_list::NameFits(user)) {
    WorldLog(WorldLogLevel::Warning,
             "sanction of \"%.64s\" refused: a ban-list name is 1 to %zu bytes, not ending in '-'", user.c_str(),
             ban_list::kNameBytes);
    return;
  }
  // The ban list is read per server; when it cannot be loaded, the call adds no report line and
  // queues no job.
  const std::string server = ban_list::FileServerName(ban_list::SelectedServerName());
  ban_list::BanListFile list;
  if (!list.Load(server)) return;
  // An author missing from the list is appended and saved first and keeps a default-constructed
  // Record; a failed save ends the call with no report line.
  size_t at = list.Find(user);
  ban_list::Record record;
  if (at == std::string_view::npos) {
    list.Append(user);
    if (!list.Save()) return;
  } else {
    record = list.At(at);
  }
  // A job already queued in this run overrides the stored date, so handing one author over twice
  // on a day queues one job: the second call reads today's date, today > date fails, and it takes
  // the skip line.
  uint32_t date = record.date;
  FindQueuedDate(user, &date);
  const uint32_t today = ban_list::TodayNumber();
  char line[256];
  // Due only when the last sanction day is strictly before today; a stored count past the table is
  // clamped, e.g. count 11 gives level 7 and the {30000, 30000} grade.
  if (today > date) {
    const int32_t level = record.count < kLevels ? record.count : kLevels - 1;
    const Grade grade = kGrades[level];
    // The job carries this session and today's day number, the same pair RememberQueuedDate stores
    // and ForgetQueuedDate compares against.
    auto* job = new BulletinBangUserBatchJob(this, server, user, grade.boardMinutes, grade.bindMinutes, Title(level),
                                             level, today);
    // Remembered before AddJob, so a later call for the same name in this run sees the job even
    // before it has run.
    RememberQueuedDate(user, today);
    // The name is padded to 14 columns and the line shows the level used, while the skip line
    // below shows the stored count.
    std::snprintf(line, sizeof line, "%-14s, 경고 %2d회 게시판 %8d분  구속 %8d분\n", user.c_str(),
                  static_cast<int>(level), static_cast<int>(grade.boardMinutes), static_cast<int>(grade.bindMinutes));
    lines_.push_back(line);
    AddJob(job);
  } else {
    std::snprintf(line, sizeof line, "%-14s, 경고 %2d회 오늘 경고 당했으므로 skip\n", user.c_str(),
                  static_cast<int>(record.count));
    lines_.push_back(line);
  }
}

void BulletinBangUserBatchSession::StartBang() {
  // The report lines are handed to the dialog and then emptied, so the next batch starts a fresh
  // report even when the dialog fails.
  auto* dialog = new BulletinBangNotifyDialog(kQuestion, lines_, this);
  lines_.clear();
  if (dialog->Status() != 0) {
    // Without the confirmation nobody can answer: the queued jobs go as a
    // CANCEL would take them.
    BlackHole::DestroyPaneNow(dialog);
    CancelAll();
    return;
  }
  // The spell slots are read only once the confirmation is up; a missing spell raises an alert
  // over the dialog but leaves the queued jobs waiting for its answer.
  FindSpells();
  if (boardSlot_ == kNoSlot || bindSlot_ == kNoSlot)
    new AlertPane(kMissingSpells, dialog, kAlertStyle, AlertPane::kNoSecondButton, nullptr);
}

// Both slots are reset first, so a spell gone since the last search is not kept; for each spell
// the lowest slot whose name begins with its prefix wins.
void BulletinBangUserBatchSession::FindSpells() {
  boardSlot_ = kNoSlot;
  bindSlot_ = kNoSlot;
  const SpellNameSource& installed = BangInstalledSpellNameSource();
  for (int32_t slot = 0; slot < kSpellSlots; ++slot) {
    const std::string name = installed ? installed(slot) : BangSidePanelSpellName(slot);
    if (name.empty()) continue;
    if (boardSlot_ == kNoSlot && BangSpellNameBegins(name, kBoardSpell)) boardSlot_ = slot;
    if (bindSlot_ == kNoSlot && BangSpellNameBegins(name, kBindSpell)) bindSlot_ = slot;
  }
}

bool BulletinBangUserBatchSession::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // A finished job hands over through timer 0 with no delay, which the
  // dispatcher would fire in the same pass; the step of one millisecond
  // lets each job have a pass of its own.
  if (id == 0) {
    // The two values the finished job passed on timer 0 ride along on the one-millisecond timer
    // and reach the base class as timer 0 again.
    SetTimer(kNextJobTimer, kNextJobDelayMs, a, b);
    return true;
  }
  // Ids from 2 to 4095 belong to the base batch session, and ids above 4096 are refused as not
  // this session's.
  if (id == kNextJobTimer) return BatchSession::OnTimer(0, a, b);
  if (id < kConfirmTimer) return BatchSession::OnTimer(id, a, b);
  if (id != kConfirmTimer) return false;
  if (a != 0)
    Resume();
  else
    CancelAll();
  return true;
}

// Leaves *date untouched when the name has no entry, so the caller's stored date stands.
bool BulletinBangUserBatchSession::FindQueuedDate(const std::string& name, uint32_t* date) const {
  auto it = queuedDates_.find(name);
  if (it == queuedDates_.end()) return false;
  *date = it->second;
  return true;
}

void BulletinBangUserBatchSession::RememberQueuedDate(const std::string& name, uint32_t date) {
  queuedDates_[name] = date;
}

// The day must match: if a new job set the entry to day 20, an old job dropped with day 19 leaves
// it in place.
void BulletinBangUserBatchSession::ForgetQueuedDate(const std::string& name, uint32_t date) {
  auto it = queuedDates_.find(name);
  if (it != queuedDates_.end() && it->second == date) queuedDates_.erase(it);
}
