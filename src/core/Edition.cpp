/*
 * Keeps the edition code in one atomic, which the predicates and the letter lookup read.
 */
#include "core/Edition.h"

#include <atomic>

namespace {
std::atomic<int32_t> g_edition{0};
}  // namespace

void SetEditionCode(int32_t code) { g_edition = code; }
int32_t GetEditionCode() { return g_edition; }

bool IsEnglishEdition() { return g_edition == 1; }
bool IsJapaneseEdition() { return g_edition == 13; }
bool IsTaiwanEdition() { return g_edition == 14; }
bool IsSingaporeEdition() { return g_edition == 15; }
bool IsKoreanEdition() {
  // Loading once lets every comparison see the same code even if another thread sets it meanwhile.
  int32_t c = g_edition;
  return c != 1 && c != 13 && c != 14 && c != 15;
}
bool IsDoubleByteEdition() {
  int32_t c = g_edition;
  return c != 1 && c != 15;
}

char GetEditionLetter() {
  switch (g_edition.load()) {
    case 1: return 'E';
    case 13: return 'J';
    case 14: return 'T';
    case 15: return 'S';
    default: return 'K';
  }
}
