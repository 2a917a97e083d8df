#pragma once
#include <cstddef>
#include <cstdint>

// The skill-motion table of the main archive, which the human figures consult
// for the motion of a skill and the appearances that may play it.

struct SkillMotionRow {
  int32_t value1 = 0;
  int32_t value2 = 0;
  int32_t value3 = 0;
  uint8_t allowed[512] = {};
};
constexpr int kSkillMotionRows = 128;
extern SkillMotionRow SkillMotionTable[kSkillMotionRows];

// Reads "Skill.tbl" of the main archive into SkillMotionTable; rows and
// appearance numbers outside the table are ignored.
void LoadSkillMotionTable();
void ParseSkillMotionTable(const char* text, size_t size);
