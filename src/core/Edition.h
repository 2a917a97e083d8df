#pragma once
#include <cstdint>

// The edition the program runs as, from the regional profile's service
// provider number. Until the configuration supplies it the code is 0, which
// is the Korean edition.
void SetEditionCode(int32_t code);
int32_t GetEditionCode();

bool IsEnglishEdition();     // code 1
bool IsJapaneseEdition();    // code 13
bool IsTaiwanEdition();      // code 14
bool IsSingaporeEdition();   // code 15
bool IsKoreanEdition();      // any other code
bool IsDoubleByteEdition();  // every edition but English and Singapore

// 'E', 'J', 'T', 'S' or 'K'.
char GetEditionLetter();
