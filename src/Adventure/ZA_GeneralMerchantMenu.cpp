// The general menu: numbered entries with a value, and a reply that is only
// read.
#include "Adventure/ZA_GeneralMerchantMenu.h"

#include <algorithm>

#include "packet/pck_writer.h"

// Reserving only spares early reallocations; the list still starts empty.
ZA_GeneralMerchantMenu::ZA_GeneralMerchantMenu(uint8_t type, const ZA_Object* speaker, const char* title)
    : ZA_MerchantMenu(type, speaker, title) {
  entries_.reserve(kReservedEntries);
}

int32_t ZA_GeneralMerchantMenu::RegisterItem(uint32_t number, const char* text, uint16_t value) {
  if (!text) return 0;
  entries_.push_back({number, std::string(FitText(text, kMaxEntryBytes)), value});
  return 1;
}

uint32_t ZA_GeneralMerchantMenu::WriteBody(pck_writer& out) const {
  const size_t start = out.Size();
  // The count goes out as a u16, so entries past 65535 are not written.
  const size_t count = std::min<size_t>(entries_.size(), 0xFFFF);
  out.PutU16(0);
  out.PutU16(static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const Entry& e = entries_[i];
    // Only the low 8 bits of the number are sent: 300 goes out as 44. The text length fits its u8
    // because RegisterItem cuts texts to 255 bytes.
    out.PutU8(static_cast<uint8_t>(e.number));
    out.PutU16(e.value);
    out.PutU8(0);
    out.PutU8(static_cast<uint8_t>(e.text.size()));
    out.PutBytes(e.text.data(), e.text.size());
  }
  // The body's size is what this call appended, measured from where the writer stood.
  return static_cast<uint32_t>(out.Size() - start);
}

uint32_t ZA_GeneralMerchantMenu::HandleReply(const uint8_t* reply, uint32_t length, int16_t) {
  if (!reply || length == 0) return 0;
  // The length byte may claim more than the client sent.
  const uint32_t text = std::min<uint32_t>(reply[0], length - 1);
  return 1 + text;
}
