#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Adventure/ZA_ActionProc.h"

// The skill that looks at the creatures around its user and reports the
// first monster among them in a message window.

// The longest report: what the local server's message packet carries.
inline constexpr size_t kSenseMonsterReportBytes = 252;

// The report of a monster: a title, an empty line, then its display name,
// HP, signed level and the names of its attack and defence natures (a
// nature outside 0 to 7 reads as none), one indented line each. A name too
// long for maxBytes is cut on a character boundary so that the lines after
// it stay whole; the result is never longer than maxBytes.
std::string ZA_SenseMonsterReport(const ZA_LivingObject& monster, size_t maxBytes = kSenseMonsterReportBytes);
// Tells the owner the report of the monster as message type 8, which the
// client shows in a message window.
void ZA_SendSenseMonsterReport(const ZA_LivingObject& owner, const ZA_LivingObject& monster);

// "SenseMonsterSkill": the motion and sound, always; then the picture on
// each object of the area that may be targeted (the user too) up to the
// first monster, which is reported, and no further.
class ZA_SenseMonsterSkillProc : public ZA_ActionProc {
 public:
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  int32_t TypeCode() const override { return 10; }
};
