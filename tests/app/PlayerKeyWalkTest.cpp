// The player walks by keys against the in-process server: key events reach
// the player pane through the dispatcher, Right turns the figure and Right
// again steps it, and both sides agree on the cell. The last frame is
// written into the test output folder for review.
#include <gtest/gtest.h>

#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/ZA_HumanObject.h"
#include "core/Compressor.h"
#include "core/Event.h"
#include "core/FastFile.h"
#include "display/ImageCache.h"
#include "display/ImageLib.h"
#include "display/VideoSystem.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/Headless.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/FigureSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/formats/MapSampleData.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "support/TestOutput.h"
#include "world/MapPane.h"
#include "world/MapTileImageLib.h"
#include "world/ObjectList.h"
#include "world/ObjectPanePools.h"
#include "world/UserPane.h"

namespace {

constexpr uint8_t kKeyWalkRight = 130;

// The link as the client sees it: every client packet is recorded, then
// handed to the server's link.
class KeyWalkTap : public Socket {
 public:
  explicit KeyWalkTap(Socket& inner) : inner_(inner) {}
  void SetIsTransferServer(bool on) override { inner_.SetIsTransferServer(on); }
  void OpenPort(int8_t port, uint32_t speed) override { inner_.OpenPort(port, speed); }
  void ClosePort() override { inner_.ClosePort(); }
  uint32_t IsConnected(bool* out) override { return inner_.IsConnected(out); }
  void TransferServer(uint32_t address, uint16_t port) override { inner_.TransferServer(address, port); }
  void HandleIncomingPacket() override { inner_.HandleIncomingPacket(); }
  int32_t SendPacket(const uint8_t* data, int16_t length) override {
    if (data && length > 0) sent.emplace_back(data, data + length);
    return inner_.SendPacket(data, length);
  }
  void DoGetRawBytes(bool raw) override { inner_.DoGetRawBytes(raw); }
  void SendText(const char* text) override { inner_.SendText(text); }
  void SendByte(uint8_t byte) override { inner_.SendByte(byte); }
  void SetServerMode(bool on) override { inner_.SetServerMode(on); }
  void SetCryptKey(int32_t length, const uint8_t* key) override { inner_.SetCryptKey(length, key); }
  void SetCryptFunc(uint32_t function) override { inner_.SetCryptFunc(function); }
  void OnConnectionLost() override { inner_.OnConnectionLost(); }
  // The walk and turn requests (what the keys send).
  std::vector<std::vector<uint8_t>> Steps() const {
    std::vector<std::vector<uint8_t>> out;
    for (const auto& p : sent)
      if (p[0] == UserPane::kWalkOpcode || p[0] == UserPane::kTurnOpcode) out.push_back(p);
    return out;
  }
  std::vector<std::vector<uint8_t>> sent;

 private:
  Socket& inner_;
};

LocalServerHarness::Options KeyWalkServerOptions() {
  LocalServerHarness::Options options;
  options.iaEntries = map_sample::Entries("ia.dat");
  return options;
}

PaneHarness::Options KeyWalkDisplayOptions() {
  PaneHarness::Options options;
  options.runningDispatcher = true;
  options.startRoot = false;
  options.mainEntries = {{"Qorvin.pal", image_sample::DefaultPalette()}};
  return options;
}

// The server harness runs the dispatcher and the clock; the display and the
// pane tree sit on them, the map view where the game screen puts it.
class KeyWalkStage {
 public:
  KeyWalkStage() {
    h.Server().SetStartLabel("START");
    view = new MapPane(32, 32, 24, 24);
    display.Add(view, MapPane::kHomeFrame);
    view->RegisterInput(nullptr, display.Root());
    user = new UserPane(view);
    user->RegisterInput(nullptr, view);
    h.EndTheIntro();
    Socket::SetLink(&tap);
  }
  ~KeyWalkStage() {
    Socket::SetLink(&h.Link());
    BlackHole::DestroyPaneNow(view);
    DeleteObjectPanePools();
  }
  void Press(uint8_t key) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = key;
    h.Events().PostEvent(e);
    h.time.Dispatcher().RunOnce();
    h.Pump(600);
  }
  Cell ServerCell() {
    const ZA_HumanObject* human = h.Server().GetUserHuman();
    return human ? Cell{human->GetX(), human->GetY()} : Cell{-1, -1};
  }
  Cell ClientCell() const {
    return Cell{static_cast<int32_t>(user->GetCellX()), static_cast<int32_t>(user->GetCellY())};
  }
  // Composes the screen once and writes the front buffer.
  void WriteFrame(const std::string& name) {
    display.Root()->Start();
    view->Invalidate(nullptr);
    display.RunFrame();
    const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
    ASSERT_EQ(front.size(), size_t{640} * 480);
    const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
    EXPECT_TRUE(qvtest::WriteTestOutput(name, qvfmt::BuildBmp16(640, 480, front, format)))
        << qvtest::TestOutputFolder();
  }
  LocalServerHarness h{KeyWalkServerOptions()};
  qvtest::ScopedArchive seo{GetSeoArchive(), map_sample::Entries("seo.dat")};
  qvtest::ScopedArchive khan{GetKhanArchive(), figure_sample::Entries("khan.dat")};
  PaneHarness display{KeyWalkDisplayOptions()};
  HumanImageLib figures;
  HumanImageCache figureCache;
  Compressor compressor;
  StaticObjImageLib images;
  MapTileImageLib tiles;
  KeyWalkTap tap{h.Link()};
  MapPane* view = nullptr;
  UserPane* user = nullptr;
};

}  // namespace

TEST(PlayerKeyWalk, RightTurnsThenStepsAndBothSidesAgree) {
  KeyWalkStage s;
  const Cell start{adventure_sample::kPlayerStart.x, adventure_sample::kPlayerStart.y};
  ASSERT_EQ(s.ClientCell(), start);
  ASSERT_TRUE(s.view->IsMapEntered());
  ASSERT_NE(s.user->GetDirection(), 1) << "the start faces north";

  s.Press(kKeyWalkRight);
  EXPECT_EQ(s.tap.Steps(), (std::vector<std::vector<uint8_t>>{{0x11, 1}}));
  EXPECT_EQ(s.user->GetDirection(), 1) << "the server's answer turned the figure";
  EXPECT_EQ(s.ClientCell(), start);

  s.Press(kKeyWalkRight);
  EXPECT_EQ(s.tap.Steps(), (std::vector<std::vector<uint8_t>>{{0x11, 1}, {0x06, 1, 1}}));
  EXPECT_EQ(s.ClientCell(), (Cell{start.x + 1, start.y}));
  EXPECT_EQ(s.ServerCell(), s.ClientCell());
  EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
  EXPECT_EQ(GetFatalError(), 0);
  s.WriteFrame("player-key-walk.bmp");
  // The player's figure stands in the middle of the map area.
  Rect figure;
  s.user->GetFrame(&figure);
  const Point at = s.view->GetPositionInParent();
  const int32_t v = at.v + (figure.top + figure.bottom) / 2, h = at.h + (figure.left + figure.right) / 2;
  EXPECT_GT(v, 0);
  EXPECT_LT(v, 336);
  EXPECT_GT(h, 0);
  EXPECT_LT(h, 640);
}
