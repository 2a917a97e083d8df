#pragma once
// The argument lines of spells that need one before the cast: a text, or one
// to four numbers separated by commas. A double click on such a spell slot
// opens the line at the bottom of the screen with the spell's prompt; Enter
// builds the cast request and hands it to the cast delay. The slot stays the
// owner: a slot gone before Enter sends nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/LineInputPane.h"

class SpellInvItemPane;

namespace spell_args {

constexpr int16_t kLineWidth = 438;
constexpr int16_t kLineHeight = 12;
constexpr uint32_t kLineStyle = 31;
constexpr int16_t kLineMaxLength = 255;
constexpr int32_t kTextCap = 100;
constexpr int32_t kMaxNumbers = 4;
constexpr Rect kLineFrame{444, 91, 456, 529};

// The count numbers of the text: each piece but the last ends at the next
// comma (false, nothing cast, when there is none), the last runs to the end;
// a piece's leading number saturates at 65,535. An early end leaves zeros.
// False for an empty text.
bool ParseNumbers(const std::string& text, int32_t count, std::vector<uint16_t>* values);
// The leading decimal number after blanks, saturated to 16 bits; 0 without
// digits.
uint16_t LeadingNumber16(std::string_view piece);

}  // namespace spell_args

class StringSpellInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()
  StringSpellInputPane(SpellInvItemPane& spell, int16_t width, int16_t height, uint32_t style, int16_t maxLength,
                       const char* prompt);
  // Made, placed at the bottom line under the game screen and registered.
  static StringSpellInputPane* Open(SpellInvItemPane& spell);
  void Submit() override;

 private:
  LiveRef<SpellInvItemPane> spell_;
};

class NumberArgsSpellInputPane : public ArgsLineInputPane {
 public:
  DECLARE_CLASSINFO()
  NumberArgsSpellInputPane(SpellInvItemPane& spell, uint8_t count, int16_t width, int16_t height, uint32_t style,
                           int16_t maxLength, const char* prompt);
  static NumberArgsSpellInputPane* Open(SpellInvItemPane& spell, int32_t count);
  void Submit() override;
  uint8_t GetCount() const { return count_; }

 private:
  LiveRef<SpellInvItemPane> spell_;
  uint8_t count_;
};
