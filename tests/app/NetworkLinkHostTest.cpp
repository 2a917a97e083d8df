// The network link's host: the endpoint copied from the configuration and
// the settings, and the reports that change the configuration or end the
// program.
#include "app/NetworkLinkHost.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Path.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "support/TempDir.h"

namespace {
// Counts the calls to the host's end callback. It is a plain global so that a captureless lambda
// can change it.
int g_networkLinkHostEnds = 0;
}  // namespace

TEST(NetworkLinkHost, EndpointAndReportsGoThroughTheConfiguration) {
  TempDir folder;
  const std::string oldFolder = plat::ProgramFolder();
  // The configuration file is created in a temporary program folder, so nothing outside the test
  // is written.
  plat::SetProgramFolder(folder.Path());
  {
    Config config("Adv.cfg");
    const uint8_t address[4] = {10, 1, 2, 3};
    std::memcpy(config.serverAddress, address, 4);
    config.serverPort = 2610;
    config.portOffset = 3;
    config.serverList.entries.resize(2);
    config.serverList.entries[1].address = 0xC0A80105;  // 192.168.1.5
    config.serverList.entries[1].port = 2700;
    config.serverList.selected = 1;
    // The word fills its whole field with no terminator, and the endpoint still copies out exactly
    // 15 bytes.
    std::memset(config.partnerWords[0], 'w', Config::kPartnerWordSize);  // no terminator
    std::strcpy(config.sessionText1, "neko");
    GetEditionSettings().usaFallbackHost = "10.9.9.9";

    // The unary plus turns the captureless lambda into a plain function pointer for the host.
    NetworkLinkHost host(+[] { ++g_networkLinkHostEnds; });
    LinkEndpoint e = host.Endpoint();
    EXPECT_EQ(std::vector<int>(e.address, e.address + 4), (std::vector<int>{10, 1, 2, 3}));
    EXPECT_EQ(e.port, 2610);
    EXPECT_EQ(e.portOffset, 3);
    ASSERT_EQ(e.servers.size(), 2u);
    EXPECT_EQ(std::vector<int>(e.servers[1].address, e.servers[1].address + 4), (std::vector<int>{192, 168, 1, 5}));
    EXPECT_EQ(e.servers[1].port, 2700);
    EXPECT_EQ(e.serverIndex, 1);
    EXPECT_EQ(e.connectionFields[0], std::string(15, 'w')) << "a partner word is at most 15 bytes";
    EXPECT_EQ(e.partnerName, "neko");
    EXPECT_EQ(e.usaFallbackHost, "10.9.9.9");
    EXPECT_EQ(e.usaFallbackPort, GetEditionSettings().defaultPort);

    LinkReport moved;
    moved.kind = LinkReport::Kind::Endpoint;
    const uint8_t next[4] = {127, 0, 0, 1};
    std::memcpy(moved.address, next, 4);
    moved.port = 4000;
    moved.hasIndex = true;
    moved.serverIndex = 0;
    // An endpoint report writes its address, port and, because hasIndex is set, its server index
    // back into the live configuration.
    host.Carry(moved);
    EXPECT_EQ(config.serverPort, 4000);
    EXPECT_EQ(config.serverAddress[0], 127);
    EXPECT_EQ(config.serverList.selected, 0);
    LinkReport saved;
    saved.kind = LinkReport::Kind::LookupSaved;
    host.Carry(saved);
    EXPECT_EQ(config.lookupSaved, 1);
    LinkReport end;
    end.kind = LinkReport::Kind::MessageAndEnd;
    host.Carry(end);
    EXPECT_EQ(g_networkLinkHostEnds, 1);
    // StoreServer writes the given address and port straight into the configuration, putting back
    // the address from the start of the test.
    host.StoreServer(address, 2622);
    EXPECT_EQ(config.serverPort, 2622);
    EXPECT_EQ(config.serverAddress[0], 10);
  }
  // Edition settings and the program folder are global, so both are restored for later tests.
  ResetEditionSettings();
  plat::SetProgramFolder(oldFolder);
}
