// The definition tables' container: reading and writing rows, and where a table's bytes come from.
#include "Adventure/ZA_DataTable.h"

#include "core/FastFile.h"
#include "platform/File.h"

namespace za_table {

// Each length is read and then checked with in.Ok() before its bytes are taken, so a truncated
// buffer stops the walk at the broken row. The name and body views point into bytes, so onRow must
// not keep them past that buffer.
bool ReadRows(std::span<const uint8_t> bytes, const std::function<void(const ZA_TableRow&)>& onRow) {
  ZA_ByteReader in(bytes);
  int32_t count = in.GetInt32();
  if (!in.Ok() || count < 0) return false;
  for (int32_t row = 0; row < count; ++row) {
    int32_t nameLength = in.GetInt32();
    // L must be at least 1 because the frame counts the zero. For example, "Item" is framed as L =
    // 5.
    if (!in.Ok() || nameLength < 1 || nameLength > kMaxTypeNameBytes) return false;
    std::string_view name = in.GetBytes(static_cast<size_t>(nameLength));
    int32_t bodyLength = in.GetInt32();
    if (!in.Ok() || bodyLength < 0 || bodyLength > kMaxBodyBytes) return false;
    std::string_view body = in.GetBytes(static_cast<size_t>(bodyLength));
    if (!in.Ok()) return false;
    ZA_TableRow r;
    // The name is cut at the first zero, and a name with no zero keeps all L bytes. typeNameFrame
    // still records L as read.
    r.typeName = name.substr(0, name.find('\0'));
    r.typeNameFrame = nameLength;
    r.body = {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
    onRow(r);
  }
  return true;
}

void WriteCount(ZA_ByteWriter& out, int32_t count) { out.PutDword(static_cast<uint32_t>(count)); }

// The body is stored into a local buffer before any output is written, so a body that does not fit
// appends nothing. Names are cut to 259 bytes, leaving room for the zero within kMaxTypeNameBytes.
bool WriteRow(ZA_ByteWriter& out, std::string_view typeName, const ZA_IStorable& record) {
  uint8_t body[kMaxBodyBytes];
  std::optional<size_t> size = record.StoreBody(body, sizeof body);
  typeName = typeName.substr(0, kMaxTypeNameBytes - 1);
  if (!size) return false;
  out.PutDword(static_cast<uint32_t>(typeName.size() + 1));
  out.PutBytes(typeName.data(), typeName.size());
  out.PutByte(0);
  out.PutDword(static_cast<uint32_t>(*size));
  out.PutBytes(body, *size);
  return out.Ok();
}

// A null entryName skips the archive lookup. On failure bytes is left untouched. On success the
// span wraps the pointer and size that FindEntryData gave.
bool ArchiveEntryBytes(const char* entryName, std::span<const uint8_t>& bytes) {
  FastFile* archive = entryName ? GetAdvArchive() : nullptr;
  uint32_t size = 0;
  const uint8_t* data = archive ? archive->FindEntryData(entryName, &size) : nullptr;
  if (!data) return false;
  bytes = std::span<const uint8_t>(data, size);
  return true;
}

bool ReadFileBytes(const std::string& hostPath, std::vector<uint8_t>& bytes) {
  return plat::ReadWholeFile(hostPath, bytes);
}

bool SaveFile(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  return plat::AtomicWriteFile(hostPath, bytes.data(), bytes.size());
}

}  // namespace za_table
