// The test peer's codec, written from the formulas (see PeerCodec.h).
#include "support/PeerCodec.h"

#include "link/CryptTables.h"

namespace peer_codec {

namespace {

// Keeps only the low six bits of its argument and maps them onto the characters from ';' upward,
// so 0 gives ';' and 63 gives 'z'. Callers can therefore pass an unshifted group such as bits >>
// 12 without masking it.
char PeerArmourChar(uint32_t six) { return static_cast<char>(';' + (six & 63)); }

}  // namespace

// The length goes high byte first, so a 300-byte payload is framed as AA 01 2C followed by the
// payload.
Bytes BinaryFrame(const Bytes& payload) {
  Bytes out;
  out.push_back(0xAA);
  out.push_back(static_cast<uint8_t>(payload.size() >> 8));
  out.push_back(static_cast<uint8_t>(payload.size() & 0xFF));
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

// Cuts the payload into lines of at most 30 bytes, which is ten groups of three. Each line opens
// with '*' (the first) or '+' (the rest), then the line digit, then the group count written as '0'
// plus the count, so ten groups show as ':'. Every group becomes four characters. A line ends in
// ",\n" while bytes remain and in ".\n" after the last one. An empty payload gives an empty string
// and leaves *lineDigit as it was.
std::string ArmourLines(const Bytes& payload, int* lineDigit) {
  std::string out;
  size_t pos = 0;
  bool first = true;
  while (pos < payload.size()) {
    const size_t take = payload.size() - pos > 30 ? 30 : payload.size() - pos;
    // The number of groups rounds up: a 30-byte line has 10 groups and a 4-byte line has 2.
    const size_t groups = (take + 2) / 3;
    out += first ? '*' : '+';
    out += static_cast<char>('0' + *lineDigit);
    out += static_cast<char>('0' + groups);
    *lineDigit = (*lineDigit + 1) % 10;
    for (size_t g = 0; g < groups; ++g) {
      const size_t at = pos + 3 * g;
      // Counts the bytes left in this line from this group onward; it is only compared with 1 and
      // 2. With take 4 and g 1, have is 1, so b1 and b2 read as zero and the group ends in two
      // ';'.
      const size_t have = take - 3 * g;
      const uint32_t b0 = payload[at];
      const uint32_t b1 = have > 1 ? payload[at + 1] : 0;
      const uint32_t b2 = have > 2 ? payload[at + 2] : 0;
      const uint32_t bits = (b0 << 16) | (b1 << 8) | b2;
      out += PeerArmourChar(bits >> 18);
      out += PeerArmourChar(bits >> 12);
      // A padding ';' is the same character as a zero six-bit value, so the decoder reads a short
      // group back as three bytes with zeros at the end.
      out += have > 1 ? PeerArmourChar(bits >> 6) : ';';
      out += have > 2 ? PeerArmourChar(bits) : ';';
    }
    pos += take;
    out += pos < payload.size() ? ",\n" : ".\n";
    first = false;
  }
  return out;
}

// A digit followed by a count character from '1' to ':' is a line header: the digit is checked
// against *expectedDigit and the count is added to total. Separators such as '*', '+', ',', '.'
// and newlines sit below ';' and are skipped. Other characters are taken four at a time. A digit
// without a valid count is marked bad and only the digit is consumed.
ArmourDecode DecodeArmourText(const std::string& text, int* expectedDigit) {
  ArmourDecode result;
  int total = 0;
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= '0' && c <= '9') {
      if (i + 1 >= text.size() || text[i + 1] < '1' || text[i + 1] > ':') {
        result.good = false;
        i += 1;
        continue;
      }
      if (c - '0' != *expectedDigit) result.good = false;
      *expectedDigit = (c - '0' + 1) % 10;
      total += text[i + 1] - '0';
      i += 2;
    } else if (c < ';' || c > 0x7F) {
      i += 1;
    } else if (i + 4 <= text.size()) {
      uint32_t bits = 0;
      // Each character minus ';' is masked to six bits. Four of them build 24 bits, which split
      // high byte first, so ";;;;" gives 00 00 00.
      for (size_t k = 0; k < 4; ++k) bits = (bits << 6) | ((static_cast<uint32_t>(text[i + k]) - ';') & 63);
      result.bytes.push_back(static_cast<uint8_t>(bits >> 16));
      result.bytes.push_back(static_cast<uint8_t>(bits >> 8));
      result.bytes.push_back(static_cast<uint8_t>(bits));
      i += 4;
    } else {
      result.good = false;
      break;
    }
  }
  // Each group yields three bytes, so when the declared group total differs from the groups read,
  // groups are missing or extra. The zero padding of a short last group stays in bytes.
  if (total * 3 != static_cast<int>(result.bytes.size())) result.good = false;
  return result;
}

// Row i holds the four bytes of DefaultTableEntry(i), least significant byte in column 0.
PeerScrambler::PeerScrambler() : key_(crypt_tables::kDefaultKey.begin(), crypt_tables::kDefaultKey.end()) {
  for (uint32_t i = 0; i < 256; ++i) {
    const uint32_t e = crypt_tables::DefaultTableEntry(i);
    for (uint32_t k = 0; k < 4; ++k) table_[i][k] = static_cast<uint8_t>(e >> (8 * k));
  }
}

// Puts one byte in all four columns of each row, so Mask's column choice stops mattering. The key
// is left unchanged.
void PeerScrambler::SelectFormula(uint32_t f) {
  for (uint32_t i = 0; i < 256; ++i) {
    for (uint32_t k = 0; k < 4; ++k) table_[i][k] = crypt_tables::FormulaByte(f, i);
  }
}

// XORs three layers: the sequence row at column p % 4, the key byte p % len, and the row of the
// block number (p / len mod 256) at the block offset mod 4. The last layer is skipped when the
// block number equals s. With a 9-byte key and p 20, the block is 2 and the offset is 2, so the
// third layer is dropped when s is 2. With an empty key, only the first layer applies.
uint8_t PeerScrambler::Mask(size_t p, uint8_t s) const {
  uint8_t mask = table_[s][p % 4];
  const size_t len = key_.size();
  if (len > 0) {
    const size_t block = p / len;
    mask ^= key_[p % len];
    if (block % 256 != s) mask ^= table_[block % 256][(p - block * len) % 4];
  }
  return mask;
}

// The opcode stays plain and the sequence byte is inserted after it. Byte p + 1 of the input, with
// p counted from 0 after the opcode, is XORed with Mask(p, sequence). The output is one byte
// longer than the input.
Bytes PeerScrambler::Scramble(const Bytes& plain, uint8_t sequence) const {
  Bytes out;
  if (plain.empty()) return out;
  out.push_back(plain[0]);
  out.push_back(sequence);
  for (size_t p = 0; p + 1 < plain.size(); ++p) out.push_back(plain[p + 1] ^ Mask(p, sequence));
  return out;
}

// Reads the sequence from byte 1 and XORs with the same masks, which restores the plain bytes. A
// 2-byte input gives just the opcode.
Bytes PeerScrambler::Unscramble(const Bytes& scrambled) const {
  Bytes out;
  if (scrambled.size() < 2) return out;
  out.push_back(scrambled[0]);
  for (size_t p = 0; p + 2 < scrambled.size(); ++p) out.push_back(scrambled[p + 2] ^ Mask(p, scrambled[1]));
  return out;
}

}  // namespace peer_codec
