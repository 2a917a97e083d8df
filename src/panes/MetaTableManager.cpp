// The server data table manager: requests, answers, 0x6F, the directory
// timer and the cache.
#include "panes/MetaTableManager.h"

#include <cstring>
#include <utility>

#include "core/Event.h"
#include "link/LinkLog.h"
#include "link/SpecialPacketManager.h"
#include "packet/Opcodes.h"
#include "panes/MetaTableCache.h"
#include "panes/MetaTablePacket.h"
#include "platform/Clock.h"

const ClassInfo MetaTableManager::classInfo(nullptr, &Pane::classInfo);

// The inflate buffer is allocated once at kInflateLimit bytes and is reused by every expansion,
// from packets and from the cache.
MetaTableManager::MetaTableManager() : Pane(kNeverComposed, 0), inflateBuffer_(meta_packet::kInflateLimit) {}

MetaTableManager::~MetaTableManager() {
  // Timers are stopped first; RemoveWaiting(nullptr) then drops every waiting entry without
  // answering it.
  KillAllTimers();
  RemoveWaiting(nullptr);
}

// ---- Requests and answers ----

// The handler asks for itself, so it is live here; waiting handlers are kept
// as LiveRefs.
bool MetaTableManager::RequestTable(const char* name, TimerHandler* handler, uint32_t id) {
  // With immediate answers nothing is looked up, queued or sent, and the result is true even for a
  // null handler.
  if (immediateAnswers_) {
    if (handler && LObject::IsAlive(handler)) handler->SetTimer(id, 0, kNotAvailable, 0);
    return true;
  }
  if (!handler || !LObject::IsAlive(handler)) return false;
  const std::string_view wanted = name ? std::string_view(name) : std::string_view();
  if (wanted.empty() || wanted.size() > meta_packet::kMaxNameLength) {
    // Such a name can never arrive in a table packet, nor go out in a
    // request's length byte.
    handler->SetTimer(id, 0, kNotAvailable, 0);
    return false;
  }
  // A table already in memory is answered at once with its index, and the waiting list is left
  // untouched.
  const int64_t index = FindTable(wanted);
  if (index >= 0) {
    handler->SetTimer(id, 0, kTableReady, static_cast<uintptr_t>(index));
    return true;
  }
  bool existed = false;
  // An existing entry keeps its own state; kWaitingForDirectory is used only when the entry is
  // new.
  AddWaiting(name, handler, id, &existed, MetaWaitEntry::kWaitingForDirectory);
  MetaWaitEntry* entry = FindWaitingEntry(wanted);
  if (!entry) return false;
  // Loaded once, but the tables were cleared since: ask again.
  if (entry->state == MetaWaitEntry::kLoaded) entry->state = MetaWaitEntry::kWaitingForDirectory;
  // kNotFound answers this handler alone. kRequested only adds the handler; the table packet's
  // Answer later reaches every handler in the entry.
  if (entry->state == MetaWaitEntry::kNotFound) {
    handler->SetTimer(id, 0, kNotAvailable, 0);
  } else if (entry->state == MetaWaitEntry::kWaitingForDirectory) {
    // With the directory at hand, the entry is resolved now, from the cache or by a request.
    // Without it the directory timer is started, and ReadDirectoryPacket resolves the entry later
    // through CheckWaiting.
    if (directoryReceived_)
      ResolveWaiting(*entry);
    else
      StartDirectoryTimer();
  }
  return true;
}

MetaTableEntry* MetaTableManager::GetEntry(uint32_t index) const {
  return index < tables_.size() ? tables_[index].get() : nullptr;
}

MetaTable* MetaTableManager::GetTable(uint32_t index) const {
  MetaTableEntry* entry = GetEntry(index);
  return entry ? entry->table.get() : nullptr;
}

void MetaTableManager::Answer(MetaWaitEntry& entry, uintptr_t a, uintptr_t b) {
  // Handlers freed since they asked are skipped. Answered handlers stay in the list.
  for (const MetaWaitEntry::Waiter& w : entry.handlers)
    if (TimerHandler* handler = w.handler.Get()) handler->SetTimer(w.id, 0, a, b);
}

// ---- The waiting list ----

MetaWaitEntry* MetaTableManager::FindWaitingEntry(std::string_view name) const {
  for (const auto& entry : waiting_)
    if (entry->name == name) return entry.get();
  return nullptr;
}

bool MetaTableManager::FindWaiting(const char* name, MetaWaitEntry** out) const {
  // A null name finds nothing and sets *out to null.
  MetaWaitEntry* entry = name ? FindWaitingEntry(name) : nullptr;
  if (out) *out = entry;
  return entry != nullptr;
}

void MetaTableManager::AddWaiting(const char* name, TimerHandler* handler, uint32_t id, bool* existed,
                                  uint32_t state) {
  const std::string_view wanted = name ? std::string_view(name) : std::string_view();
  MetaWaitEntry* entry = FindWaitingEntry(wanted);
  // existed tells whether the entry was there before the call, even when the handler is then
  // turned away.
  if (existed) *existed = entry != nullptr;
  if (!entry) {
    auto created = std::make_unique<MetaWaitEntry>();
    created->name = std::string(wanted);
    created->state = state;
    entry = created.get();
    waiting_.push_back(std::move(created));
  }
  // A null or dead handler still leaves a newly created entry in place, with no waiter in it.
  if (!handler || !LObject::IsAlive(handler)) return;
  auto& list = entry->handlers;
  // A handler freed since it asked is forgotten, so that a new one at its
  // address is a requester of its own.
  std::erase_if(list, [](const MetaWaitEntry::Waiter& w) { return !w.handler.Get(); });
  for (const MetaWaitEntry::Waiter& w : list)
    if (w.handler.Raw() == handler) return;
  list.push_back({LiveRef<TimerHandler>(handler), id});
}

void MetaTableManager::CancelWaiting(TimerHandler* handler) {
  for (auto& entry : waiting_)
    std::erase_if(entry->handlers, [handler](const MetaWaitEntry::Waiter& w) { return w.handler.Raw() == handler; });
}

bool MetaTableManager::RemoveWaiting(const char* name) {
  if (!name) {
    // A null name clears every entry and its waiters, and none of them is answered.
    waiting_.clear();
    return true;
  }
  const std::string_view wanted(name);
  const size_t removed =
      std::erase_if(waiting_, [wanted](const std::unique_ptr<MetaWaitEntry>& e) { return e->name == wanted; });
  return removed > 0;
}

// Only the tables go. Entries left in kLoaded are set back to waiting by the next RequestTable for
// their name.
void MetaTableManager::ClearTables() { tables_.clear(); }

bool MetaTableManager::ComputeCrc(const uint8_t* data, size_t length, uint32_t* out) {
  *out = meta_packet::Crc32(data, length);
  return true;
}

// ---- Tables ----

int64_t MetaTableManager::FindTable(std::string_view name) const {
  // The search is linear by name, and the first match wins.
  for (size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i]->name == name) return static_cast<int64_t>(i);
  return -1;
}

uint32_t MetaTableManager::AppendTable(const std::string& name, std::unique_ptr<MetaTable> table) {
  auto entry = std::make_unique<MetaTableEntry>();
  entry->name = name;
  entry->table = std::move(table);
  tables_.push_back(std::move(entry));
  // Indexes stay valid while the list only grows; ClearTables invalidates every index handed out.
  return static_cast<uint32_t>(tables_.size() - 1);
}

std::unique_ptr<MetaTable> MetaTableManager::Expand(const std::vector<uint8_t>& packed, uint32_t* crc) {
  std::vector<uint8_t> body;
  // The same buffer and limit as for a table packet, so a body above kInflateLimit fails here too.
  if (!meta_packet::Inflate(packed.data(), packed.size(), inflateBuffer_.data(), inflateBuffer_.size(), &body))
    return nullptr;
  *crc = meta_packet::Crc32(body.data(), body.size());
  return ParseMetaTableBody(body.data(), body.size());
}

// ---- 0x6F ----

bool MetaTableManager::HandlePacket(Event& event) {
  // A text line of the terminal link that happens to start with 'o' is no
  // table packet.
  if (!event.buffer || event.length <= 0 || event.isText || event.buffer[0] != ServerOp::MetaTable) return false;
  meta_packet::Packet packet;
  // Every case falls through to return false, so the packet still reaches the other panes.
  switch (meta_packet::Read(event.buffer, static_cast<size_t>(event.length), &packet)) {
    case meta_packet::Kind::Table:
      ReadTablePacket(std::move(packet.name), packet.crc, packet.body);
      break;
    case meta_packet::Kind::Directory:
      ReadDirectoryPacket(std::move(packet.directory));
      break;
    case meta_packet::Kind::Refused:
      LinkLog("0x6F of %d bytes runs past its end; dropped", static_cast<int>(event.length));
      break;
    case meta_packet::Kind::EmptyName:
    case meta_packet::Kind::Other:
      break;
  }
  return false;
}

void MetaTableManager::ReadTablePacket(std::string name, uint32_t crc, const std::vector<uint8_t>& packed) {
  std::vector<uint8_t> body;
  // A failed expansion is dropped without asking again and without answering the waiters; only a
  // checksum mismatch asks again.
  if (!meta_packet::Inflate(packed.data(), packed.size(), inflateBuffer_.data(), inflateBuffer_.size(), &body)) {
    LinkLog("table \"%.255s\" does not expand; dropped", name.c_str());
    return;
  }
  if (meta_packet::Crc32(body.data(), body.size()) != crc) {
    // operator[] starts a new name's count at 0. With the limit at 3, failures one to three each
    // send a new request and raise the count to 3, and the fourth gives up.
    uint32_t& asked = rerequests_[name];
    if (asked < rerequestLimit_) {
      ++asked;
      SendTableRequest(name);
      return;
    }
    // A server that keeps sending a damaged table must not keep the client
    // asking for ever.
    LinkLog("table \"%.255s\" failed its checksum %u times; given up", name.c_str(), static_cast<unsigned>(asked));
    // The count stays at the limit until a good copy arrives, so a later damaged copy of the same
    // name gives up at once.
    MetaWaitEntry* entry = FindWaitingEntry(name);
    // The state check keeps the waiters from being told twice that the table is not available.
    if (entry && entry->state != MetaWaitEntry::kNotFound) {
      entry->state = MetaWaitEntry::kNotFound;
      Answer(*entry, kNotAvailable, 0);
    }
    return;
  }
  std::unique_ptr<MetaTable> table = ParseMetaTableBody(body.data(), body.size());
  if (!table) {
    LinkLog("table \"%.255s\" has counts past its end; dropped", name.c_str());
    return;
  }
  // A good table resets the name's count of checksum failures.
  rerequests_.erase(name);
  const uint32_t index = AppendTable(name, std::move(table));
  // The compressed bytes are cached, not the body. A failed write is ignored, and the table is
  // used from memory.
  meta_cache::Write(name, packed.data(), packed.size());
  // Every live waiter gets the new index, including those that asked after the request went out.
  if (MetaWaitEntry* entry = FindWaitingEntry(name)) {
    entry->state = MetaWaitEntry::kLoaded;
    Answer(*entry, kTableReady, index);
  }
}

void MetaTableManager::ReadDirectoryPacket(std::vector<MetaDirEntry> lines) {
  // A new directory replaces the old one whole.
  directory_ = std::move(lines);
  // Setting this flag makes the directory timer stop at its next tick.
  directoryReceived_ = 1;
  directoryRequested_ = 0;
  CheckWaiting();
}

void MetaTableManager::CheckWaiting() {
  // Answers go out by timers, so nothing here can change the list meanwhile.
  for (auto& entry : waiting_)
    if (entry->state == MetaWaitEntry::kWaitingForDirectory) ResolveWaiting(*entry);
}

const MetaDirEntry* MetaTableManager::FindDirectoryLine(std::string_view name) const {
  for (const MetaDirEntry& line : directory_)
    if (line.name == name) return &line;
  return nullptr;
}

void MetaTableManager::ResolveWaiting(MetaWaitEntry& entry) {
  // A name missing from the directory is final: the entry becomes kNotFound, and later requests
  // for it are answered at once in RequestTable.
  const MetaDirEntry* line = FindDirectoryLine(entry.name);
  if (!line) {
    entry.state = MetaWaitEntry::kNotFound;
    Answer(entry, kNotAvailable, 0);
    return;
  }
  // The cache is used only when its expanded body's CRC-32 equals the directory's value; otherwise
  // the server is asked.
  const int64_t index = LoadCached(entry.name, line->crc);
  if (index >= 0) {
    entry.state = MetaWaitEntry::kLoaded;
    Answer(entry, kTableReady, static_cast<uintptr_t>(index));
    return;
  }
  entry.state = MetaWaitEntry::kRequested;
  // kRequested keeps CheckWaiting from asking again; the table packet later sets kLoaded.
  SendTableRequest(entry.name);
}

int64_t MetaTableManager::LoadCached(const std::string& name, uint32_t crc) {
  std::vector<uint8_t> packed;
  if (!meta_cache::Read(name, &packed)) return -1;
  uint32_t found = 0;
  std::unique_ptr<MetaTable> table = Expand(packed, &found);
  // A cache file that fails to expand, parse or match is left on disk and passed over.
  if (!table || found != crc) return -1;
  AppendTable(name, std::move(table));
  // The index comes from a search by name, so it is the first table of that name in the list.
  return FindTable(name);
}

// ---- Requests to the server ----

void MetaTableManager::SendTableRequest(std::string_view name) {
  const std::vector<uint8_t> request = meta_packet::TableRequest(name);
  // An empty request means the name is empty or longer than kMaxNameLength, so nothing is sent.
  if (request.empty()) return;
  SpecialPacketManager::Send(request.data(), static_cast<int32_t>(request.size()));
}

void MetaTableManager::SendDirectoryRequest() {
  const std::vector<uint8_t> request = meta_packet::DirectoryRequest();
  SpecialPacketManager::Send(request.data(), static_cast<int32_t>(request.size()));
}

void MetaTableManager::StartDirectoryTimer() {
  // An armed timer or a received directory turns this into a no-op, so many waiters still arm only
  // one timer.
  if (directoryTimerArmed_ || directoryReceived_) return;
  directoryTimerArmed_ = true;
  // The zero delay brings the first tick, and with it the first directory request, at once.
  SetTimer(kDirectoryTimer, 0, 0, 0);
}

bool MetaTableManager::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kDirectoryTimer) return false;
  if (directoryReceived_) {
    // Once a directory has arrived, the flag is cleared and the timer is not set again here.
    directoryTimerArmed_ = false;
    return true;
  }
  // The timer is set again before the send decision, so ticks go on while the directory is
  // missing.
  SetTimer(kDirectoryTimer, kDirectoryInterval, kDirectoryInterval, 0);
  const uint32_t now = plat::TickCount();
  // A request still unanswered within kDirectoryRepeatWait is not repeated: after a send at tick
  // t, the tick at t + 3000 skips and the one at t + 6000 sends again.
  if (directoryRequested_ && plat::TimeDiff(lastRequestTime_, now) < static_cast<int32_t>(kDirectoryRepeatWait))
    return true;
  SendDirectoryRequest();
  directoryRequested_ = 1;
  lastRequestTime_ = now;
  return true;
}
