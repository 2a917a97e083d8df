#include "Adventure/ZA_DataTable.h"

namespace za_table {

bool ReadRows(std::span<const uint8_t> bytes, const std::function<void(const ZA_TableRow&)>& onRow) {
  ZA_ByteReader in(bytes);
  int32_t count = in.GetInt32();
  if (!in.Ok() || count < 0) return false;
  for (int32_t row = 0; row < count; ++row) {
    int32_t nameLength = in.GetInt32();
    if (!in.Ok() || nameLength < 1 || nameLength > kMaxTypeNameBytes) return false;
    std::string_view name = in.GetBytes(static_cast<size_t>(nameLength));
    int32_t bodyLength = in.GetInt32();
    if (!in.Ok() || bodyLength < 0 || bodyLength > kMaxBodyBytes) return false;
    std::string_view body = in.GetBytes(static_cast<size_t>(bodyLength));
    if (!in.Ok()) return false;
    ZA_TableRow r;
    r.typeName = name.substr(0, name.find('\0'));
    r.typeNameFrame = nameLength;
    r.body = {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
    onRow(r);
  }
  return true;
}

void WriteCount(ZA_ByteWriter& out, int32_t count) { out.PutDword(static_cast<uint32_t>(count)); }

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

}  // namespace za_table
