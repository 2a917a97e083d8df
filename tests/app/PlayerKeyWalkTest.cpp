// The player walks by keys against the in-process server: key events reach
// the player pane through the dispatcher, Right turns the figure and Right
// again steps it, and both sides agree on the cell.
#include <gtest/gtest.h>

#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/ZA_HumanObject.h"
#include "core/Event.h"
#include "panes/BlackHole.h"
#include "support/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "world/MapPane.h"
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

class KeyWalkStage {
 public:
  KeyWalkStage() {
    h.Server().SetStartLabel("START");
    view = new MapPane(32, 32, 24, 24);
    view->RegisterInput(nullptr, nullptr);
    user = new UserPane(view);
    user->RegisterInput(nullptr, view);
    h.Pump(1000);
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
  LocalServerHarness h;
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
}
