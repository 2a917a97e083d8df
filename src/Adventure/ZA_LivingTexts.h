#pragma once

// The fixed texts of living objects and items. The build stores narrow literals in the
// game's code page, so these are the bytes the client shows.
namespace za_texts {

// The skill that a living object's basic attack uses.
inline constexpr const char kBasicAttackName[] = "기본공격";
// The one monster that counts as a user when targets are chosen.
inline constexpr const char kRudinKingName[] = "루딘왕";
// The built-in regeneration effect.
inline constexpr const char kRegenerationName[] = "기본힐";
inline constexpr const char kSleepMessage[] = "잠이 쏟아져서 아무것도 할 수 없습니다";
inline constexpr const char kComaMessage[] = "코마상태";
inline constexpr const char kFreezeMessage[] = "Freeze";

// The coin piles, by the amount they hold: 1000 and more, 100 to 999, 2 to
// 99, exactly 1.
inline constexpr const char kGoldPileName[] = "금전더미";
inline constexpr const char kSilverPileName[] = "은전더미";
inline constexpr const char kCopperPileName[] = "동전더미";
inline constexpr const char kCoinName[] = "동전";
// The spells whose power the cure potions lend: poison, and coma.
inline constexpr const char kPoisonCureSpell[] = "디베노모";
inline constexpr const char kComaCureSpell[] = "코마디아";

// Class names by the class byte 0 to 5, gender names by the gender byte.
inline constexpr const char* kClassNames[] = {"평민", "전사", "도적", "마법사", "성직자", "무도가"};
inline constexpr const char* kGenderNames[] = {"남자", "여자"};
// Refusals of a piece of equipment; the first %s is the piece's display name.
inline constexpr const char kWearClassOnly[] = "%s : %s만 장비할 수 있습니다.";
inline constexpr const char kWearClassNever[] = "%s : %s는 장비할 수 없습니다.";
inline constexpr const char kWearLevelAtLeast[] = "%s : 레벨 %d 이상만 장비할 수 있습니다.";
inline constexpr const char kWearLevelAtMost[] = "%s : 레벨 %d 이하만 장비할 수 있습니다.";
inline constexpr const char kWearMonkArmorAndShoes[] = "%s : 무도가 아머와 신발은 동시에 장비할 수 없습니다.";
inline constexpr const char kWearTwoHandedAndShield[] = "%s : 양손 무기와 방패는 함께 장비할 수 없습니다.";
inline constexpr const char kWearGenderOnly[] = "%s : %s용 입니다.";
// The spell procedure that puts a human with company into a coma instead of
// letting it die.
inline constexpr const char kStunSpellProc[] = "StunSpell";

}  // namespace za_texts
