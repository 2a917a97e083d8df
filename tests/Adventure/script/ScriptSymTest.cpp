// Symbol tables: order, typed operations and the saved form of variables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/script/ZA_Script_Sym.h"

namespace {

// Save works in two passes: a null buffer returns only the size, and the second call writes the
// bytes. The check makes sure both passes agree.
std::vector<uint8_t> SaveAll(const ZA_Script_VARs& vars) {
  std::vector<uint8_t> blob(vars.Save(nullptr));
  uint8_t* p = blob.data();
  EXPECT_EQ(vars.Save(p), blob.size());
  return blob;
}

// Dummy only has to match the function-pointer type that the table stores. The tests compare its
// address and never call it.
ZA_SCRIPT_VALUE Dummy(ZA_Script_Context*, ZA_Script_Scope*, int32_t, const ZA_SCRIPT_VALUE*) { return {}; }

TEST(ScriptSymbols, NamesAreExactBytesInOrder) {
  ZA_Script_IDs ids;
  EXPECT_TRUE(ids.Add("b", ZA_SCRIPT_VALUE(1)));
  EXPECT_TRUE(ids.Add("abc", ZA_SCRIPT_VALUE(2)));
  EXPECT_TRUE(ids.Add("ab", ZA_SCRIPT_VALUE(3)));
  EXPECT_TRUE(ids.Add("ABC", ZA_SCRIPT_VALUE(4)));
  EXPECT_TRUE(ids.Add("\xB0\xA1", ZA_SCRIPT_VALUE(5)));
  EXPECT_FALSE(ids.Add("ab", ZA_SCRIPT_VALUE(9)));
  std::vector<std::string> order;
  for (const auto& [name, entry] : ids.Entries()) order.push_back(name);
  // The order is byte by byte: upper case before lower case, a prefix before its longer names, and
  // bytes above 0x7F last, which means the comparison treats bytes as unsigned.
  EXPECT_EQ(order, (std::vector<std::string>{"ABC", "ab", "abc", "b", "\xB0\xA1"}));

  ZA_SCRIPT_VALUE v(77);
  EXPECT_TRUE(ids.Get("ab", v));
  EXPECT_EQ(v.GetInteger(), 3);  // the first definition stays
  // A failed Get leaves the output value untouched, and the lookup is case-sensitive.
  v.SetInteger(77);
  EXPECT_FALSE(ids.Get("AB", v));
  EXPECT_EQ(v.GetInteger(), 77);
  EXPECT_TRUE(ids.Remove("ab"));
  EXPECT_FALSE(ids.Remove("ab"));
}

TEST(ScriptSymbols, VariablesChangeTypeAndOwnTheirTexts) {
  ZA_Script_VARs vars;
  // GetType returns 0 for an unknown name. The checks below show 1 for an integer and 2 for text.
  EXPECT_EQ(vars.GetType("x"), 0);
  // Set only changes an existing variable and never creates one.
  EXPECT_FALSE(vars.Set("x", ZA_SCRIPT_VALUE(1)));
  EXPECT_EQ(vars.Size(), 0u);
  EXPECT_TRUE(vars.Add("x", ZA_SCRIPT_VALUE(1)));
  EXPECT_FALSE(vars.Add("x", ZA_SCRIPT_VALUE(2)));

  std::string text = "made while running";
  EXPECT_TRUE(vars.Set("x", ZA_SCRIPT_VALUE(text.c_str())));
  EXPECT_EQ(vars.GetType("x"), 2);
  // The table keeps its own copy of the text, so changing the source afterwards has no effect.
  text.assign("the pool that held it is gone");
  ZA_SCRIPT_VALUE v;
  ASSERT_TRUE(vars.Get("x", v));
  EXPECT_STREQ(v.GetString(), "made while running");
  // Setting a variable from its own text is safe.
  EXPECT_TRUE(vars.Set("x", v));
  ASSERT_TRUE(vars.Get("x", v));
  EXPECT_STREQ(v.GetString(), "made while running");
  EXPECT_TRUE(vars.Set("x", ZA_SCRIPT_VALUE(5)));
  EXPECT_EQ(vars.GetType("x"), 1);
  // A null text is stored as an empty string, not as a null pointer.
  EXPECT_TRUE(vars.Set("x", ZA_SCRIPT_VALUE(static_cast<const char*>(nullptr))));
  ASSERT_TRUE(vars.Get("x", v));
  EXPECT_STREQ(v.GetString(), "");
}

TEST(ScriptSymbols, Functions) {
  ZA_Script_FUNCs funcs;
  EXPECT_TRUE(funcs.Add("GetName", 2, &Dummy));
  // A duplicate name is refused even when its type and function differ.
  EXPECT_FALSE(funcs.Add("GetName", 1, nullptr));
  EXPECT_EQ(funcs.GetType("GetName"), 2);
  EXPECT_EQ(funcs.GetFunction("GetName"), &Dummy);
  EXPECT_EQ(funcs.GetType("getname"), 0);
  EXPECT_EQ(funcs.GetFunction("getname"), nullptr);
}

TEST(ScriptSymbols, SavedBytes) {
  ZA_Script_VARs vars;
  EXPECT_EQ(SaveAll(vars), (std::vector<uint8_t>{0}));
  vars.Add("A", ZA_SCRIPT_VALUE(5));
  // Record layout: a marker 1, a 16-bit little-endian name length that counts the terminator, the
  // name with its 0, then a type byte. An integer follows as 4 little-endian bytes, and text as a
  // 16-bit length with its terminator counted, then its bytes. A final 0 ends the table, and -2 is
  // written as FE FF FF FF.
  EXPECT_EQ(SaveAll(vars), (std::vector<uint8_t>{1, 2, 0, 'A', 0, 1, 5, 0, 0, 0, 0}));
  vars.Add("B", ZA_SCRIPT_VALUE("hi"));
  vars.Add("C", ZA_SCRIPT_VALUE(-2));
  EXPECT_EQ(SaveAll(vars), (std::vector<uint8_t>{1, 2, 0, 'A', 0, 1, 5, 0, 0, 0,           //
                                                 1, 2, 0, 'B', 0, 2, 3, 0, 'h', 'i', 0,     //
                                                 1, 2, 0, 'C', 0, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0}));
}

TEST(ScriptSymbols, RoundTripReplacesTheTable) {
  ZA_Script_VARs vars;
  vars.Add("LAST_CLICKED_OBJECT", ZA_SCRIPT_VALUE(3));
  vars.Add("name", ZA_SCRIPT_VALUE("\xB0\xA1\xB0\xA2 quest"));
  vars.Add("empty", ZA_SCRIPT_VALUE(""));
  vars.Add("neg", ZA_SCRIPT_VALUE(INT32_MIN));
  const std::vector<uint8_t> blob = SaveAll(vars);

  ZA_Script_VARs restored;
  restored.Add("stale", ZA_SCRIPT_VALUE(1));
  // Load replaces the whole table. The stale entry disappears, and saving again gives back the
  // same bytes, so names, order and values all survive the trip.
  ASSERT_TRUE(restored.Load(blob.data(), blob.size()));
  EXPECT_FALSE(restored.Contains("stale"));
  EXPECT_EQ(SaveAll(restored), blob);
  ZA_SCRIPT_VALUE v;
  ASSERT_TRUE(restored.Get("neg", v));
  EXPECT_EQ(v.GetInteger(), INT32_MIN);

  // A blob holding only the end marker loads as an empty table.
  const uint8_t endOnly[] = {0};
  ASSERT_TRUE(restored.Load(endOnly, 1));
  EXPECT_EQ(restored.Size(), 0u);
}

TEST(ScriptSymbols, LoadChecksEveryLength) {
  ZA_Script_VARs vars;
  vars.Add("A", ZA_SCRIPT_VALUE(5));
  vars.Add("T", ZA_SCRIPT_VALUE("text"));
  const std::vector<uint8_t> good = SaveAll(vars);

  // Every cut-short blob is refused and leaves the table as it was.
  ZA_Script_VARs target;
  target.Add("keep", ZA_SCRIPT_VALUE(1));
  // Starting at 0 includes an empty buffer.
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(target.Load(good.data(), n)) << n;
    EXPECT_TRUE(target.Contains("keep"));
  }
  // A name length that runs past the end.
  const uint8_t longName[] = {1, 0xFF, 0xFF, 'A', 0, 1, 5, 0, 0, 0, 0};
  EXPECT_FALSE(target.Load(longName, sizeof longName));
  EXPECT_FALSE(target.Load(nullptr, 0));

  // An unknown type adds nothing; the next byte is the next marker. A name
  // given twice keeps its first record.
  const uint8_t odd[] = {1, 2, 0, 'Z', 0, 7, 1, 2, 0, 'A', 0, 1, 1, 0, 0, 0,
                         1, 2, 0, 'A', 0, 1, 2, 0, 0, 0, 0};
  ASSERT_TRUE(target.Load(odd, sizeof odd));
  EXPECT_FALSE(target.Contains("Z"));
  ZA_SCRIPT_VALUE v;
  ASSERT_TRUE(target.Get("A", v));
  // The second record for A carries 2 and is ignored, so A keeps the 1 from the first.
  EXPECT_EQ(v.GetInteger(), 1);

  // A length field that leaves out the terminator still reads the name.
  const uint8_t noZero[] = {1, 1, 0, 'Q', 1, 9, 0, 0, 0, 0};
  ASSERT_TRUE(target.Load(noZero, sizeof noZero));
  EXPECT_TRUE(target.Contains("Q"));
}

TEST(ScriptSymbols, OverlongTextsAreCutOnACharacterBoundary) {
  ZA_Script_VARs vars;
  // 65533 bytes plus the 4-byte tail needs 65538 bytes with the terminator, beyond the 65535 that
  // a 16-bit length can count. The limit of 65534 text bytes would split the first two-byte
  // character, so the cut drops back to 65533.
  std::string text(65533, 'a');
  text += "\xB0\xA1\xB0\xA1";  // the cut falls inside the first double-byte character
  vars.Add("t", ZA_SCRIPT_VALUE(text.c_str()));
  // A record whose name cannot be counted in 16 bits is left out, which is why the loaded table
  // holds only "t".
  vars.Add(std::string(70000, 'n'), ZA_SCRIPT_VALUE(1));  // too long a name: not saved
  const std::vector<uint8_t> blob = SaveAll(vars);
  ZA_Script_VARs back;
  ASSERT_TRUE(back.Load(blob.data(), blob.size()));
  EXPECT_EQ(back.Size(), 1u);
  ZA_SCRIPT_VALUE v;
  ASSERT_TRUE(back.Get("t", v));
  EXPECT_EQ(std::string(v.GetString()), std::string(65533, 'a'));
}

}  // namespace
