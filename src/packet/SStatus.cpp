/*
 * Decodes the status packet. A flag byte gives the kind in its high bits and selects the optional
 * base, health, counters and extra parts, which are read in that order. A part is read only when
 * all of its bytes remain, so a short packet drops that part and keeps going. The notice flags are
 * then taken from the flags, and from the extra part when it is present.
 */
#include "packet/SStatus.h"

#include "link/PacketField.h"

IMPLEMENT_SERVER_PCK(SStatus)

void SStatus::Read(pck_reader& reader, const uint8_t*, uint32_t) {
  // Clears every presence and notice flag, so none survives from an earlier Read.
  hasBase = hasHealth = hasCounters = hasExtra = false;
  noticeA = noticeA2 = noticeB = extraNotice = lowNotice = highNotice = false;
  flags = reader.ReadU8();
  kind = static_cast<uint8_t>(GetStatusKind(flags));
  // Base part: 5 bytes, 2 u32 (8), 5 abilities, 2 bytes and 3 u32 (12) make up the 32 bytes of
  // kBaseBytes.
  if ((flags & kFlagMasks[kBase]) && reader.Require(kBaseBytes)) {
    hasBase = true;
    nation = reader.ReadU8();
    base1 = reader.ReadU8();
    base2 = reader.ReadU8();
    byte4 = reader.ReadU8();
    byte5 = reader.ReadU8();
    maxHealth = reader.ReadU32();
    maxMana = reader.ReadU32();
    for (uint8_t& a : abilities) a = reader.ReadU8();
    levelUpFlag = reader.ReadU8();
    levelUpPoints = reader.ReadU8();
    for (uint32_t& v : baseValues) v = reader.ReadU32();
  }
  // Health part: two u32 values, 8 bytes.
  if ((flags & kFlagMasks[kHealth]) && reader.Require(kHealthBytes)) {
    hasHealth = true;
    health = reader.ReadU32();
    mana = reader.ReadU32();
  }
  // Counters part: six u32 values, 24 bytes.
  if ((flags & kFlagMasks[kCounters]) && reader.Require(kCountersBytes)) {
    hasCounters = true;
    for (uint32_t& v : counters) v = reader.ReadU32();
  }
  // Extra part: 6 bytes, four single bytes and 3 signed bytes make up the 13 bytes of kExtraBytes.
  if ((flags & kFlagMasks[kExtra]) && reader.Require(kExtraBytes)) {
    hasExtra = true;
    for (uint8_t& e : extra) e = reader.ReadU8();
    element1 = reader.ReadU8();
    element2 = reader.ReadU8();
    rate = reader.ReadU8();
    settingsByte = reader.ReadU8();
    for (int8_t& v : signedValues) v = reader.ReadI8();
  }
  // noticeA and noticeA2 share bit 0x02 in kFlagMasks, so they always hold the same value.
  noticeA = noticeA2 = (flags & kFlagMasks[kNoticeA]) != 0;
  noticeB = (flags & kFlagMasks[kNoticeB]) != 0;
  // The low and high nibbles of the sixth extra byte are tested only when the extra part was
  // actually read.
  if (noticeB && hasExtra) {
    extraNotice = true;
    lowNotice = (extra[5] & 0x0F) != 0;
    highNotice = (extra[5] & 0xF0) != 0;
  }
}
