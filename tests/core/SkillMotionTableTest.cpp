#include <gtest/gtest.h>

#include "core/SkillMotionTable.h"

TEST(SkillMotionTable, RowsValuesAndAllowedAppearances) {
  for (auto& row : SkillMotionTable) row = SkillMotionRow{};
  const char text[] =
      "; comment 1 2 3 4\n"
      "3, 10, 20, 5, 1, 7\n"
      "no numbers here\n"
      "200 1 2 3 4\n"      // row out of range: ignored
      "4 1 2 3 600 511\n"  // appearance 600 out of range: ignored
      "5 9 9 9 1";         // no line feed: not read
  ParseSkillMotionTable(text, sizeof text - 1);
  EXPECT_EQ(SkillMotionTable[3].value1, 10);
  EXPECT_EQ(SkillMotionTable[3].value2, 20);
  EXPECT_EQ(SkillMotionTable[3].value3, 6);
  EXPECT_EQ(SkillMotionTable[3].allowed[1], 1);
  EXPECT_EQ(SkillMotionTable[3].allowed[7], 1);
  EXPECT_EQ(SkillMotionTable[3].allowed[2], 0);
  EXPECT_EQ(SkillMotionTable[4].allowed[511], 1);
  EXPECT_EQ(SkillMotionTable[5].value1, 0);
  EXPECT_EQ(SkillMotionTable[1].value1, 0);  // the comment line
}
