// Action arguments: what each kind holds and how it reads a cast request.
#include "Adventure/ZA_ActionArg.h"

#include "Adventure/ZA_Storable.h"
#include "packet/Packet.h"

namespace {
// Maps a digit count to its kind constant; any count outside 2 to 4 becomes the one-digit kind,
// which matches how the constructor clamps digitCount_.
int8_t NumberArgKind(int8_t digitCount) {
  switch (digitCount) {
    case 4:
      return ZA_ActionArg::kFourDigits;
    case 3:
      return ZA_ActionArg::kThreeDigits;
    case 2:
      return ZA_ActionArg::kTwoDigits;
    default:
      return ZA_ActionArg::kOneDigit;
  }
}
}  // namespace

void ZA_StringActionArg::SetText(const std::string& text) {
  std::string_view t(text);
  // The text is cut at its first zero byte before the byte limit is applied, so an embedded zero
  // keeps only the part before it.
  t = t.substr(0, t.find('\0'));
  text_ = std::string(ZA_CutText(t, kMaxTextBytes));
}

bool ZA_StringActionArg::ReadFromPacket(pck_reader& reader) {
  pck_block rest = reader.ReadRest();
  // A null block is read as empty text.
  std::string_view t(reinterpret_cast<const char*>(rest.data), rest.data ? rest.length : 0);
  SetText(std::string(t.substr(0, t.find('\0'))));
  return true;
}

void ZA_TargetActionArg::SetTarget(uint32_t id, uint16_t x, uint16_t y) {
  targetId_ = id;
  targetX_ = x;
  targetY_ = y;
}

bool ZA_TargetActionArg::ReadFromPacket(pck_reader& reader) {
  // The whole target or nothing: a cut request leaves the argument as made.
  if (!reader.Require(8)) return false;
  const uint32_t id = reader.ReadU32();
  // The coordinates are read wider and then narrowed to the u16 cells that SetTarget takes.
  const uint32_t x = reader.ReadU16();
  const uint32_t y = reader.ReadU16();
  SetTarget(id, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  return true;
}

ZA_NumberActionArg::ZA_NumberActionArg(int8_t digitCount)
    : ZA_ActionArg(NumberArgKind(digitCount)),
      digitCount_(digitCount >= 2 && digitCount <= 4 ? digitCount : static_cast<int8_t>(1)) {}

void ZA_NumberActionArg::SetDigit(int8_t index, uint8_t value) {
  if (index >= 0 && index < 4) digits_[index] = value;
}

uint8_t ZA_NumberActionArg::GetDigit(int8_t index) const { return index >= 0 && index < 4 ? digits_[index] : 0; }

bool ZA_NumberActionArg::ReadFromPacket(pck_reader& reader) {
  // All 2 bytes per digit are checked first (6 for three digits), so a short request reads nothing
  // and leaves the digits unchanged.
  if (!reader.Require(2u * static_cast<uint32_t>(digitCount_))) return false;
  // Only the low byte of each u16 is kept: 0x0107 stores 7.
  for (int8_t i = 0; i < digitCount_; ++i) SetDigit(i, static_cast<uint8_t>(reader.ReadU16() & 0xFF));
  return true;
}
