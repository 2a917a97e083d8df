// The cast delay: the timeline of lines and the cast request on the fake
// clock, a cast without lines, a second cast, the server's cancel, a count
// above ten, a missing book, bad packets, and the pane made by the spell
// page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/CastLineBook.h"
#include "panels/SkillSpellPage.h"
#include "panels/SpellDelayControlPane.h"
#include "support/PanelHarness.h"

namespace {

// A spell book with one record, Fire, and ten cast lines; only the first three have words.
std::string SpellDelayBook() {
  std::string text = "SpellbookUsed\nFire\n";
  const char* lines[10] = {"Hot", "Hotter", "Burn", "l3", "l4", "l5", "l6", "l7", "l8", "l9"};
  for (int i = 0; i < 10; ++i) text += "Spell" + std::to_string(i) + ":" + lines[i] + "\n";
  return text;
}

// The book is written before EnsureExists, and the destructor's pass deletes what the test threw.
struct SpellDelayStage {
  SpellDelayStage() {
    h.WriteAdventureFile(cast_lines::kSpellBook, SpellDelayBook());
    delay = SpellDelayControlPane::EnsureExists();
  }
  ~SpellDelayStage() { h.Run(1); }
  void Cast(std::vector<uint8_t> packet, uint8_t count, const char* name = "Fire (3/10)") {
    delay->Cast(packet.data(), static_cast<int32_t>(packet.size()), 7, count, name);
  }
  // What went out during ms milliseconds, in 500 ms passes.
  std::vector<std::string> After(uint32_t ms) {
    h.ClearSent();
    // One 500 ms pass per started half second: 1000 ms runs two passes.
    for (uint32_t t = 0; t < ms; t += 500) h.Run(1, 500);
    return h.Sent();
  }

  PanelHarness h;
  SpellDelayControlPane* delay = nullptr;
};

// The 4E packets the delay sends: a length byte and then the text of a book line or of the spell's
// name.
const std::string kHot = "4E 03 48 6F 74";
const std::string kHotter = "4E 06 48 6F 74 74 65 72";
const std::string kBurn = "4E 04 42 75 72 6E";
const std::string kFire = "4E 04 46 69 72 65";

}  // namespace

// At once the count (4D 03) and the first line. Each further line follows one second apart, and a
// second after the last come the name and the cast request itself. After that nothing is pending
// and nothing more goes out.
TEST(SpellDelayTimeline, ThreeLinesOneASecondThenNameAndCast) {
  SpellDelayStage s;
  s.h.ClearSent();
  s.Cast({0x0F, 0x03}, 3);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"4D 03", kHot}));
  EXPECT_TRUE(s.delay->IsPending());
  EXPECT_EQ(s.After(500), std::vector<std::string>{});
  EXPECT_EQ(s.After(500), std::vector<std::string>{kHotter});
  EXPECT_EQ(s.After(1000), std::vector<std::string>{kBurn});
  EXPECT_EQ(s.After(1000), (std::vector<std::string>{kFire, "0F 03"}));
  EXPECT_FALSE(s.delay->IsPending());
  EXPECT_EQ(s.After(3000), std::vector<std::string>{});
}

TEST(SpellDelayTimeline, CountsAndBooks) {
  struct Case {
    const char* label;
    uint8_t count;
    bool book;
    const char* name;
    std::vector<std::string> atOnce;
    std::vector<std::string> later;  // within the next 12 s
  };
  // Count 12 is capped to ten lines. Hot goes at once; the rest, then the name and request, come
  // later.
  std::vector<std::string> tenLines = {kHotter, kBurn};
  for (int i = 3; i < 10; ++i) tenLines.push_back("4E 02 6C " + PanelHarness::Hex(reinterpret_cast<const uint8_t*>("0123456789") + i, 1));
  tenLines.push_back(kFire);
  tenLines.push_back("0F 03");
  // Count 0 sends the request at once with no lines. Without a book, or without a record for the
  // spell, only the name is said before the request.
  const Case cases[] = {
      {"count 0 goes at once", 0, true, "Fire (3/10)", {"0F 03"}, {}},
      {"count 12 says ten", 12, true, "Fire (3/10)", {"4D 0A", kHot}, tenLines},
      {"missing book still says the name", 2, false, "Fire (3/10)", {"4D 02"}, {kFire, "0F 03"}},
      {"spell without a record", 1, true, "Ice", {"4D 01"}, {"4E 03 49 63 65", "0F 03"}},
  };
  for (const Case& c : cases) {
    PanelHarness h;
    if (c.book) h.WriteAdventureFile(cast_lines::kSpellBook, SpellDelayBook());
    SpellDelayControlPane* delay = SpellDelayControlPane::EnsureExists();
    h.ClearSent();
    const uint8_t packet[2] = {0x0F, 0x03};
    delay->Cast(packet, 2, 7, c.count, c.name);
    EXPECT_EQ(h.Sent(), c.atOnce) << c.label;
    h.ClearSent();
    // Twenty-four 500 ms passes make the 12 seconds.
    for (int i = 0; i < 24; ++i) h.Run(1, 500);
    EXPECT_EQ(h.Sent(), c.later) << c.label;
    EXPECT_FALSE(delay->IsPending()) << c.label;
  }
}

TEST(SpellDelayTimeline, SecondCastReplacesTheFirst) {
  SpellDelayStage s;
  s.Cast({0x0F, 0x01}, 3);
  s.h.Run(1, 1000);
  s.h.ClearSent();
  s.Cast({0x0F, 0x02, 0x41}, 1, "Ice");
  // The new cast says only its count at once, since Ice has no record in the book.
  EXPECT_EQ(s.h.Sent(), std::vector<std::string>{"4D 01"});
  // The first cast's steps are gone: only the second's name and request.
  EXPECT_EQ(s.After(5000), (std::vector<std::string>{"4E 03 49 63 65", "0F 02 41"}));
}

TEST(SpellDelayTimeline, ServerCancelStopsTheRest) {
  SpellDelayStage s;
  s.Cast({0x0F, 0x03}, 3);
  s.h.Run(1, 1000);
  s.h.Run(1, 500);
  s.h.ClearSent();
  // A single 0x48 byte fed in as if from the server is taken and ends the pending cast.
  EXPECT_TRUE(s.h.Feed({0x48}));
  EXPECT_FALSE(s.delay->IsPending());
  EXPECT_EQ(s.After(5000), std::vector<std::string>{});

  // Cancel while a step is already due: the step says nothing.
  s.Cast({0x0F, 0x03}, 2);
  s.h.ClearSent();
  s.delay->Cancel();
  // The step timer is fired by hand after Cancel, as if it had already been due.
  s.delay->OnTimer(SpellDelayControlPane::kStepTimer, 0, 0);
  EXPECT_EQ(s.After(3000), std::vector<std::string>{});
}

TEST(SpellDelayTimeline, BadPacketsAreRefused) {
  SpellDelayStage s;
  s.h.ClearSent();
  // A null packet, a length of 0 or below, and a length above kMaxPacket are all refused.
  s.delay->Cast(nullptr, 2, 7, 0, "Fire");
  const uint8_t one[1] = {0x0F};
  s.delay->Cast(one, 0, 7, 0, "Fire");
  s.delay->Cast(one, -1, 7, 0, "Fire");
  std::vector<uint8_t> big(SpellDelayControlPane::kMaxPacket + 1, 0x0F);
  s.delay->Cast(big.data(), static_cast<int32_t>(big.size()), 7, 0, "Fire");
  // A null name is not refused: with count 0 its single byte goes out at once, and it is the only
  // thing sent.
  s.delay->Cast(one, 1, 7, 0, nullptr);
  EXPECT_EQ(s.h.Sent(), std::vector<std::string>{"0F"});
}

// Building a spell page makes the delay pane without a parent, and a second page finds the same
// instance.
TEST(SpellDelayPage, TheSpellPageMakesTheOneInstance) {
  PanelHarness h;
  EXPECT_EQ(SpellDelayControlPane::GetInstance(), nullptr);
  auto* page = new SpellInventoryPane;
  SpellDelayControlPane* delay = SpellDelayControlPane::GetInstance();
  ASSERT_NE(delay, nullptr);
  EXPECT_EQ(delay->GetParent(), nullptr);
  auto* second = new SpellInventoryPane;
  EXPECT_EQ(SpellDelayControlPane::GetInstance(), delay);
  h.Throw(page);
  h.Throw(second);
  h.Run(1);
}
