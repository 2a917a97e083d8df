// The message dialogs' place: centred, moved by their style's remembered
// offset, kept on the screen; a drag moves only its own styles.
#include <gtest/gtest.h>

#include <climits>

#include "core/Preference.h"
#include "panes/MessageDialogPlacement.h"

namespace {

// Makes its own Preference the global one for as long as it lives and sets the global back to null
// afterwards, so each test reads offsets from a fresh object and the last test can check the case
// with no preference at all.
class MessagePlacementPreference {
 public:
  MessagePlacementPreference() { g_preference = &pref; }
  ~MessagePlacementPreference() { g_preference = nullptr; }
  Preference pref{"test.prf"};
};

TEST(MessageDialogPlacement, CentredAndMovedByTheStylesOffset) {
  // Frames read {top, left, bottom, right} around the centre 320, 240: style 1 at 241 by 101 gives
  // top 240 + 20 - 50 = 210 and left 320 + 150 - 120 = 350, then bottom 210 + 101 and right 350 +
  // 241.
  MessagePlacementPreference p;
  // Styles 1, 3, 5 start 150 right and 20 down; 0, 2, 4 centred.
  EXPECT_EQ(message_dialog::PlaceFrame(1, 241, 101), (Rect{240 + 20 - 50, 320 + 150 - 120, 311, 591}));
  EXPECT_EQ(message_dialog::PlaceFrame(0, 300, 200), (Rect{140, 170, 340, 470}));
  // Any other style has no offset.
  EXPECT_EQ(message_dialog::PlaceFrame(6, 300, 200), (Rect{140, 170, 340, 470}));
}

TEST(MessageDialogPlacement, ADragMovesOnlyItsStyles) {
  MessagePlacementPreference p;
  // A drag adds to its group's stored offset: values 0 and 1 hold x and y for styles 1, 3 and 5
  // (150 + 30, 20 - 5), while values 2 and 3 hold them for styles 0, 2 and 4.
  message_dialog::RememberDrag(1, 30, -5);
  EXPECT_EQ(p.pref.values[0], 180);
  EXPECT_EQ(p.pref.values[1], 15);
  EXPECT_EQ(p.pref.values[2], 0);
  EXPECT_EQ(p.pref.values[3], 0);
  for (int style : {1, 3, 5}) EXPECT_EQ(message_dialog::PlaceFrame(style, 200, 100).left, 320 + 180 - 100) << style;
  for (int style : {0, 2, 4}) EXPECT_EQ(message_dialog::PlaceFrame(style, 200, 100).left, 220) << style;
  message_dialog::RememberDrag(4, -7, 9);
  EXPECT_EQ(p.pref.values[2], -7);
  EXPECT_EQ(p.pref.values[3], 9);
  // Style 6 is in neither group, so its drag changes no stored value.
  message_dialog::RememberDrag(6, 100, 100);
  EXPECT_EQ(p.pref.values[0], 180);
  EXPECT_EQ(p.pref.values[2], -7);
}

// Offsets are pulled back onto a 640 by 480 screen: x 5000 puts a 200-wide frame at left 440, y
// 5000 puts a 100-high one at top 380, and a frame larger than the screen goes to the top left.
TEST(MessageDialogPlacement, OffScreenOffsetsAreClamped) {
  MessagePlacementPreference p;
  struct Case {
    int32_t x, y, w, h;
    Rect want;
  };
  const Case cases[] = {
      {5000, 5000, 200, 100, Rect{380, 440, 480, 640}},
      {-5000, -5000, 200, 100, Rect{0, 0, 100, 200}},
      {INT32_MAX, INT32_MIN, 200, 100, Rect{0, 440, 100, 640}},
      {0, 0, 700, 500, Rect{0, 0, 500, 700}},  // larger than the screen: top left
  };
  for (const Case& c : cases) {
    p.pref.values[2] = c.x;
    p.pref.values[3] = c.y;
    EXPECT_EQ(message_dialog::PlaceFrame(0, c.w, c.h), c.want) << c.x << "," << c.y;
  }
  // A drag past the largest offset leaves the stored value at INT32_MAX instead of wrapping to a
  // negative one.
  p.pref.values[0] = INT32_MAX;
  message_dialog::RememberDrag(1, 10, 0);
  EXPECT_EQ(p.pref.values[0], INT32_MAX);
}

// With no global preference every style is centred, so 200 by 100 sits at top 190, left 220, and a
// drag has nowhere to be stored.
TEST(MessageDialogPlacement, NoPreferenceMeansNoOffset) {
  ASSERT_EQ(g_preference, nullptr);
  EXPECT_EQ(message_dialog::PlaceFrame(1, 200, 100), (Rect{190, 220, 290, 420}));
  message_dialog::RememberDrag(1, 10, 10);
}

}  // namespace
