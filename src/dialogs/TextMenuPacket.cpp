// Reading the text menus' packets.
#include "dialogs/TextMenuPacket.h"

namespace {

// Reads the shared header and rejects any type above 1. Type 1 also reads a one-byte length and
// then the argument, capped at kMaxArgument; the entry count byte comes last. Failure is checked
// once, after all of these reads.
bool TextMenuReadHead(MerchantMenuReader& r, TextMenuPacket* out) {
  if (!ReadMerchantMenuHeader(r, &out->header)) return false;
  if (out->header.type > 1) return false;
  out->hasArgument = out->header.type == 1;
  if (out->hasArgument) {
    const uint8_t a = r.U8();
    out->argument = r.Text(a, TextMenuPacket::kMaxArgument);
  }
  out->count = r.U8();
  return !r.Failed();
}

}  // namespace

bool TextMenuPacket::Read(const uint8_t* payload, uint32_t length, uint32_t limit) {
  MerchantMenuReader r(payload, length);
  if (!TextMenuReadHead(r, this)) return false;
  // Entries past limit are never read, while count keeps the packet's own figure: count 12 with
  // limit 8 reads 8 entries and leaves count at 12.
  const uint32_t n = count < limit ? count : limit;
  entries.clear();
  for (uint32_t i = 0; i < n; ++i) {
    TextMenuEntry e;
    const uint8_t l = r.U8();
    e.text = r.Text(l, 255);
    e.id = r.U16();
    // An entry that runs past the end fails the whole read, with the entries read so far left in
    // the vector.
    if (r.Failed()) return false;
    entries.push_back(std::move(e));
  }
  return true;
}

// Works through a throwaway packet, so no entry is looked at; count is written only when the head
// reads in full.
bool PeekTextMenuCount(const uint8_t* payload, uint32_t length, uint32_t* count) {
  MerchantMenuReader r(payload, length);
  TextMenuPacket p;
  if (!TextMenuReadHead(r, &p)) return false;
  *count = p.count;
  return true;
}
