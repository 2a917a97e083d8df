/*
 * Tests how a Config loaded from Adv.cfg chooses its server address, port and connection mode for
 * each edition. The edition comes from whichever profile file sits in the program folder or the
 * national archive. The cases cover the built-in address, the per-edition fallbacks, an
 * iplookup.tbl override, the saved server list and an attached partner set-up hook. Tests that
 * switch folders work in a TempDir of their own and point the program folder back at the fixture's
 * dir at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/Config.h"
#include "screens/ScreensFixture.h"
#include "support/formats/ServerListWriter.h"

namespace {

class ServerSetUpTest : public ScreensFixture {
 protected:
  // The profile that selects an edition (taiwan lives in the archive).
  void Select(int code) {
    switch (code) {
      case 1: Write("usa.nfo", ""); break;
      case 13: Write("japan.nfo", "isp : 1\n"); break;
      case 14: OpenNational({{"taiwan.nfo", Bytes("10.1.2.3 2700")}}); break;
      case 15: Write("singapore.nfo", ""); break;
      case 2: Write("Pellan.nfo", ""); break;
      default: break;
    }
  }
  // Copies the four address bytes into ints so that a whole address compares as one vector.
  static std::vector<int> Address(const Config& c) {
    return {c.serverAddress[0], c.serverAddress[1], c.serverAddress[2], c.serverAddress[3]};
  }
  // A file that chose serial port 2 in the terminal set-up.
  void SerialFile() {
    // The saved file has networkFlag 0 and port 2. Later loads show whether each set-up step
    // changed them.
    Config first("Adv.cfg");
    first.connectionPort = 2;
    first.networkFlag = 0;
    ASSERT_TRUE(first.Save());
  }
};

// Byte 3 is set to 77 so the expected address can only come from the edition default. Each code
// gets a fresh folder with the archives deleted, so only its own profile counts. The file is saved
// with port 2 and then loaded again to see which editions overwrite it.
TEST_F(ServerSetUpTest, RegionalEditionsUseTheBuiltInServer) {
  GetEditionSettings().defaultAddress[3] = 77;
  for (int code : {0, 1, 13, 14, 15}) {
    SCOPED_TRACE(code);
    TempDir folder;
    plat::SetProgramFolder(folder.Path());
    DeleteArchives();
    Select(code);
    Config first("Adv.cfg");
    first.connectionPort = 2;
    ASSERT_TRUE(first.Save());
    Config config("Adv.cfg");
    EXPECT_EQ(config.GetIsp(), code);
    EXPECT_EQ(Address(config), (std::vector<int>{127, 0, 0, 77}));
    EXPECT_EQ(config.serverPort, 2610);
    EXPECT_EQ(config.networkFlag, 1);
    EXPECT_EQ(config.returnFlag, 0);
    // The Korean default keeps the port of the file; the others go network.
    EXPECT_EQ(config.connectionPort, code == 0 ? 2 : 5);
  }
  plat::SetProgramFolder(dir.Path());
}

TEST_F(ServerSetUpTest, FallbacksWhenTheBuildNamesNoServer) {
  // The default address is zeroed so the per-edition fallbacks take over: English ends in 2,
  // Singapore in 3 and Japanese in 4. In the third case -16777206 read as 32 bits is 0xFF00000A,
  // whose little-endian bytes are 10, 0, 0, 255. Its port 70000 does not fit 16 bits, so 2610
  // stays. Singapore ignores the lookup, and Japan's fallback port is 3460.
  EditionSettings& s = GetEditionSettings();
  std::fill(std::begin(s.defaultAddress), std::end(s.defaultAddress), 0);
  s.englishAddress[3] = 2;
  s.singaporeAddress[3] = 3;
  s.japaneseAddress[3] = 4;
  struct Case {
    int code;
    const char* lookup;  // "iplookup.tbl", or null
    std::vector<int> address;
    int port;
  } cases[] = {
      {1, nullptr, {127, 0, 0, 2}, 2610},
      // 0x0403020A: little-endian bytes 10, 2, 3, 4.
      {1, "67305994 2900\n", {10, 2, 3, 4}, 2900},
      {1, "-16777206 70000\n", {10, 0, 0, 255}, 2610},  // a port out of range is not taken
      {15, "67305994 2900\n", {127, 0, 0, 3}, 2610},
      {13, nullptr, {127, 0, 0, 4}, 3460},
      {14, "67305994 2900\n", {10, 2, 3, 4}, 2900},
      {14, nullptr, {10, 1, 2, 3}, 2700},  // resolved from the archive's profile
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + (c.lookup ? c.lookup : "-"));
    TempDir folder;
    plat::SetProgramFolder(folder.Path());
    DeleteArchives();
    Select(c.code);
    // The lookup file is written only after Select, into the case's own folder.
    if (c.lookup) {
      ASSERT_TRUE(plat::AtomicWriteFile(folder.File("iplookup.tbl"), std::string(c.lookup)));
    }
    Config config("Adv.cfg");
    EXPECT_EQ(Address(config), c.address);
    EXPECT_EQ(config.serverPort, c.port);
    EXPECT_EQ(config.networkFlag, 1);
    EXPECT_EQ(config.connectionPort, 5);
    EXPECT_EQ(config.lookupSaved, 0);
  }
  plat::SetProgramFolder(dir.Path());
}

// The profile's host cannot be resolved, so the zeroed default address stays. The profile's port
// 2800 is still taken.
TEST_F(ServerSetUpTest, TaiwanHostThatDoesNotResolveLeavesTheAddress) {
  std::fill(std::begin(GetEditionSettings().defaultAddress), std::end(GetEditionSettings().defaultAddress), 0);
  OpenNational({{"taiwan.nfo", Bytes("no-such-host.invalid 2800")}});
  Config config("Adv.cfg");
  EXPECT_EQ(Address(config), (std::vector<int>{0, 0, 0, 0}));  // the defaults' address
  EXPECT_EQ(config.serverPort, 2800);
}

TEST_F(ServerSetUpTest, KoreanFallbackUsesTheSelectedServerWithinTheList) {
  std::fill(std::begin(GetEditionSettings().defaultAddress), std::end(GetEditionSettings().defaultAddress), 0);
  // Selection 1 names the second row, so its address 0xC0A80102 and port 2612 become the endpoint.
  std::vector<qvfmt::ServerRow> rows = {{1, 0x0A000001, 2611, "one", 0, " "}, {2, 0xC0A80102, 2612, "two", 0, " "}};
  Write("mServer2.tbl", qvfmt::BuildServerTable(0, rows, 1, true));
  {
    Config config("Adv.cfg");
    EXPECT_EQ(Address(config), (std::vector<int>{192, 168, 1, 2}));
    EXPECT_EQ(config.serverPort, 2612);
  }
  // A selection past the list's end names no server: the endpoint stays
  // as loading left it (the file holds none).
  Write("mServer2.tbl", qvfmt::BuildServerTable(0, rows, 7, true));
  Config config("Adv.cfg");
  EXPECT_EQ(config.serverList.selected, ServerList::kNoSelection);
  EXPECT_EQ(Address(config), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(config.serverPort, 0);
}

TEST_F(ServerSetUpTest, DirectNetworkModeAndPartnerEditions) {
  SerialFile();
  Config config("Adv.cfg");
  // Starting from the serial file, the direct mode sets the port byte to 0x82 and turns the
  // network flag on.
  config.SetDirectNetworkMode();
  EXPECT_EQ(static_cast<uint8_t>(config.connectionPort), 0x82);
  EXPECT_EQ(config.networkFlag, 1);
  EXPECT_EQ(config.returnFlag, 0);

  // A partner edition runs the partner set-up when one is attached, and
  // otherwise keeps what loading left.
  Select(2);
  {
    Config partner("Adv.cfg");
    EXPECT_EQ(partner.GetIsp(), 2);
    EXPECT_EQ(partner.networkFlag, 0);
    EXPECT_EQ(partner.connectionPort, 2);
  }
  // called is static so that the captureless lambda can reach it. -1 shows the hook has not yet
  // run.
  static int called = -1;
  Config::SetPartnerSetUp([](Config& c, int8_t edition) {
    called = edition;
    c.networkFlag = 1;
  });
  // This load runs the hook with edition 2, and the hook's networkFlag stands in the result.
  Config partner("Adv.cfg");
  EXPECT_EQ(called, 2);
  EXPECT_EQ(partner.networkFlag, 1);
}

}  // namespace
