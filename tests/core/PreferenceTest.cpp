/*
 * Checks that a Preference built from any file name, whether empty or 300 characters long, starts
 * from fixed defaults, serves no values for indexes 18 and -1, and keeps at most the first 127
 * characters of the name.
 */
#include "core/Preference.h"

#include <gtest/gtest.h>

#include <string>

TEST(Preference, DefaultsWhateverTheFileName) {
  std::string longName(300, 'p');
  for (const char* name : {".\\adventure\\Qorvin.prf", "", longName.c_str()}) {
    Preference p(name);
    for (int i = 0; i < Preference::kValueCount; ++i) {
      int want = i == 0 ? 150 : i == 1 ? 20 : i == 11 ? -90 : 0;
      ASSERT_NE(p.GetValue(i), nullptr);
      EXPECT_EQ(*p.GetValue(i), want) << i;
    }
    EXPECT_EQ(p.GetValue(18), nullptr);
    EXPECT_EQ(p.GetValue(-1), nullptr);
    EXPECT_EQ(std::string(p.FileName()), std::string(name).substr(0, 127));
  }
}
