#pragma once
// One fuzz step of the server data table readers: the input is read as a
// 0x6F payload (a table's body is expanded and parsed whatever its crc) and,
// unchanged, as a table body. Shared by the bounded run in test_panes and
// the libFuzzer target.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "panes/MetaTable.h"
#include "panes/MetaTablePacket.h"

// False when a parsed table breaks the reader's promises.
inline bool CheckFuzzedMetaTable(const MetaTable* table) {
  if (!table) return true;
  uint32_t cursor = 0;
  table->FirstRow(cursor);
  uint32_t seen = 0;
  while (const MetaRow* row = table->NextRow(cursor)) {
    ++seen;
    if (row->GetKeyLength() <= 0 || row->GetKey()[row->GetKeyLength()] != '\0') return false;
    for (int32_t f = 0; f < row->GetFieldCount(); ++f)
      if (row->GetField(f)[row->GetFieldLength(f)] != '\0') return false;
  }
  return seen == table->GetRowCount();
}

inline bool FuzzMetaTableInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that the sanitizer sees any read past the end.
  std::vector<uint8_t> bytes(data, data + size);
  const uint8_t* at = bytes.empty() ? nullptr : bytes.data();
  meta_packet::Packet packet;
  const meta_packet::Kind kind = meta_packet::Read(at, bytes.size(), &packet);
  if (kind == meta_packet::Kind::Table) {
    static std::vector<uint8_t> buffer(meta_packet::kInflateLimit);
    std::vector<uint8_t> body;
    if (meta_packet::Inflate(packet.body.data(), packet.body.size(), buffer.data(), buffer.size(), &body)) {
      std::vector<uint8_t> exact(body);
      if (!CheckFuzzedMetaTable(ParseMetaTableBody(exact.data(), exact.size()).get())) return false;
    }
  }
  if (kind == meta_packet::Kind::Directory && packet.directory.size() * 5 + 4 > bytes.size()) return false;
  return CheckFuzzedMetaTable(ParseMetaTableBody(at, bytes.size()).get());
}
