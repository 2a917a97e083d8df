#pragma once

// The fixed texts of living objects. The build stores narrow literals in the
// game's code page, so these are the bytes the client shows.
namespace za_texts {

// The skill that a living object's basic attack uses.
inline constexpr const char kBasicAttackName[] = "기본공격";
// The built-in regeneration effect.
inline constexpr const char kRegenerationName[] = "기본힐";
inline constexpr const char kSleepMessage[] = "잠이 쏟아져서 아무것도 할 수 없습니다";
inline constexpr const char kComaMessage[] = "코마상태";
inline constexpr const char kFreezeMessage[] = "Freeze";

}  // namespace za_texts
