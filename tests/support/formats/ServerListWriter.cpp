/*
 * Encodes a list of server rows in two forms. The first is packed bytes, one record per row, with
 * a big-endian address and port. The second is the CR LF text of a table file, with names and
 * descriptions pair-swapped. ZlibCompress and WithLength16 each take and return a plain byte
 * vector, so a caller chains them onto the wire bytes in whatever order the form needs.
 */
#include "support/formats/ServerListWriter.h"

#include <zlib.h>

#include <algorithm>
#include <utility>

namespace qvfmt {

std::vector<uint8_t> BuildServerListWire(const std::vector<ServerRow>& rows) {
  std::vector<uint8_t> out;
  // The count takes one byte, so what is written is the row count modulo 256.
  out.push_back(static_cast<uint8_t>(rows.size()));
  for (const ServerRow& r : rows) {
    out.push_back(r.id);
    // Shifts 24, 16, 8 and 0 put the most significant octet first.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(r.address >> shift));
    out.push_back(static_cast<uint8_t>(r.port >> 8));
    out.push_back(static_cast<uint8_t>(r.port));
    out.insert(out.end(), r.name.begin(), r.name.end());
    out.push_back(0);
    out.push_back(r.gateway);
  }
  return out;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  // On any zlib error the result is an empty vector rather than a partial one.
  if (compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())) != Z_OK) return {};
  out.resize(size);
  return out;
}

std::vector<uint8_t> WithLength16(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out(2 + bytes.size());
  // Only the low 16 bits of the size survive, so the prefix holds the true length only up to 65535
  // bytes.
  out[0] = static_cast<uint8_t>(bytes.size() >> 8);
  out[1] = static_cast<uint8_t>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), out.begin() + 2);
  return out;
}

std::string SwapTextPairs(std::string text) {
  // Index 0 stays put and each later pair is exchanged: "abcde" becomes "acbed", and swapping
  // again restores it.
  for (size_t k = 2; k < text.size(); k += 2) std::swap(text[k - 1], text[k]);
  return text;
}

std::string BuildServerTable(uint8_t reserved, const std::vector<ServerRow>& rows, uint8_t selected,
                             bool withGateway) {
  std::string out;
  auto line = [&](const std::string& s) { out += s + "\r\n"; };
  line(std::to_string(reserved));
  line(std::to_string(rows.size()));
  for (const ServerRow& r : rows) {
    line(std::to_string(r.id));
    // The address is cast to signed, so one with its top bit set prints as negative: 0x80000000
    // gives -2147483648.
    line(std::to_string(static_cast<int32_t>(r.address)));
    line(std::to_string(r.port));
    // This line is present only in the gateway form, so the two forms differ by exactly one line
    // per row.
    if (withGateway) line(std::to_string(r.gateway));
    line(SwapTextPairs(r.name));
    line(SwapTextPairs(r.description));
  }
  line(std::to_string(selected));
  return out;
}

}  // namespace qvfmt
