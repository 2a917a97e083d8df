// The field map pane: its points from the packet and the map's
// definitions, the marker's travel and the arrival report (client 0x3F) on
// the fake clock, and the map view's opening and closing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "dialogs/FieldMap.h"
#include "dialogs/FieldMapInfo.h"
#include "packet/SFieldMap.h"
#include "display/PaletteMan.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "support/formats/EpfWriter.h"
#include "support/FakeLink.h"
#include "support/formats/FieldMapSampleData.h"
#include "support/formats/PaletteWriter.h"
#include "support/PaneHarness.h"
#include "support/formats/PcxWriter.h"

namespace {

// Home and Near are 30 pixels apart, Home and Far 600.
const char kFieldMapDefinitions[] =
    "ENDOFPALETTE mk mkw 2\n"
    "Home home 100 100\n"
    "Near near 130 100\n"
    "Far home 700 100\n";

// Entry i of this palette packs i into each of its three colour bytes, so entry 2 is 0x020202 and
// the 256 entries run from black to white.
std::vector<uint8_t> FieldMapGrey() {
  return qvfmt::BuildPalette([](int i) { return static_cast<uint32_t>(i * 0x010101); });
}

// The picture is width times height bytes of one index, so home.pcx at 8 by 6 is 48 bytes of index
// 9, apart from the first byte.
qvfmt::ArchiveEntry FieldMapPicture(const std::string& name, int width, int height, uint8_t index) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, index);
  pixels[0] = 255;  // the see-through index of point pictures
  return {name, qvfmt::BuildPcx(width, height, pixels, FieldMapGrey())};
}

qvfmt::ArchiveEntry FieldMapMarker(const std::string& name) {
  std::vector<qvfmt::EpfFrame> frames;
  // Four frames of the same size whose disc index steps through 10, 11, 12 and 13.
  for (int i = 0; i < 4; ++i) frames.push_back(qvfmt::DiscFrame(20, 30, static_cast<uint8_t>(10 + i)));
  return {name, qvfmt::BuildEpf(frames, 20, 30)};
}

// With definitions false, ftest.txt is left out, and TravelTimes expects no marker for such a map.
std::vector<qvfmt::ArchiveEntry> FieldMapEntries(bool definitions = true) {
  std::vector<qvfmt::ArchiveEntry> entries = {
      FieldMapPicture("ftest.pcx", 64, 48, 7), FieldMapPicture("home.pcx", 8, 6, 9),
      FieldMapPicture("near.pcx", 10, 4, 9),   FieldMapMarker("mk.epf"),
      FieldMapMarker("mkw.epf"),               {"mk.pal", FieldMapGrey()},
  };
  // The minus one drops the array's closing NUL, so the text entry holds only the four definition
  // lines.
  if (definitions)
    entries.push_back({"ftest.txt", std::vector<uint8_t>(kFieldMapDefinitions,
                                                         kFieldMapDefinitions + sizeof kFieldMapDefinitions - 1)});
  return entries;
}

// A zero x or y here makes FieldMapPacket write the point's index in its place.
struct FieldMapPoint {
  std::string name;
  uint16_t x = 0, y = 0;
};

// Server 0x2E as the in-process server builds it: every value of point i
// is i, unless a position is given.
std::vector<uint8_t> FieldMapPacket(const std::vector<FieldMapPoint>& points, uint8_t start, uint8_t destination,
                                    const std::string& map = "ftest", bool serverValues = false) {
  // The layout is the 0x2E opcode, the map name's length and bytes, the point count, the start
  // index and the destination index, then one record per point.
  std::vector<uint8_t> b = {0x2E, static_cast<uint8_t>(map.size())};
  b.insert(b.end(), map.begin(), map.end());
  b.push_back(static_cast<uint8_t>(points.size()));
  b.push_back(start);
  b.push_back(destination);
  // Each 16-bit value goes high byte first, so 300 is written as 0x01, 0x2C.
  const auto u16 = [&b](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
  };
  for (size_t i = 0; i < points.size(); ++i) {
    const auto index = static_cast<uint16_t>(i);
    // Because zero means "not given", a point cannot be placed at 0 through this builder. For
    // example, Near in kFieldMapThree lands at 1, 1.
    u16(points[i].x ? points[i].x : index);
    u16(points[i].y ? points[i].y : index);
    b.push_back(static_cast<uint8_t>(points[i].name.size()));
    b.insert(b.end(), points[i].name.begin(), points[i].name.end());
    // The four values of point i are i, i+10, i+20 and i+30, so point 2 carries 2, 12, 22 and 32.
    // With serverValues set, all four are i. The 0x3F report echoes these values back.
    for (int v = 0; v < 4; ++v) u16(static_cast<uint16_t>(serverValues ? index : index + 10 * v));
  }
  return b;
}

// This query always answers yes. AFemalePlayerGetsTheSecondMarker installs it.
bool FieldMapFemale() { return true; }

class FieldMapStage {
 public:
  // Each stage resets the shared map info and the shared palette id to -1, then hooks the socket
  // to its own fake link. This lets every case start from a clean state.
  explicit FieldMapStage(std::vector<qvfmt::ArchiveEntry> advg = FieldMapEntries()) : h(Options(std::move(advg))) {
    ResetFieldMapInfo();
    FieldMapBalloonPane::SharedPaletteId() = -1;
    Socket::SetLink(&link);
  }
  // Teardown first closes any open map and drops the female query. It then runs one pass while the
  // fake link is still hooked, and only after that unhooks the link and resets the shared state.
  ~FieldMapStage() {
    FieldMapPane::CloseOpen();
    FieldMapPane::SetFemalePlayerQuery(nullptr);
    h.RunPasses(1);
    Socket::SetLink(nullptr);
    ResetFieldMapInfo();
    FieldMapBalloonPane::SharedPaletteId() = -1;
  }
  FieldMapStage(const FieldMapStage&) = delete;
  FieldMapStage& operator=(const FieldMapStage&) = delete;

  FieldMapPane* Open(const std::vector<uint8_t>& packet) {
    // The tick count is taken just before opening, so RunUntilSent measures from the open call
    // itself.
    opened = plat::TickCount();
    return FieldMapPane::OpenFromPayload(packet.data(), static_cast<uint32_t>(packet.size()));
  }
  // Passes of 10 ms until something is sent; the time since opening, or
  // -1 when nothing went out within limit ms.
  int64_t RunUntilSent(uint32_t limit) {
    // This loop runs limit / 10 + 1 passes, so a limit of 7000 allows up to 701 passes. The
    // returned time is therefore accurate to one 10 ms step.
    for (uint32_t t = 0; t <= limit; t += 10) {
      h.RunPasses(1, 10);
      if (!link.sent.empty()) return static_cast<int64_t>(plat::TickCount() - opened);
    }
    return -1;
  }
  static PaneHarness::Options Options(std::vector<qvfmt::ArchiveEntry> advg) {
    PaneHarness::Options o;
    o.advgEntries = std::move(advg);
    return o;
  }

  PaneHarness h;
  FakeLink link;
  uint32_t opened = 0;
};

// No positions are given, so the packet places these at their indexes. Their names match the
// definitions, which place Home at 100, Near at 130 and Far at 700.
const std::vector<FieldMapPoint> kFieldMapThree = {{"Home"}, {"Near"}, {"Far"}};

TEST(FieldMapPane, OpensOverTheScreenWithItsPoints) {
  FieldMapStage s;
  // Only Home has a definition. Nowhere and Edge become text points at the packet's positions, and
  // the marker travels from point 0 to point 1.
  FieldMapPane* map = s.Open(FieldMapPacket({{"Home", 5, 5}, {"Nowhere", 300, 200}, {"Edge", 630, 470}}, 0, 1));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(FieldMapPane::OpenMap(), map);
  Rect frame;
  map->GetFrame(&frame);
  // A Rect reads top, left, bottom, right, so this frame is the whole 640 by 480 screen.
  EXPECT_EQ(frame, (Rect{0, 0, 480, 640}));
  EXPECT_TRUE(map->IsRegisteredForInput());
  EXPECT_TRUE(map->HasPicture());
  ASSERT_EQ(map->GetPointCount(), 3);

  // An image point stands at its definition's position, whatever the packet says.
  FieldMapPointPane* home = map->GetPoint(0);
  ASSERT_TRUE(home->IsKindOf(&ImageFieldMapPointPane::classInfo));
  EXPECT_TRUE(static_cast<ImageFieldMapPointPane*>(home)->HasPicture());
  home->GetFrame(&frame);
  // The packet said 5, 5, but the definition's 100, 100 wins. The frame is then home.pcx's 8 wide
  // by 6 tall.
  EXPECT_EQ(frame, (Rect{100, 100, 106, 108}));
  // A text point at the packet's position; near the edge its frame is clipped.
  FieldMapPointPane* nowhere = map->GetPoint(1);
  ASSERT_TRUE(nowhere->IsKindOf(&TextFieldMapPointPane::classInfo));
  nowhere->GetFrame(&frame);
  // Packet x 300, y 200 gives top 200 - 8 = 192 and left 300 - 6 = 294. The frame is 16 tall and
  // 172 wide.
  EXPECT_EQ(frame, (Rect{192, 294, 208, 466}));
  map->GetPoint(2)->GetFrame(&frame);
  // For Edge at x 630, y 470, the top is 462 and the left is 624. The right edge would be 796 but
  // stops at 640, so the frame is 16 by 16.
  EXPECT_EQ(frame, (Rect{462, 624, 478, 640}));
  // Even after clipping, the point still takes input.
  EXPECT_TRUE(map->GetPoint(2)->IsRegisteredForInput());

  // The marker stands on the start point with its anchor.
  FieldMapBalloonPane* marker = map->Marker();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->ImageName(), "mk");
  EXPECT_EQ(marker->Y(), 100);
  EXPECT_EQ(marker->X(), 100);
  marker->GetFrame(&frame);
  // The marker is drawn 60 left of and 23 above its anchor, in a frame 30 wide and 20 tall.
  EXPECT_EQ(frame, (Rect{100 - 60, 100 - 23, 100 - 60 + 30, 100 - 23 + 20}));
  // The palette id moves from the stage's -1 to a positive id here. DrawsWithItsPicturesMissing
  // expects 0 instead when the pictures are absent.
  EXPECT_GT(FieldMapBalloonPane::SharedPaletteId(), 0);
  s.h.RunFrame();
  // A single frame is far short of the travel, so no arrival report has gone out yet.
  EXPECT_TRUE(s.link.sent.empty());
}

TEST(FieldMapPane, NamesAreCutAtTheirWidths) {
  FieldMapStage s;
  const std::string longName(70, 'n');
  FieldMapPane* map = s.Open(FieldMapPacket({{longName}}, 0, 0, "ftest"));
  ASSERT_NE(map, nullptr);
  // A 70-character point name keeps its first 63 characters.
  EXPECT_EQ(map->GetPoint(0)->Name(), std::string(63, 'n'));
  std::string mapName;
  std::vector<uint8_t> packet = FieldMapPacket({{"Home"}}, 0, 0, std::string(30, 'm'));
  auto parsed = std::make_unique<SFieldMap>();
  pck_reader reader(packet.data(), static_cast<uint32_t>(packet.size()));
  // The opcode byte is skipped because Read starts at the map name's length.
  reader.Skip(1);
  parsed->Read(reader, packet.data(), static_cast<uint32_t>(packet.size()));
  FieldMapPane::PointsFromPacket(*parsed, &mapName);
  // A 30-character map name keeps 23 characters.
  EXPECT_EQ(mapName, std::string(23, 'm'));
}

TEST(FieldMapPane, TravelTimes) {
  struct Case {
    const char* what;
    uint8_t destination;
    bool definitions;
    int64_t earliest, latest;
  };
  // Each window is 1000 ms plus 50 ms per step. For example, 1000 + 10 × 50 = 1500 and 1000 + 80 ×
  // 50 = 5000. Without a marker, the report comes at 1000 ms with only 10 ms of slack.
  const Case cases[] = {
      {"30 px: 10 steps of 50 ms", 1, true, 1500, 1560},
      {"600 px: 80 steps, not 120", 2, true, 5000, 5060},
      {"destination = start: the next tick", 0, true, 1000, 1060},
      {"no marker: at once", 1, false, 1000, 1010},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh stage, so the sent list and the open map never carry over between
    // cases.
    FieldMapStage s(FieldMapEntries(c.definitions));
    FieldMapPane* map = s.Open(FieldMapPacket(kFieldMapThree, 0, c.destination));
    ASSERT_NE(map, nullptr) << c.what;
    EXPECT_EQ(map->Marker() != nullptr, c.definitions) << c.what;
    // The 7000 ms limit leaves room beyond the latest window of 5060 ms.
    const int64_t at = s.RunUntilSent(7000);
    EXPECT_GE(at, c.earliest) << c.what;
    EXPECT_LE(at, c.latest) << c.what;
    ASSERT_EQ(s.link.sent.size(), 1u) << c.what;
    const uint16_t d = c.destination;
    // The report carries the destination's four values, each high byte first. For destination 2,
    // that is 0x3F, 0,2, 0,12, 0,22, 0,32.
    EXPECT_EQ(s.link.sent[0], (std::vector<uint8_t>{0x3F, 0, static_cast<uint8_t>(d), 0,
                                                    static_cast<uint8_t>(d + 10), 0, static_cast<uint8_t>(d + 20), 0,
                                                    static_cast<uint8_t>(d + 30)}))
        << c.what;
    if (map->Marker()) {
      EXPECT_EQ(map->Marker()->X(), map->GetPoint(d)->X()) << c.what;
      EXPECT_EQ(map->Marker()->Y(), map->GetPoint(d)->Y()) << c.what;
    }
    // A further 3 s of passes must not produce a second report.
    s.h.RunPasses(300, 10);
    EXPECT_EQ(s.link.sent.size(), 1u) << c.what << ": one report";
  }
}

TEST(FieldMapPane, TheClockAtZeroStillReportsOnce) {
  for (uint32_t start : {0u, 500u}) {
    FieldMapStage s;
    // The fake clock is set after the stage is built but before Open, so opened reads this start
    // value. The 0 case checks that a tick count of zero at opening still yields exactly one
    // report.
    plat::UseFakeClock(start);
    FieldMapPane* map = s.Open(FieldMapPacket(kFieldMapThree, 0, 1));
    ASSERT_NE(map, nullptr);
    EXPECT_GT(s.RunUntilSent(3000), 0) << start;
    s.h.RunPasses(100, 10);
    EXPECT_EQ(s.link.sent.size(), 1u) << start;
  }
}

TEST(FieldMapPane, StaleArrivalsAndBadIndexesSelectNothing) {
  FieldMapStage s;
  FieldMapPane* map = s.Open(FieldMapPacket(kFieldMapThree, 0, 1));
  ASSERT_NE(map, nullptr);
  // Before any travel, and a value that is not the pending arrival's.
  EXPECT_TRUE(map->OnTimer(FieldMapPane::kArrivalTimer, 0, 0));
  // 100 passes of 10 ms make 1000 ms, after which the marker is moving.
  s.h.RunPasses(100, 10);  // the travel has begun
  EXPECT_TRUE(map->Moving());
  // An arrival timer whose value is not the pending arrival's is taken and ignored.
  EXPECT_TRUE(map->OnTimer(FieldMapPane::kArrivalTimer, 12345, 0));
  EXPECT_TRUE(s.link.sent.empty());
  // An unknown timer id is not taken.
  EXPECT_FALSE(map->OnTimer(7, 0, 0));

  // Index 2 of 2 and a start outside the list: no marker, nothing chosen.
  FieldMapStage t;
  // With two points, both start 5 and destination 2 lie outside the list.
  FieldMapPane* bad = t.Open(FieldMapPacket({{"Home"}, {"Near"}}, 5, 2));
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->Marker(), nullptr);
  t.h.RunPasses(300, 10);
  EXPECT_EQ(bad->CurrentIndex(), -1);
  EXPECT_TRUE(t.link.sent.empty());
  // A travel timer that names the missing index 2 also leaves the current index at -1.
  bad->OnTimer(FieldMapPane::kTravelTimer, 2, 0);
  EXPECT_EQ(bad->CurrentIndex(), -1);
}

TEST(FieldMapPane, AFemalePlayerGetsTheSecondMarker) {
  FieldMapStage s;
  // The definitions line names mk and mkw. A female player gets the second name.
  FieldMapPane::SetFemalePlayerQuery(&FieldMapFemale);
  FieldMapPane* map = s.Open(FieldMapPacket(kFieldMapThree, 0, 1));
  ASSERT_NE(map, nullptr);
  ASSERT_NE(map->Marker(), nullptr);
  EXPECT_EQ(map->Marker()->ImageName(), "mkw");
}

TEST(FieldMapPane, ArrivalRestoresThePaletteAndClosingTakesTheMapAway) {
  FieldMapStage s;
  PaletteMan* palettes = PaletteMan::GetInstance();
  ASSERT_NE(palettes, nullptr);
  // Entry 200 of the screen palette is remembered so the test can check it comes back after
  // arrival.
  const uint16_t before = palettes->GetPalette(0)[200];
  FieldMapPane* map = s.Open(FieldMapPacket(kFieldMapThree, 0, 1));
  ASSERT_NE(map, nullptr);
  // Something else took the screen palette meanwhile.
  std::vector<uint8_t> red(768, 0);
  // Every third byte starts a triple, so all 256 colours get a full red channel and nothing else.
  for (size_t i = 0; i < red.size(); i += 3) red[i] = 255;
  palettes->SetPalette(0, red.data());
  ASSERT_NE(palettes->GetPalette(0)[200], before);
  ASSERT_GT(s.RunUntilSent(2000), 0);
  // Arrival has put the screen palette back the way it was before the other palette replaced it.
  EXPECT_EQ(palettes->GetPalette(0)[200], before);

  // Input that reaches the map is swallowed.
  s.h.MouseMove(240, 320);
  s.h.MouseDown(240, 320);
  s.h.MouseUp(240, 320);
  s.h.Key('a');
  s.h.RunPasses(1);
  // The mouse and key input sent nothing beyond the one arrival report.
  EXPECT_EQ(s.link.sent.size(), 1u);

  // The LiveRef becomes false once the pane is destroyed.
  LiveRef<FieldMapPane> ref(map);
  FieldMapPane::CloseOpen();
  // CloseOpen clears OpenMap at once, but the pane itself is destroyed only after later passes.
  EXPECT_EQ(FieldMapPane::OpenMap(), nullptr);
  s.h.RunPasses(2);
  EXPECT_FALSE(ref) << "thrown away";
  FieldMapPane::CloseOpen();  // nothing open: nothing happens
}

TEST(FieldMapPane, ANewMapReplacesTheOpenOne) {
  FieldMapStage s;
  LiveRef<FieldMapPane> first(s.Open(FieldMapPacket(kFieldMapThree, 0, 1)));
  // Opening a second map replaces the first, which is gone after two passes.
  FieldMapPane* second = s.Open(FieldMapPacket(kFieldMapThree, 1, 0));
  ASSERT_NE(second, nullptr);
  s.h.RunPasses(2);
  EXPECT_FALSE(first);
  EXPECT_EQ(FieldMapPane::OpenMap(), second);
  EXPECT_EQ(FieldMapPane::OpenFromPayload(nullptr, 0), nullptr);
  const uint8_t other[] = {0x2F, 0};
  // A payload whose opcode is not 0x2E is refused, and the open map stays as it was.
  EXPECT_EQ(FieldMapPane::OpenFromPayload(other, 2), nullptr);
  EXPECT_EQ(FieldMapPane::OpenMap(), second);
}

TEST(FieldMapPane, DrawsWithItsPicturesMissing) {
  // A map, points and marker whose pictures are all missing still draw.
  FieldMapStage s({{"ftest.txt", std::vector<uint8_t>(kFieldMapDefinitions,
                                                      kFieldMapDefinitions + sizeof kFieldMapDefinitions - 1)}});
  FieldMapPane* map = s.Open(FieldMapPacket({{"Home"}, {"Text", 50, 60}}, 0, 1));
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->HasPicture());
  ASSERT_NE(map->Marker(), nullptr);
  Rect frame;
  map->Marker()->GetFrame(&frame);
  // With no marker frames, the marker still gets a 10 by 10 frame.
  EXPECT_EQ(frame.Width(), 10);
  EXPECT_EQ(frame.Height(), 10);
  EXPECT_EQ(FieldMapBalloonPane::SharedPaletteId(), 0);
  map->GetPoint(0)->GetFrame(&frame);
  // An image point without its picture has an empty frame.
  EXPECT_TRUE(frame.IsEmpty());
  s.h.RunFrame();
  s.h.RunFrame();
  // Two frames are drawn first, and then the marker must show a non-zero pixel.
  EXPECT_NE(PaneHarness::PanePixel(map->Marker(), 5, 5), 0);
}

TEST(FieldMapPane, TheSampleTravelScene) {
  // The packet as the in-process server sends it for the sample story.
  FieldMapStage s(field_map_sample::Entries("advg.dat"));
  const std::vector<FieldMapPoint> points = {{field_map_sample::kDestinations[0]},
                                             {field_map_sample::kDestinations[1]}};
  // With serverValues, each point's four values equal its index. The report for destination 1 is
  // therefore 1 four times.
  FieldMapPane* map = s.Open(FieldMapPacket(points, 0, 1, "field001", true));
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->HasPicture());
  for (int32_t i = 0; i < 2; ++i) {
    FieldMapPointPane* point = map->GetPoint(i);
    ASSERT_TRUE(point->IsKindOf(&ImageFieldMapPointPane::classInfo)) << i;
    EXPECT_TRUE(static_cast<ImageFieldMapPointPane*>(point)->HasPicture()) << i;
  }
  ASSERT_NE(map->Marker(), nullptr);
  EXPECT_EQ(map->Marker()->ImageName(), "walker");
  s.h.RunFrame();
  // The report must come more than 1000 ms after opening.
  EXPECT_GT(s.RunUntilSent(6000), 1000);
  ASSERT_EQ(s.link.sent.size(), 1u);
  EXPECT_EQ(s.link.sent[0], (std::vector<uint8_t>{0x3F, 0, 1, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(map->Marker()->X(), map->GetPoint(1)->X());
}

}  // namespace

namespace {

// This collects the names passed to FieldMapChose, in call order. A test must clear it before use.
std::vector<std::string> g_fieldMapChoices;
void FieldMapChose(const char* name) { g_fieldMapChoices.push_back(name); }

// A map built by one of the other constructors, over the whole screen.
FieldMapPane* FieldMapOpenBuilt(PaneHarness& h, FieldMapPane* map) {
  // This attaches the map over the same whole-screen frame as a map opened from a packet, and
  // gives it input.
  map->Attach(Rect{0, 0, 480, 640}, nullptr, h.Root());
  map->RegisterInput(nullptr, h.Root());
  return map;
}

// Closing undoes FieldMapOpenBuilt in reverse order, then destroys the pane at once.
void FieldMapClose(FieldMapPane* map) {
  map->UnregisterInput();
  map->Detach();
  BlackHole::DestroyPaneNow(map);
}

// These use the same names and numbers as the packet test's three points, so Nowhere and Edge get
// the same frame sizes. Home stands at its definition.
const std::vector<FieldMapPane::PointSpec> kFieldMapLocalPoints = {
    {200, 300, "Nowhere", {1, 2, 3, 4}}, {0, 0, "Home", {5, 6, 7, 8}}, {470, 630, "Edge", {9, 9, 9, 9}}};

}  // namespace

TEST(FieldMapPane, ALocalMapTellsItsCallbackWhichPointTimerZeroNames) {
  FieldMapStage s;
  g_fieldMapChoices.clear();
  FieldMapPane* map = FieldMapOpenBuilt(s.h, new FieldMapPane("ftest", kFieldMapLocalPoints, &FieldMapChose));
  EXPECT_FALSE(map->IsServerMode());
  ASSERT_EQ(map->GetPointCount(), 3);
  // The specs give values 1 to 8, yet a local map reports 0 for them.
  EXPECT_EQ(map->GetPoint(0)->GetValues().a, 0) << "a local map's values are 0";
  EXPECT_EQ(map->GetPoint(1)->GetValues().c2, 0);
  EXPECT_EQ(map->Marker(), nullptr) << "no marker";
  // 30 passes of 100 ms, or 3 s, arm nothing and call nothing.
  s.h.RunPasses(30, 100);
  EXPECT_TRUE(g_fieldMapChoices.empty()) << "no travel armed";

  // Travel timer value 2 names Edge, and the callback receives that name.
  EXPECT_TRUE(map->OnTimer(FieldMapPane::kTravelTimer, 2, 0));
  EXPECT_TRUE(map->OnTimer(FieldMapPane::kTravelTimer, 3, 0));  // no such point
  // Setting the travel timer with value 0 makes it fire on the next pass, which names Home.
  map->SetTimer(FieldMapPane::kTravelTimer, 0, 1, 0);
  s.h.RunPasses(1);
  EXPECT_EQ(g_fieldMapChoices, (std::vector<std::string>{"Edge", "Home"}));
  // A local map only reports the chosen point; no marker travels.
  EXPECT_EQ(map->CurrentIndex(), -1) << "nothing travels";
  EXPECT_TRUE(s.link.sent.empty());
  FieldMapClose(map);

  // Without a callback the timer is taken and nothing happens.
  FieldMapPane* silent = FieldMapOpenBuilt(s.h, new FieldMapPane("ftest", kFieldMapLocalPoints, nullptr));
  // Without a callback, the timer is still taken, and the choice list stays at two names.
  EXPECT_TRUE(silent->OnTimer(FieldMapPane::kTravelTimer, 0, 0));
  EXPECT_EQ(g_fieldMapChoices.size(), 2u);
  FieldMapClose(silent);
}

TEST(FieldMapPane, TheServerFormWithoutADestinationStaysOnTheStart) {
  FieldMapStage s;
  // With the int16_t form, the map is in server mode and point 0's a value is 1. Even so, no
  // travel starts within 3 s.
  FieldMapPane* map = FieldMapOpenBuilt(s.h, new FieldMapPane("ftest", kFieldMapLocalPoints, int16_t{1}));
  EXPECT_TRUE(map->IsServerMode());
  EXPECT_EQ(map->GetPoint(0)->GetValues().a, 1);
  ASSERT_NE(map->Marker(), nullptr) << "the marker stands on Home";
  EXPECT_EQ(map->Marker()->Y(), 100);
  s.h.RunPasses(30, 100);
  EXPECT_EQ(map->CurrentIndex(), -1);
  EXPECT_TRUE(s.link.sent.empty());
  FieldMapClose(map);
}

TEST(FieldMapPane, MarkRectsAreTheTextSquareOrTheWholePicture) {
  FieldMapStage s;
  FieldMapPane* map = FieldMapOpenBuilt(s.h, new FieldMapPane("ftest", kFieldMapLocalPoints, nullptr));
  struct Case {
    int32_t point;
    Rect mark;
  };
  // Nowhere: a text point 16 x 172; Home: the 8 x 6 picture; Edge: a text
  // point clipped at the screen's corner to 16 x 16.
  const Case cases[] = {{0, Rect{2, 0, 14, 12}}, {1, Rect{0, 0, 6, 8}}, {2, Rect{2, 0, 14, 12}}};
  for (const Case& c : cases) EXPECT_EQ(map->GetPoint(c.point)->GetMarkRect(), c.mark) << c.point;
  Rect bounds;
  map->GetPoint(2)->GetBounds(&bounds);
  // Edge's bounds are the 16 by 16 left after clipping at the corner.
  EXPECT_EQ(bounds, (Rect{0, 0, 16, 16}));
  FieldMapClose(map);
}
