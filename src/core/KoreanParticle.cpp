// The particle after a name, chosen by the name's last syllable.
#include "core/KoreanParticle.h"

#include <cstdint>

#include "platform/CodePage.h"

namespace {

struct ParticlePair {
  std::string_view afterConsonant;
  std::string_view afterVowel;
};
constexpr ParticlePair kParticlePairs[] = {{"을", "를"}, {"이", "가"}, {"은", "는"}, {"과", "와"}};

constexpr char32_t kFirstSyllable = 0xAC00;
constexpr char32_t kLastSyllable = 0xD7A3;
// Each initial and vowel has 28 syllables: none, then the 27 final consonants.
constexpr char32_t kSyllablesPerVowel = 28;

// The code point of one UTF-8 character of three bytes (every Hangul
// syllable is one); 0 for anything else.
char32_t ParticleThreeByteCodePoint(std::string_view utf8) {
  if (utf8.size() != 3) return 0;
  const auto b0 = static_cast<uint8_t>(utf8[0]), b1 = static_cast<uint8_t>(utf8[1]), b2 = static_cast<uint8_t>(utf8[2]);
  if ((b0 & 0xF0) != 0xE0 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
  return (char32_t{b0 & 0x0Fu} << 12) | (char32_t{b1 & 0x3Fu} << 6) | char32_t{b2 & 0x3Fu};
}

// Where the text after the index-th "%s" of the format begins; npos when the
// format has fewer. "%%" is a percent sign, not the start of a conversion.
size_t ParticleAfterConversion(std::string_view format, size_t index) {
  size_t seen = 0;
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (format[i + 1] == 's' && seen++ == index) return i + 2;
    ++i;  // the conversion's letter, or the second '%'
  }
  return std::string_view::npos;
}

}  // namespace

namespace korean {

bool EndsInFinalConsonant(std::string_view text) {
  // Characters are walked from the start: a trail byte may have the value of
  // a lead byte, so the last one cannot be found from the end.
  size_t last = 0;
  size_t length = 0;
  for (size_t i = 0; i < text.size(); i += length) {
    last = i;
    length = plat::CharLength(text, i);
  }
  if (length != 2) return false;
  const char32_t syllable = ParticleThreeByteCodePoint(plat::ToUtf8(text.substr(last, 2)));
  if (syllable < kFirstSyllable || syllable > kLastSyllable) return false;
  return (syllable - kFirstSyllable) % kSyllablesPerVowel != 0;
}

std::string FitParticleAfter(std::string_view format, size_t index, std::string_view name) {
  const size_t at = ParticleAfterConversion(format, index);
  if (at == std::string_view::npos) return std::string(format);
  const std::string_view rest = format.substr(at);
  for (const ParticlePair& pair : kParticlePairs) {
    for (const std::string_view written : {pair.afterConsonant, pair.afterVowel}) {
      if (rest.substr(0, written.size()) != written) continue;
      const std::string_view after = rest.substr(written.size());
      // Followed by another syllable it is the start of a word ("%s이상"); a
      // bracket or a slash writes both forms for the reader to choose.
      if (!after.empty() && (static_cast<uint8_t>(after[0]) >= 0x80 || after[0] == '(' || after[0] == '/'))
        return std::string(format);
      std::string fitted(format.substr(0, at));
      fitted.append(EndsInFinalConsonant(name) ? pair.afterConsonant : pair.afterVowel).append(after);
      return fitted;
    }
  }
  return std::string(format);
}

}  // namespace korean
