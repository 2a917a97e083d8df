#pragma once
// The keeper of the server's named data tables. It reads every 0x6F packet
// that reaches the panes (and lets it go on to them), checks each table with
// its CRC-32, keeps it parsed in memory for the life of the game screen and
// caches its compressed body in "metafile". A part that needs a table names
// it with a timer handler and an event id; the handler's OnTimer (id, a, b)
// is the answer: a = 0, the table is ready at index b (GetTable, GetEntry);
// a = 1, it is not available.
//
// The manager is a pane only to hear the link's data: it is never attached,
// it is registered for input at the top level, and it takes no event.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/LObject.h"
#include "panes/MetaTable.h"
#include "panes/Pane.h"

class MetaTableManager : public Pane, public Singleton<MetaTableManager> {
 public:
  DECLARE_CLASSINFO()

  // Answers in the handlers' timers.
  static constexpr uintptr_t kTableReady = 0;
  static constexpr uintptr_t kNotAvailable = 1;
  // The directory request's timer, its period and the wait before a request
  // that got no answer is sent again.
  static constexpr uint32_t kDirectoryTimer = 0;
  static constexpr uint32_t kDirectoryInterval = 3000;
  static constexpr uint32_t kDirectoryRepeatWait = 5000;
  // How often a table whose checksum keeps failing is asked for again.
  static constexpr uint32_t kDefaultRerequestLimit = 3;
  // This edition's server offers no tables: every request is told "not
  // available" on the next dispatcher pass, without asking it.
  static constexpr bool kImmediateAnswersInThisEdition = true;

  MetaTableManager();
  ~MetaTableManager() override;

  bool IsInputTransparent() const override { return true; }
  // Reads 0x6F; always false, so that the other panes see the packet too.
  bool HandlePacket(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // Asks for a table; the answer comes in handler's timer `id`. With
  // immediate answers every live handler is told "not available" and the
  // result is true. Otherwise false when the handler is null or gone, or the
  // name cannot be asked for (the handler is then told "not available").
  bool RequestTable(const char* name, TimerHandler* handler, uint32_t id);

  // Null when the index is not below the number of tables.
  MetaTableEntry* GetEntry(uint32_t index) const;
  MetaTable* GetTable(uint32_t index) const;
  uint32_t GetTableCount() const { return static_cast<uint32_t>(tables_.size()); }

  // The waiting list: one entry per requested name, in order of creation.
  bool FindWaiting(const char* name, MetaWaitEntry** out) const;
  // Finds or creates (with `state`) the entry of the name and adds the
  // handler with its id; a handler already waiting keeps its first id.
  void AddWaiting(const char* name, TimerHandler* handler, uint32_t id, bool* existed, uint32_t state);
  // Takes the handler out of every entry.
  void CancelWaiting(TimerHandler* handler);
  // Deletes the entries of the name, or every entry for null; false when a
  // name was given and none matched.
  bool RemoveWaiting(const char* name);
  void ClearTables();
  // CRC-32 of the bytes; always true.
  static bool ComputeCrc(const uint8_t* data, size_t length, uint32_t* out);

  // The edition switch: off, requests wait for the server's directory, the
  // cache and the tables.
  void SetImmediateAnswers(bool on) { immediateAnswers_ = on; }
  bool ImmediateAnswers() const { return immediateAnswers_; }
  void SetRerequestLimit(uint32_t limit) { rerequestLimit_ = limit; }
  // Starts asking the server for its directory (at once, then on the
  // directory timer) until one arrives.
  void StartDirectoryTimer();

  // For inspection.
  const std::vector<MetaDirEntry>& GetDirectory() const { return directory_; }
  bool DirectoryReceived() const { return directoryReceived_ != 0; }
  bool DirectoryRequested() const { return directoryRequested_ != 0; }
  size_t WaitingCount() const { return waiting_.size(); }

 private:
  void ReadTablePacket(std::string name, uint32_t crc, const std::vector<uint8_t>& packed);
  void ReadDirectoryPacket(std::vector<MetaDirEntry> lines);
  // Answers the entries still waiting for the directory.
  void CheckWaiting();
  // Resolves one entry against the directory: not listed, cached, or asked for.
  void ResolveWaiting(MetaWaitEntry& entry);
  // The table from the cache file when it matches the crc; its index or -1.
  int64_t LoadCached(const std::string& name, uint32_t crc);
  // Expands and parses a body; null when either fails.
  std::unique_ptr<MetaTable> Expand(const std::vector<uint8_t>& packed, uint32_t* crc);
  uint32_t AppendTable(const std::string& name, std::unique_ptr<MetaTable> table);
  int64_t FindTable(std::string_view name) const;
  const MetaDirEntry* FindDirectoryLine(std::string_view name) const;
  MetaWaitEntry* FindWaitingEntry(std::string_view name) const;
  void Answer(MetaWaitEntry& entry, uintptr_t a, uintptr_t b);
  void SendTableRequest(std::string_view name);
  void SendDirectoryRequest();

  std::vector<std::unique_ptr<MetaWaitEntry>> waiting_;
  std::vector<MetaDirEntry> directory_;
  std::vector<std::unique_ptr<MetaTableEntry>> tables_;
  uint8_t directoryReceived_ = 0;
  uint8_t directoryRequested_ = 0;
  uint32_t lastRequestTime_ = 0;
  std::vector<uint8_t> inflateBuffer_;
  bool immediateAnswers_ = kImmediateAnswersInThisEdition;
  bool directoryTimerArmed_ = false;
  uint32_t rerequestLimit_ = kDefaultRerequestLimit;
  std::map<std::string, uint32_t> rerequests_;  // checksum failures asked again, by name
};
