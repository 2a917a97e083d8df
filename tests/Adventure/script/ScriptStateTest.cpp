// The engine state blob of the save file: exact bytes, round trips and
// refusal of blobs that are cut short or lie about their lengths.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptHarness.h"

namespace {

std::vector<uint8_t> Blob(ZA_Script_Manager& m) {
  std::vector<uint8_t> out(static_cast<size_t>(m.GetStateBlob(nullptr)));
  EXPECT_EQ(m.GetStateBlob(out.data()), static_cast<int32_t>(out.size()));
  return out;
}

std::vector<uint8_t> IntRecord(const std::string& name, uint32_t v) {
  std::vector<uint8_t> r{1, static_cast<uint8_t>(name.size() + 1), 0};
  for (char ch : name) r.push_back(static_cast<uint8_t>(ch));
  r.push_back(0);
  r.push_back(1);
  for (int i = 0; i < 4; ++i) r.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return r;
}

TEST(ScriptState, FreshManagerHoldsTheFourLastVariables) {
  ZA_Script_Manager m;
  std::vector<uint8_t> expected;
  for (const char* name : {"LAST_ASKED_OBJ", "LAST_ASK_MENU_ANSWER", "LAST_CLICKED_OBJECT", "LAST_SPELLED_OBJECT"}) {
    const std::vector<uint8_t> r = IntRecord(name, 0);
    expected.insert(expected.end(), r.begin(), r.end());
  }
  expected.push_back(0);
  EXPECT_EQ(Blob(m), expected);
}

TEST(ScriptState, RoundTripMidWaitAndRefusals) {
  ScriptHarness h;
  h.Run("ImportUser 0 1 1 N\nCreateGVal 0 #quest 3\nCreateGVal 0 #who \"\"\nAskMenu 1 0 \"q\" \"a\"\n"
        "CreateGVal 1w #done 1\n");
  h.Ticks(3);
  h.Answer(2, 1);  // LAST_ASK_MENU_ANSWER and LAST_ASKED_OBJ change
  const std::vector<uint8_t> saved = Blob(h.manager);
  EXPECT_EQ(Blob(h.manager), saved);  // saving twice gives the same bytes
  // The empty text is written with its terminator only.
  const uint8_t who[] = {1, 4, 0, 'w', 'h', 'o', 0, 2, 1, 0, 0};
  EXPECT_NE(std::search(saved.begin(), saved.end(), who, who + sizeof who), saved.end());

  EXPECT_EQ(h.Global("LAST_ASK_MENU_ANSWER"), 1);

  // Restored while the script still waits: the same bytes come back.
  h.manager.GetGlobalScope()->SetVariable("quest", ZA_SCRIPT_VALUE("changed"));
  h.manager.GetGlobalScope()->DefineVariable("later", ZA_SCRIPT_VALUE(1));
  ASSERT_TRUE(h.manager.RestoreStateBlob(saved.data(), static_cast<int32_t>(saved.size())));
  EXPECT_EQ(Blob(h.manager), saved);
  EXPECT_EQ(h.Global("quest"), 3);
  h.Ticks(2);
  EXPECT_EQ(h.Global("done"), 1);
}

TEST(ScriptState, RestoreReplacesEverythingOrNothing) {
  ScriptHarness h;
  h.manager.GetGlobalScope()->DefineVariable("old", ZA_SCRIPT_VALUE(9));
  std::vector<uint8_t> blob = IntRecord("quest", 3);
  const uint8_t text[] = {1, 2, 0, 'w', 0, 2, 3, 0, 'h', 'i', 0};
  blob.insert(blob.end(), text, text + sizeof text);
  const std::vector<uint8_t> dup = IntRecord("quest", 4);  // the first of two records wins
  blob.insert(blob.end(), dup.begin(), dup.end());
  blob.push_back(0);

  // Every cut-short prefix and a lying length are refused with nothing changed.
  for (size_t n = 1; n < blob.size(); ++n) {
    EXPECT_FALSE(h.manager.RestoreStateBlob(blob.data(), static_cast<int32_t>(n))) << n;
    EXPECT_EQ(h.Global("old"), 9);
  }
  std::vector<uint8_t> lying = blob;
  lying[1] = 0xFF;  // the first name claims 255 bytes
  EXPECT_FALSE(h.manager.RestoreStateBlob(lying.data(), static_cast<int32_t>(lying.size())));
  EXPECT_FALSE(h.manager.RestoreStateBlob(blob.data(), -1));
  EXPECT_FALSE(h.manager.RestoreStateBlob(nullptr, 4));
  EXPECT_EQ(h.Global("old"), 9);

  ASSERT_TRUE(h.manager.RestoreStateBlob(blob.data(), static_cast<int32_t>(blob.size())));
  ZA_SCRIPT_VALUE v;
  EXPECT_FALSE(h.manager.GetGlobalScope()->FindVariable("old", v));
  EXPECT_EQ(h.Global("quest"), 3);
  EXPECT_EQ(h.GlobalText("w"), "hi");
  EXPECT_EQ(h.Global("LAST_CLICKED_OBJECT"), 0);  // the waits still have their variables
  // A restored script finds the state; a wait still sets the last answer.
  h.Run("ImportUser 0 1 1 N\nAskMenu 1 0 #w \"a\"\nCreateGVal 1w #seen #quest + #LAST_ASK_MENU_ANSWER\n");
  h.Ticks(2);
  h.Answer(2, 4);
  h.Ticks(2);
  EXPECT_EQ(h.Global("seen"), 7);
}

}  // namespace
