#pragma once
// The server's named data tables as the client keeps them: a table is a list
// of rows, a row a key and a list of byte-string fields. The table manager
// fills them from server packets; the map view, the panels and the windows
// read them. Also the directory line and the waiting record of the manager.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "core/TimerHandler.h"

// One owned byte string, always followed by a 0 byte, so that a text field
// reads as a zero-terminated string.
class MetaField {
 public:
  MetaField() : bytes_(1, '\0') {}
  MetaField(const void* data, int32_t length) : MetaField() { Assign(data, length); }

  // A negative length counts as 0; a null data pointer gives the empty field.
  void Assign(const void* data, int32_t length);
  const char* Data() const { return bytes_.data(); }
  int32_t Length() const { return static_cast<int32_t>(bytes_.size() - 1); }

 private:
  std::vector<char> bytes_;
};

class MetaRow {
 public:
  // A field count the table body can carry (u16); SetField and
  // SetFieldCount keep to it.
  static constexpr uint32_t kMaxFields = 65535;

  MetaRow() = default;
  MetaRow(const void* key, int32_t length) : key_(key, length) {}

  const char* GetKey() const { return key_.Data(); }
  int32_t GetKeyLength() const { return key_.Length(); }
  int32_t GetFieldCount() const { return static_cast<int32_t>(fields_.size()); }
  // 0 when i is out of range.
  int32_t GetFieldLength(int32_t i) const;
  // Null when i is out of range.
  const char* GetField(int32_t i) const;
  // Assigns field i, growing the list with empty fields to i + 1 when it is
  // shorter; returns i. An index at kMaxFields or above changes nothing.
  uint32_t SetField(uint32_t i, const void* data, int32_t length);
  // Exactly n fields (at most kMaxFields): the ones beyond go, new ones are empty.
  void SetFieldCount(uint32_t n);

 private:
  MetaField key_;
  std::vector<MetaField> fields_;
};

class MetaTable {
 public:
  uint32_t GetRowCount() const { return static_cast<uint32_t>(rows_.size()); }
  // Null when i is negative or not below the count (or the slot is empty).
  MetaRow* GetRow(int32_t i) const;
  // Sets the cursor to 0; true when there is at least one slot.
  bool FirstRow(uint32_t& cursor) const;
  // The first row at or after the cursor, passing over empty slots, with the
  // cursor moved past it; null (the cursor at the end) when there is none.
  MetaRow* NextRow(uint32_t& cursor) const;
  // Appends a row; the table owns it. A null row makes an empty slot.
  void AppendRow(std::unique_ptr<MetaRow> row) { rows_.push_back(std::move(row)); }

 private:
  std::vector<std::unique_ptr<MetaRow>> rows_;
};

// Reads a decompressed table body (big-endian): u16 row count; per row a u8
// key length and the key, a u16 field count and the fields, each a u16
// length and its bytes. Rows with an empty key are read over and dropped.
// A count or length that runs past the body refuses the whole table (null).
std::unique_ptr<MetaTable> ParseMetaTableBody(const uint8_t* data, size_t size);

// One table in memory, under the name it arrived with.
struct MetaTableEntry {
  std::string name;
  std::unique_ptr<MetaTable> table;
};

// One line of the server's directory: a table it offers and the CRC-32 of
// that table's uncompressed body.
struct MetaDirEntry {
  std::string name;
  uint32_t crc = 0;
};

// The requests waiting for one table.
struct MetaWaitEntry {
  enum State : uint32_t {
    kWaitingForDirectory = 0,
    kRequested = 1,
    kLoaded = 2,
    kNotFound = 3,
  };
  // A requester and the event id it wants. The handler is held with its
  // serial: one freed since its request is skipped, and a new object at the
  // same address is a different requester.
  struct Waiter {
    LiveRef<TimerHandler> handler;
    uint32_t id = 0;
  };

  std::string name;
  std::vector<Waiter> handlers;  // in order of their first request
  uint32_t state = kWaitingForDirectory;
};
