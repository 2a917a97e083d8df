// The parcel and mail notice: where the status packet carries its byte,
// which half each nibble lights, the blink chain, the parcel request by key
// and click, the mail half's board button, and what is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/PanelRowsStage.h"
#include "panels/ParcelIconPane.h"
#include "panels/WindowButtonsPane.h"
#include "support/formats/PacketWriter.h"

namespace {

// A status payload of the given section flags whose parcel and mail byte
// is notice, padded to total bytes (opcode included) when longer.
std::vector<uint8_t> ParcelStatus(uint8_t flags, uint8_t notice, size_t total = 0) {
  // The notice offset counts from the opcode, so it indexes this vector directly. Filler bytes are
  // 0xEE, so no stray byte reads as a zero notice.
  std::vector<uint8_t> bytes{0x08, flags};
  const int32_t offset = ParcelIconPane::NoticeOffset(flags);
  if (offset >= 0) {
    bytes.resize(static_cast<size_t>(offset) + 1, 0xEE);
    bytes[static_cast<size_t>(offset)] = notice;
  }
  // A payload is padded only when the notice byte leaves it shorter than total.
  if (bytes.size() < total) bytes.resize(total, 0xEE);
  return bytes;
}

struct ParcelStage : PanelRowsStage {
  ParcelStage() { icon = new ParcelIconPane(Root()); }
  ~ParcelStage() { Throw(icon); }
  // The release lands 5 pixels inside the half's top-left corner. Mouse takes the vertical
  // coordinate before the horizontal one.
  bool MouseUp(const Rect& half) {
    Event e = Mouse(kLeftUp, half.top + 5, half.left + 5);
    return icon->OnMouseEvent(e);
  }
  ParcelIconPane* icon = nullptr;
};

TEST(ParcelIconOffsetTest, TheByteFollowsThePartsBeforeIt) {
  struct Case {
    uint8_t flags;
    int32_t offset;
  };
  // With flags 0x05 the byte sits at 7. Part 0x10 adds 8, part 0x08 adds 24 and part 0x20 adds 32,
  // so 0x3D gives 7 + 8 + 24 + 32 = 71. Any flags that lack 0x01 or 0x04 give -1.
  const Case cases[] = {{0x25, 39}, {0x3D, 71}, {0x05, 7},  {0x15, 15}, {0x0D, 31},
                        {0x21, -1}, {0x24, -1}, {0x01, -1}, {0x00, -1}};
  for (const Case& c : cases) EXPECT_EQ(ParcelIconPane::NoticeOffset(c.flags), c.offset) << int{c.flags};
}

TEST(ParcelIconPaneTest, StatusPacketsSetAndClearTheHalves) {
  ParcelStage s;
  EXPECT_EQ(ParcelIconPane::GetInstance(), s.icon);
  Rect frame;
  s.icon->GetFrame(&frame);
  EXPECT_EQ(frame, ParcelIconPane::kFrame);
  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
    bool parcel, mail;
  };
  // The cases run in order on one pane, and each expects the state left by the ones before it. A
  // payload too short for the byte, or with no flags at all, leaves both halves as they were.
  const Case cases[] = {
      {"mail nibble, byte at 71", ParcelStatus(0x3D, 0x10), false, true},
      {"a zero nibble keeps a set flag", ParcelStatus(0x25, 0x00), false, true},
      {"parcel nibble, byte at 39", ParcelStatus(0x25, 0x01), true, true},
      {"no part 0x04 clears both", ParcelStatus(0x21, 0), false, false},
      {"parcel nibble alone", ParcelStatus(0x05, 0x01, 10), true, false},
      {"a payload that ends before the byte", std::vector<uint8_t>{0x08, 0x05, 1, 2, 3, 4, 5}, true, false},
      {"a payload without its flags", std::vector<uint8_t>{0x08}, true, false},
      {"only part 0x01 clears both", ParcelStatus(0x01, 0), false, false},
      {"both nibbles", ParcelStatus(0x05, 0x11, 10), true, true},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(s.Feed(c.payload)) << c.what << ": the other panels read it too";
    EXPECT_EQ(s.icon->HasParcel(), c.parcel) << c.what;
    EXPECT_EQ(s.icon->HasMail(), c.mail) << c.what;
  }
}

TEST(ParcelIconPaneTest, TheParcelIsTakenByKeyOrClickOnlyWhileItWaits) {
  ParcelStage s;
  // Until a status packet sets the parcel half, neither the key nor a click on that half is
  // handled.
  Event key = s.Key(ParcelIconPane::kParcelKey);
  EXPECT_FALSE(s.icon->OnKeyEvent(key)) << "no parcel";
  EXPECT_FALSE(s.MouseUp(ParcelIconPane::kParcelHalf)) << "a click without a parcel is not handled";
  s.Feed(ParcelStatus(0x05, 0x01, 10));
  Event other = s.Key('n');
  EXPECT_FALSE(s.icon->OnKeyEvent(other));
  EXPECT_TRUE(s.icon->OnKeyEvent(key));
  EXPECT_FALSE(s.icon->HasParcel());
  EXPECT_FALSE(s.icon->OnKeyEvent(key)) << "taken once";
  s.Feed(ParcelStatus(0x05, 0x01, 10));
  EXPECT_FALSE(s.MouseUp(ParcelIconPane::kMailHalf)) << "no mail";
  EXPECT_TRUE(s.MouseUp(ParcelIconPane::kParcelHalf));
  // The key and the click each sent one parcel request, and nothing else was sent.
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"41", "41"}));
  // A press at 3 down and 30 across falls inside the pane, while one at 30 down falls outside it.
  Event down = s.Mouse(kLeftDown, 3, 30);
  EXPECT_TRUE(s.icon->OnMouseEvent(down)) << "a press inside is taken";
  Event outside = s.Mouse(kLeftDown, 30, 30);
  EXPECT_FALSE(s.icon->OnMouseEvent(outside));
}

TEST(ParcelIconPaneTest, TheMailHalfCarriesOutTheBoardButton) {
  ParcelStage s;
  // Clicking the mail half opens the board through the window button row, so that row must exist.
  // The click sends nothing to the server.
  auto* row = new WindowButtonsPane(s.Root());
  s.Feed(ParcelStatus(0x05, 0x10, 10));
  EXPECT_FALSE(s.TreeHas("AlertPane"));
  EXPECT_FALSE(s.MouseUp(ParcelIconPane::kParcelHalf)) << "no parcel";
  EXPECT_TRUE(s.MouseUp(ParcelIconPane::kMailHalf));
  EXPECT_TRUE(s.TreeHas("AlertPane")) << "the board's online-only notice";
  EXPECT_TRUE(s.icon->HasMail()) << "only a status packet clears the mail";
  EXPECT_TRUE(s.panels.Sent().empty());
  s.Throw(row);
}

// Phase changes seen while the clock moves on in 100 ms steps.
int ParcelBlinks(ParcelStage& s, int steps) {
  // A phase change counts once per 100 ms step, so a 500 ms blink gives two changes per second.
  int changes = 0;
  for (int i = 0; i < steps; ++i) {
    const uint8_t before = s.icon->BlinkPhase();
    s.Run(1, 100);
    if (s.icon->BlinkPhase() != before) ++changes;
  }
  return changes;
}

TEST(ParcelIconPaneTest, BlinkingIsOneChainThatEndsWithTheNotices) {
  ParcelStage s;
  s.Feed(ParcelStatus(0x05, 0x01, 10));
  EXPECT_EQ(ParcelBlinks(s, 10), 2) << "every 500 ms";
  // Adding the mail notice while the parcel blinks leaves the count at two, so only one timer
  // chain runs.
  s.Feed(ParcelStatus(0x05, 0x11, 10));
  EXPECT_EQ(ParcelBlinks(s, 10), 2) << "a second notice starts no chain of its own";
  // Off and on again within 500 ms.
  s.Feed(ParcelStatus(0x21, 0));
  s.Run(1, 100);
  s.Feed(ParcelStatus(0x05, 0x10, 10));
  EXPECT_EQ(ParcelBlinks(s, 20), 4) << "one chain after the notice came back";
  s.Feed(ParcelStatus(0x21, 0));
  // The first ten steps let the running chain finish. After that no phase changes at all.
  ParcelBlinks(s, 10);
  EXPECT_EQ(ParcelBlinks(s, 10), 0) << "the chain ended";
}

TEST(ParcelIconPaneTest, EachHalfDrawsOnlyWhileItsNoticeStands) {
  ParcelStage s;
  s.Harness().RunFrame();
  // A half counts as lit when any pixel the pane drew inside it is nonzero.
  const auto lit = [&s](const Rect& half) {
    for (int32_t v = half.top; v < half.bottom; ++v)
      for (int32_t x = half.left; x < half.right; ++x)
        if (PaneHarness::PanePixel(s.icon, v, x) != 0) return true;
    return false;
  };
  EXPECT_FALSE(lit(ParcelIconPane::kMailHalf));
  EXPECT_FALSE(lit(ParcelIconPane::kParcelHalf));
  s.Feed(ParcelStatus(0x05, 0x01, 10));
  s.Harness().RunFrame();
  EXPECT_FALSE(lit(ParcelIconPane::kMailHalf));
  EXPECT_TRUE(lit(ParcelIconPane::kParcelHalf));
  s.Feed(ParcelStatus(0x05, 0x10, 10));
  s.Harness().RunFrame();
  EXPECT_TRUE(lit(ParcelIconPane::kMailHalf));
  EXPECT_TRUE(lit(ParcelIconPane::kParcelHalf));
}

}  // namespace
