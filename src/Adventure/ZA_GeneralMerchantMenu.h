#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Adventure/ZA_MerchantMenu.h"

// A list of numbered entries for the client's offer dialogs (the global one
// offers spells, type 6). Its reply is read and has no effect.
class ZA_GeneralMerchantMenu : public ZA_MerchantMenu {
 public:
  static constexpr size_t kMaxEntryBytes = 255;
  static constexpr size_t kReservedEntries = 16;

  struct Entry {
    uint32_t number;
    std::string text;
    uint16_t value;
  };

  ZA_GeneralMerchantMenu(uint8_t type, const ZA_Object* speaker, const char* title);

  // 0 and no change when the text is none; otherwise appends the entry (its
  // text cut at kMaxEntryBytes on a character boundary) and returns 1.
  int32_t RegisterItem(uint32_t number, const char* text, uint16_t value);
  const std::vector<Entry>& GetEntries() const { return entries_; }
  void ClearEntries() { entries_.clear(); }

  uint32_t WriteBody(pck_writer& out) const override;
  // Reads a u8 length and as many of those bytes as the reply holds.
  uint32_t HandleReply(const uint8_t* reply, uint32_t length, int16_t answer) override;

 private:
  std::vector<Entry> entries_;
};
