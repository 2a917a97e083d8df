#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Korean particles that change with the word they follow: 을/를, 이/가,
// 은/는 and 과/와 take their first form after a syllable that ends in a
// consonant (빵을) and their second after one that does not (사과를). A text
// that puts a name before a particle writes one form; the form that fits is
// chosen where the name is filled in.
namespace korean {

// Whether the last character of the code-page text is a Hangul syllable with
// a final consonant. False for an empty text and for one that ends in
// anything else (a Latin letter, a digit, a symbol of two bytes).
bool EndsInFinalConsonant(std::string_view text);

// The printf format with the particle written right after its index-th "%s"
// (0 the first) in the form that fits name. The format is kept as it is when
// no particle of the four pairs stands there, when the particle runs on into
// a longer word, or when the text writes both forms ("을(를)", "이/가").
std::string FitParticleAfter(std::string_view format, size_t index, std::string_view name);

}  // namespace korean
