#pragma once

// The fixed names the data-driven monsters look for: their cure and heal
// spells and the coma cure item. The build stores narrow literals in the
// game's code page, so these are the bytes of the definitions' names.
namespace za_texts {

inline constexpr const char kCurseCure1[] = "디렌토";
inline constexpr const char kCurseCure2[] = "디바르도";
inline constexpr const char kCurseCure3[] = "디데프레카";
inline constexpr const char kCurseCure4[] = "디프라바";
inline constexpr const char kSleepCure1[] = "디나르콜리";
inline constexpr const char kSleepCure2[] = "디소루마";
inline constexpr const char kFrozenCure[] = "디바티아";
inline constexpr const char kPoisonCure[] = "디베노모";
inline constexpr const char kBlindCure[] = "일루메나";

// Strongest first; the last is cast even when the mana looks short.
inline constexpr const char* kHealSpells[] = {"엑스쿠라노", "수페라쿠라노", "쿠라노소", "쿠라노", "쿠로"};
inline constexpr const char kComaCureItem[] = "코마디움";

}  // namespace za_texts
