// The album snapshot: the picture (gradient, the figure's first part only,
// at its drawn place mid-step), its caption, the hourly limit and its
// messages, and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClientPlayerName.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "display/AlbumFile.h"
#include "display/PixelTables.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "support/MapViewFixture.h"
#include "support/ScopedArchive.h"
#include "world/GameMessage.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/UserPane.h"

namespace {

// Every stage sets the headless wall clock to this value. The album's last snapshot time must
// equal it, and the hour limit is measured from it.
constexpr int64_t kAlbumSnapshotEpoch = 1000000000;  // Sun Sep  9 01:46:40 2001 UTC

// A player whose figure is two parts of 8 x 10 pixels, one above the other.
class AlbumSnapshotFigure : public UserPane {
 public:
  using UserPane::UserPane;
  // Rectangles are {top, left, bottom, right}. Part 0 covers rows 0 to 9 and part 1 rows 10 to 19,
  // both 8 columns wide. The picture tests expect only part 0 to appear.
  int32_t GetPartCount() override { return 2; }
  void GetPartRect(int32_t part, Rect* out) override {
    *out = part == 0 ? Rect{0, 0, 10, 8} : part == 1 ? Rect{10, 0, 20, 8} : Rect{};
  }
  void GetDrawOffset(int32_t* x, int32_t* y) override {
    *x = 8;
    *y = 20;
  }
  // The canvas is created only when none exists, then copy mode is set to 0. The upper rows get
  // one colour and the lower rows another, so any picture pixel tells which part it came from.
  void Paint(uint16_t top, uint16_t bottom) {
    SetCopyMode(0);
    if (!HasPixels()) Create(8, 20);
    SetForeColor(top);
    const Rect upper{0, 0, 10, 8};
    FillRect(&upper);
    SetForeColor(bottom);
    const Rect lower{10, 0, 20, 8};
    FillRect(&lower);
  }
};

struct AlbumSnapshotLine {
  std::string text;
  uint8_t red, green, blue;
  // The defaulted comparison lets whole vectors of recorded lines be checked with a single
  // EXPECT_EQ.
  bool operator==(const AlbumSnapshotLine&) const = default;
};

// Builds msg.tbl as 91 lines, each ending in \r\n. The album texts sit at indices 68 to 73 and
// every other line is "-", so a text taken from the wrong index shows up as "-". The wait text at
// index 72 is passed in so one test can give it extra conversions.
std::string AlbumSnapshotMessages(const char* wait) {
  std::string table;
  for (int i = 0; i < 91; ++i) {
    switch (i) {
      case 68:
        table += "Stored as picture %d.";
        break;
      case 69:
        table += "See the album.";
        break;
      case 70:
        table += "No album.";
        break;
      case 71:
        table += "The album took nothing.";
        break;
      case 72:
        table += wait;
        break;
      case 73:
        table += "One picture an hour.";
        break;
      default:
        table += "-";
        break;
    }
    table += "\r\n";
  }
  return table;
}

class AlbumSnapshotStage {
 public:
  // table_ is declared before national_, so it is complete when national_ copies it into msg.tbl.
  // language_ and f are constructed after the archive holds that table.
  explicit AlbumSnapshotStage(const char* wait = "Wait %d minutes.")
      : table_(AlbumSnapshotMessages(wait)),
        national_(GetNationalArchive(), {{"msg.tbl", std::vector<uint8_t>(table_.begin(), table_.end())}}) {
    // The clock is fixed, the player name is set to Hero (the album is opened under that name),
    // and a sink records each message line with its colour. The destructor undoes all three, so
    // later tests get the host clock and no sink.
    plat::HeadlessSetWallClock(kAlbumSnapshotEpoch);
    SetClientPlayerName("Hero");
    SetGameMessageSink([this](const char* text, uint8_t r, uint8_t g, uint8_t b) { lines.push_back({text, r, g, b}); });
    f.OpenMap();
    player = new AlbumSnapshotFigure(f.View());
    EXPECT_TRUE(f.View()->GetObjectList()->Add(player));
    player->RegisterInput(nullptr, f.View());
    // The figure is painted after the feed, and the setup's sent packets are dropped so each test
    // sees only its own.
    f.Feed({0x04, 0, 10, 0, 10});
    player->Paint(kTop, kBottom);
    f.Link().sent.clear();
  }
  ~AlbumSnapshotStage() {
    SetGameMessageSink(nullptr);
    SetClientPlayerName(nullptr);
    plat::HeadlessUseHostWallClock();
  }

  // The picture of a slot as the album reads it back.
  std::vector<uint16_t> Picture(int32_t slot) {
    AlbumFile album;
    EXPECT_EQ(album.Open("Hero"), 1u);
    int32_t w = 0, h = 0;
    const uint16_t* pixels = album.GetSlotPicture(slot, &w, &h);
    // A missing slot, or one whose size is not 48 x 56, yields an empty vector, which the callers'
    // size assertions catch.
    if (!pixels || w != 48 || h != 56) return {};
    return std::vector<uint16_t>(pixels, pixels + 48 * 56);
  }
  uint32_t UsedSlots() {
    AlbumFile album;
    // Reports 0 when the album cannot be opened; otherwise counts the slots marked used.
    if (!album.Open("Hero")) return 0;
    uint32_t used = 0;
    for (uint32_t i = 0; i < album.SlotCount(); ++i) used += album.Slot(static_cast<int32_t>(i))->IsUsed() ? 1 : 0;
    return used;
  }

  static constexpr uint16_t kTop = 0x1234;
  static constexpr uint16_t kBottom = 0x4321;
  std::string table_;
  qvtest::ScopedArchive national_;
  Language language_;
  MapViewFixture f;
  AlbumSnapshotFigure* player = nullptr;
  std::vector<AlbumSnapshotLine> lines;
};

// Rows are 48 pixels wide, stored row after row. at() throws instead of reading past the picture.
uint16_t AlbumSnapshotAt(const std::vector<uint16_t>& picture, int32_t row, int32_t column) {
  return picture.at(static_cast<size_t>(row) * 48 + column);
}

}  // namespace

TEST(MapPaneAlbum, ThePictureIsTheFiguresFirstPartOnTheGradient) {
  AlbumSnapshotStage s;
  // Passing false keeps the hour limit. The first picture is reported as picture 1 and read back
  // from slot 0.
  s.f.View()->SaveAlbumSnapshot(false);
  EXPECT_EQ(s.lines,
            (std::vector<AlbumSnapshotLine>{
                {"Stored as picture 1.", 48, 48, 255}, {"See the album.", 176, 176, 176}, {"\n", 176, 176, 176}}));
  const std::vector<uint16_t> picture = s.Picture(0);
  ASSERT_EQ(picture.size(), 48u * 56u);
  const MakePixelFn make = DisplayMakePixel();
  // The background is a gradient by row: red and green are 255 - row * 255 / 56 and blue is 255.
  // Row 0 gives 255, row 55 gives 255 - 250 = 5, and row 28 gives 255 - 127 = 128, whatever the
  // column.
  EXPECT_EQ(AlbumSnapshotAt(picture, 0, 0), make(255, 255, 255));
  EXPECT_EQ(AlbumSnapshotAt(picture, 55, 47), make(5, 5, 255));
  EXPECT_EQ(AlbumSnapshotAt(picture, 28, 3), make(128, 128, 255));
  // The figure's foot is on the cell's point, 8 pixels wide centred on it:
  // its first part covers rows 44 to 53 and columns 20 to 27; the second
  // part would have followed from row 54.
  EXPECT_EQ(AlbumSnapshotAt(picture, 44, 20), s.kTop);
  EXPECT_EQ(AlbumSnapshotAt(picture, 53, 27), s.kTop);
  // The pixels just above, just right of, and just below part 0 show their rows' gradient. Row 54
  // is where part 1 would start, and it shows the gradient too.
  EXPECT_EQ(AlbumSnapshotAt(picture, 43, 20), make(255 - 43 * 255 / 56, 255 - 43 * 255 / 56, 255));
  EXPECT_EQ(AlbumSnapshotAt(picture, 44, 28), make(255 - 44 * 255 / 56, 255 - 44 * 255 / 56, 255));
  EXPECT_EQ(AlbumSnapshotAt(picture, 54, 20), make(255 - 54 * 255 / 56, 255 - 54 * 255 / 56, 255));

  AlbumFile album;
  ASSERT_EQ(album.Open("Hero"), 1u);
  // The caption is the snapshot time as text, and the last snapshot time is stored in seconds.
  EXPECT_STREQ(album.GetSlotTitle(0), "Sun Sep  9 01:46:40 2001");
  EXPECT_EQ(album.LastSnapshotTime(), static_cast<uint32_t>(kAlbumSnapshotEpoch));
}

TEST(MapPaneAlbum, AStepIsPhotographedWhereTheFigureIsDrawn) {
  AlbumSnapshotStage s;
  // The step is requested, the server's answer is fed, and two passes of 114 ms leave the figure
  // mid-step at offset {7, -14}. The picture is still expected at the rows and columns of the
  // still figure.
  s.player->RequestStep(2);
  s.f.Feed({0x0B, 2, 0, 10, 0, 10, 0, 0, 0, 0, 0});
  s.f.Run(2, 114);
  Point offset;
  s.player->GetStepOffset(offset);
  ASSERT_EQ(offset, (Point{7, -14}));
  // Moving the frame gives the figure a fresh canvas, which it repaints.
  s.player->Paint(s.kTop, s.kBottom);
  s.f.View()->SaveAlbumSnapshot(false);
  const std::vector<uint16_t> picture = s.Picture(0);
  ASSERT_EQ(picture.size(), 48u * 56u);
  EXPECT_EQ(AlbumSnapshotAt(picture, 44, 20), s.kTop);
  EXPECT_EQ(AlbumSnapshotAt(picture, 53, 27), s.kTop);
}

TEST(MapPaneAlbum, OnePictureAnHourAndTheMinutesLeft) {
  struct Case {
    const char* name;
    int64_t later;  // seconds after the first picture
    bool stored;
  };
  // The minutes left are (3600 - later) / 60, truncated: 600 gives 50 and 3599 gives 0. At 3600,
  // and with the clock set back 600 seconds, the second picture is stored.
  const Case cases[] = {
      {"ten minutes later", 600, false},
      {"just before the hour", 3599, false},
      {"an hour later", 3600, true},
      {"the clock set back", -600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds a fresh stage with the clock at the epoch. The lines are cleared after the
    // first picture, so only the second picture's messages are compared.
    AlbumSnapshotStage s;
    s.f.View()->SaveAlbumSnapshot(false);
    s.lines.clear();
    plat::HeadlessSetWallClock(kAlbumSnapshotEpoch + c.later);
    s.f.View()->SaveAlbumSnapshot(false);
    EXPECT_EQ(s.UsedSlots(), c.stored ? 2u : 1u);
    if (c.stored) {
      ASSERT_FALSE(s.lines.empty());
      EXPECT_EQ(s.lines[0], (AlbumSnapshotLine{"Stored as picture 2.", 48, 48, 255}));
    } else {
      const std::string minutes = std::to_string((3600 - c.later) / 60);
      EXPECT_EQ(s.lines, (std::vector<AlbumSnapshotLine>{{"Wait " + minutes + " minutes.", 255, 48, 48},
                                                         {"One picture an hour.", 176, 176, 176},
                                                         {"\n", 176, 176, 176}}));
    }
  }
  // Passing true skips the hour limit, so two pictures taken at the same moment are both stored.
  AlbumSnapshotStage forced;
  forced.f.View()->SaveAlbumSnapshot(false);
  forced.f.View()->SaveAlbumSnapshot(true);
  EXPECT_EQ(forced.UsedSlots(), 2u);
}

TEST(MapPaneAlbum, AMessageTextIsNeverAFormat) {
  // The wait text carries extra conversions. Ten minutes later, only the first %d becomes 50 and
  // the rest is shown as written.
  AlbumSnapshotStage s("Wait %d minutes, %s %n %d.");
  s.f.View()->SaveAlbumSnapshot(false);
  s.lines.clear();
  plat::HeadlessSetWallClock(kAlbumSnapshotEpoch + 600);
  s.f.View()->SaveAlbumSnapshot(false);
  ASSERT_FALSE(s.lines.empty());
  EXPECT_EQ(s.lines[0].text, "Wait 50 minutes, %s %n %d.");
}

TEST(MapPaneAlbum, NoAlbumAndAFullAlbumAreShownInRed) {
  {
    AlbumSnapshotStage s;
    // Clearing the name after setup leaves the snapshot no album to open. It reports one red (255,
    // 0, 0) line, followed by the grey newline.
    SetClientPlayerName(nullptr);  // no folder to keep an album in
    s.f.View()->SaveAlbumSnapshot(false);
    EXPECT_EQ(s.lines, (std::vector<AlbumSnapshotLine>{{"No album.", 255, 0, 0}, {"\n", 176, 176, 176}}));
  }
  {
    AlbumSnapshotStage s;
    // Every slot is filled with a 2 x 2 picture, saved and closed before the view tries. The
    // snapshot then reports a red refusal, and the used count stays at the slot count.
    AlbumFile album;
    ASSERT_EQ(album.Create("Hero"), 1u);
    std::vector<uint16_t> pixels(4, 0x7777);
    for (uint32_t i = 0; i < AlbumFile::kSlotCount; ++i) ASSERT_GE(album.StoreImage(pixels.data(), 2, 2, 0), 0);
    ASSERT_EQ(album.Save(), 1u);
    album.Close();
    s.f.View()->SaveAlbumSnapshot(false);
    EXPECT_EQ(s.lines, (std::vector<AlbumSnapshotLine>{{"The album took nothing.", 255, 0, 0}, {"\n", 176, 176, 176}}));
    EXPECT_EQ(s.UsedSlots(), AlbumFile::kSlotCount);
  }
}
