// One sanction job: the ban-list update and the spell casts.
#include "bulletin/BulletinBangUserBatchJob.h"

#include <cstdio>
#include <vector>

#include "bulletin/BanList.h"
#include "bulletin/BulletinBangUserBatchSession.h"
#include "link/Socket.h"
#include "panes/BlackHole.h"
#include "world/WorldLog.h"

const ClassInfo BulletinBangUserBatchJob::classInfo(nullptr, &LObject::classInfo);

BulletinBangUserBatchJob::BulletinBangUserBatchJob(BulletinBangUserBatchSession* session, std::string fileServerName,
                                                   std::string userName, int32_t boardMinutes, int32_t bindMinutes,
                                                   std::string title, int32_t level, uint32_t date)
    : session_(session),
      fileServerName_(std::move(fileServerName)),
      userName_(std::move(userName)),
      title_(std::move(title)),
      boardMinutes_(boardMinutes),
      bindMinutes_(bindMinutes),
      level_(level),
      date_(date) {}

BulletinBangUserBatchJob::~BulletinBangUserBatchJob() = default;

int32_t BulletinBangUserBatchJob::Run() {
  // For any outcome but applied, including never run, the session forgets the author's queued
  // date, so a dropped or refused job leaves nothing queued.
  if (outcome_ != Outcome::kApplied)
    if (BulletinBangUserBatchSession* session = session_.Get()) session->ForgetQueuedDate(userName_, date_);
  // Without a bin the job deletes itself at once, and nothing may touch it afterwards.
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->Throw(this);
  else
    delete this;
  return 0;
}

void BulletinBangUserBatchJob::RunDeferred() {
  Apply();
  Finish();
}

BulletinBangUserBatchJob::Outcome BulletinBangUserBatchJob::Apply() {
  ban_list::BanListFile list;
  // A missing file loads as empty, so the author gets a new record. Only an unreadable or
  // oversized file stops here.
  if (!list.Load(fileServerName_)) return outcome_ = Outcome::kNoList;
  size_t at = list.Find(userName_);
  const bool added = at == std::string_view::npos;
  // The appended record lives only in this local list until Save, so any early return below writes
  // nothing.
  if (added) at = list.Append(userName_);
  const ban_list::Record record = added ? ban_list::Record{} : list.At(at);
  // A record dated on or after the job's date means the author was already sanctioned: no count is
  // added and nothing is cast.
  if (record.date >= date_) return outcome_ = Outcome::kAlreadyToday;
  BulletinBangUserBatchSession* session = session_.Get();
  // Without the session both slots are kNoSlot, so any cast this job needs is refused below.
  const int32_t boardSlot = session ? session->BoardSpellSlot() : BulletinBangUserBatchSession::kNoSlot;
  const int32_t bindSlot = session ? session->BindSpellSlot() : BulletinBangUserBatchSession::kNoSlot;
  // Slot 0 on the wire would name no spell: the server would take nothing
  // while the list counted the sanction as done.
  if ((boardMinutes_ > 0 && boardSlot < 0) || (bindMinutes_ > 0 && bindSlot < 0)) {
    WorldLog(WorldLogLevel::Warning, "sanction of %s refused: a sanction spell is not on the spell page",
             userName_.c_str());
    return outcome_ = Outcome::kMissingSpell;
  }
  // Set caps count + 1 at 8, so a record that already holds 8 stays at 8.
  list.Set(at, static_cast<uint8_t>(record.count + 1), date_);
  // The list is saved before any cast, so a failed write sends no spell.
  if (!list.Save()) return outcome_ = Outcome::kNoList;
  outcome_ = Outcome::kApplied;
  if (boardMinutes_ > 0) SendCast(boardSlot, boardMinutes_);
  if (bindMinutes_ > 0) SendCast(bindSlot, bindMinutes_);
  return outcome_;
}

void BulletinBangUserBatchJob::SendCast(int32_t slot, int32_t minutes) const {
  char text[160];
  const int n =
      std::snprintf(text, sizeof text, "%s %d %s", userName_.c_str(), static_cast<int>(minutes), title_.c_str());
  if (n <= 0) return;
  // snprintf reports the untruncated length, and the text sent is capped at 159 bytes: a result of
  // 200 sends 159.
  const size_t length = static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1;
  std::vector<uint8_t> packet;
  packet.reserve(length + 2);
  packet.push_back(kCastOpcode);
  // Page slot 0 goes out on the wire as 1.
  packet.push_back(static_cast<uint8_t>(slot + 1));
  packet.insert(packet.end(), text, text + length);
  // With no link nothing is sent, although the record has already been saved.
  if (Socket* link = Socket::GetLink()) link->SendPacket(packet.data(), static_cast<int16_t>(packet.size()));
}
