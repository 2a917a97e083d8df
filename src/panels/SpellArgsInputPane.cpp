// The spell argument lines: the number rule, and the cast requests built on
// Enter.
#include "panels/SpellArgsInputPane.h"

#include <algorithm>

#include "packet/Opcodes.h"
#include "panels/PanelSupport.h"
#include "panels/SpellInvItemPane.h"
#include "panes/TextEditPane.h"

const ClassInfo StringSpellInputPane::classInfo(nullptr, &LineInputPane::classInfo);
const ClassInfo NumberArgsSpellInputPane::classInfo(nullptr, &ArgsLineInputPane::classInfo);

namespace {

bool IsSpellArgBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The line's text, at most cap bytes.
std::string SpellArgText(LineInputPane& line, int16_t cap) {
  // The buffer is zero-filled with one byte beyond cap. The text is read back up to its first zero
  // byte.
  std::vector<char> buffer(static_cast<size_t>(cap) + 1, 0);
  line.GetText(buffer.data(), cap);
  return std::string(buffer.data());
}

template <class Line>
Line* PlaceSpellArgLine(Line* line) {
  // The line hangs under the game screen's floating parent at the fixed bottom-line frame, and
  // takes input there.
  Pane* parent = panels::FloatingParent();
  line->Attach(spell_args::kLineFrame, nullptr, parent);
  line->RegisterInput(nullptr, parent);
  return line;
}

}  // namespace

namespace spell_args {

uint16_t LeadingNumber16(std::string_view piece) {
  size_t i = 0;
  while (i < piece.size() && IsSpellArgBlank(piece[i])) ++i;
  uint32_t value = 0;
  for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
    // Clamping at each digit keeps value at or below 65,535 x 10 + 9, well inside 32 bits, so long
    // digit runs cannot wrap. "  70000" gives 65535, "12a" gives 12 and "x" gives 0.
    value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(piece[i] - '0'), 0xFFFF);
  }
  return static_cast<uint16_t>(value);
}

bool ParseNumbers(const std::string& text, int32_t count, std::vector<uint16_t>* values) {
  // A count of 0 or less is refused, just like an empty text.
  if (text.empty() || count <= 0) return false;
  std::vector<uint16_t> out(static_cast<size_t>(count), 0);
  size_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    // If the text runs out before count pieces, the remaining values stay 0 and the result is
    // still true. "1,2," with count 3 gives 1, 2, 0.
    if (at >= text.size()) break;
    std::string_view piece = std::string_view(text).substr(at);
    if (i < count - 1) {
      const size_t comma = text.find(',', at);
      // Every piece before the last needs a comma. "1,2" with count 3 finds none after the 2 and
      // fails, so nothing is cast.
      if (comma == std::string::npos) return false;
      piece = std::string_view(text).substr(at, comma - at);
      at = comma + 1;
    } else {
      // The last piece takes the rest, extra commas included. "1,2,3" with count 2 gives 1 and the
      // leading number of "2,3", which is 2.
      at = text.size();
    }
    out[static_cast<size_t>(i)] = LeadingNumber16(piece);
  }
  // values is written only on success, and may be null when only the check is wanted.
  if (values) *values = std::move(out);
  return true;
}

}  // namespace spell_args

// ---------------------------------------------------------------- the text line

StringSpellInputPane::StringSpellInputPane(SpellInvItemPane& spell, int16_t width, int16_t height, uint32_t style,
                                           int16_t maxLength, const char* prompt)
    : LineInputPane(width, height, style, 0, prompt), spell_(&spell) {
  if (Editor()) Editor()->SetMaxLength(maxLength);
}

StringSpellInputPane* StringSpellInputPane::Open(SpellInvItemPane& spell) {
  using namespace spell_args;
  return PlaceSpellArgLine(
      new StringSpellInputPane(spell, kLineWidth, kLineHeight, kLineStyle, kLineMaxLength, spell.GetPrompt()));
}

void StringSpellInputPane::Submit() {
  SpellInvItemPane* spell = spell_.Get();
  // If the slot has gone since the line opened, nothing is sent.
  if (!spell) return;
  // Cut on a character boundary, never inside a double-byte character.
  const std::string whole = SpellArgText(*this, spell_args::kLineMaxLength);
  const std::string text = panels::CutText(whole.c_str(), spell_args::kTextCap);
  // A line that is empty, or cut to empty, casts nothing.
  if (text.empty()) return;
  // The request is the cast opcode, the slot number, then the text bytes with no terminator.
  std::vector<uint8_t> packet;
  packet.reserve(text.size() + 2);
  packet.push_back(ClientOp::CastSpell);
  packet.push_back(spell->GetSlot());
  packet.insert(packet.end(), text.begin(), text.end());
  spell->Cast(packet.data(), static_cast<int32_t>(packet.size()));
}

// ---------------------------------------------------------------- the number line

NumberArgsSpellInputPane::NumberArgsSpellInputPane(SpellInvItemPane& spell, uint8_t count, int16_t width,
                                                   int16_t height, uint32_t style, int16_t maxLength,
                                                   const char* prompt)
    : ArgsLineInputPane(width, height, style, 0, prompt),
      spell_(&spell),
      count_(static_cast<uint8_t>(std::clamp<int32_t>(count, 1, spell_args::kMaxNumbers))) {
  if (Editor()) Editor()->SetMaxLength(maxLength);
}

NumberArgsSpellInputPane* NumberArgsSpellInputPane::Open(SpellInvItemPane& spell, int32_t count) {
  using namespace spell_args;
  // The count is clamped into 1..4 here as well, so 0 opens a one-number line and 9 opens a
  // four-number line.
  const auto n = static_cast<uint8_t>(std::clamp<int32_t>(count, 1, kMaxNumbers));
  return PlaceSpellArgLine(
      new NumberArgsSpellInputPane(spell, n, kLineWidth, kLineHeight, kLineStyle, kLineMaxLength, spell.GetPrompt()));
}

void NumberArgsSpellInputPane::Submit() {
  SpellInvItemPane* spell = spell_.Get();
  if (!spell) return;
  std::vector<uint16_t> values;
  if (!spell_args::ParseNumbers(SpellArgText(*this, spell_args::kLineMaxLength), count_, &values)) return;
  std::vector<uint8_t> packet;
  packet.reserve(2 + 2 * values.size());
  packet.push_back(ClientOp::CastSpell);
  packet.push_back(spell->GetSlot());
  // Each value takes two bytes, high byte first: 300 becomes 0x01, 0x2C. Four values make a
  // 10-byte request.
  for (uint16_t v : values) {
    packet.push_back(static_cast<uint8_t>(v >> 8));
    packet.push_back(static_cast<uint8_t>(v & 0xFF));
  }
  spell->Cast(packet.data(), static_cast<int32_t>(packet.size()));
}
