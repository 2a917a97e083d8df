#pragma once
#include "packet/SMulti.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One game server of the list the server last sent.
struct ServerEntry {
  static constexpr size_t kNameMax = 255;
  static constexpr size_t kDescriptionMax = 9999;

  uint32_t id = 0;       // only the low byte travels
  uint32_t address = 0;  // IPv4, first octet most significant
  uint32_t port = 0;
  std::string name;  // visible name, optionally ";" and a tooltip
  uint8_t gateway = 0;
  std::string description;  // " " from the server; later the terms text

  // Stores a description cut to its limit on a character boundary.
  void SetDescription(std::string_view text);
};

// The list of game servers, kept in the table file "mServer2.tbl" (the older
// "mServer.tbl" is still read) and replaced from the server's compressed
// list. Bad input never reaches the list: a table file or a server list
// that does not check out whole is refused and the list stays as it was.
class ServerList {
 public:
  static constexpr uint8_t kNoSelection = 255;
  static constexpr const char* kTableFile = "mServer2.tbl";
  static constexpr const char* kOldTableFile = "mServer.tbl";

  ServerList() = default;
  ~ServerList() = default;

  // "mServer2.tbl", else "mServer.tbl"; a missing or damaged file leaves
  // the list as it was.
  void Load();
  // False when "mServer2.tbl" cannot be opened or is damaged.
  bool LoadTable2();
  bool LoadTable(bool withGateway);
  // Writes "mServer2.tbl"; false when there is no entry array or the file
  // cannot be written (the player is told; the old file stays).
  bool Save();
  bool SaveTable2();

  // A payload tail: u16 big-endian length, then that many bytes of zlib
  // data. False (list unchanged) for anything malformed.
  bool SetFromCompressed(const uint8_t* bytes, size_t size);
  // The zlib data of the server-list packet.
  bool SetFromZlib(const uint8_t* data, size_t size);
  bool SetFromPacket(const SMulti& packet) { return SetFromZlib(packet.data, packet.length); }
  // The decompressed wire form.
  bool SetFromWire(const uint8_t* data, size_t size);

  void SwapTextPairs();
  static void SwapPairs(std::string& text);

  // count; per entry id, address, port, name and its zero (no gateway flag).
  std::vector<uint8_t> ChecksumForm() const;
  uint32_t Checksum() const;

  uint8_t Count() const { return static_cast<uint8_t>(entries.size()); }
  bool HasEntryArray() const { return hasEntries; }
  // The chosen entry, or null when none is chosen or it is past the list.
  const ServerEntry* Selected() const;

  uint8_t reserved = 0;
  uint8_t selected = kNoSelection;
  bool hasEntries = false;
  std::vector<ServerEntry> entries;

 private:
  void Replace(std::vector<ServerEntry> list);
};

// Copies text, cuts the copy at its first ';' and returns in rest what
// follows that ';' (empty when there is none).
void SplitAtSemicolon(std::string_view text, std::string& copy, std::string& rest);
