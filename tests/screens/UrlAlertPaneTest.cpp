// The web-address alert: what it copies, which addresses it opens and the
// end of the program it may ask for.
#include "core/Event.h"
#include "platform/Headless.h"
#include "screens/StartScreensFixture.h"
#include "screens/UrlAlertPane.h"

namespace {

// Clears the headless list of opened addresses on both sides of each test.
class UrlAlertTest : public StartScreensFixture {
 protected:
  void SetUp() override {
    StartScreensFixture::SetUp();
    plat::ClearHeadlessOpenedUrls();
  }
  void TearDown() override {
    plat::ClearHeadlessOpenedUrls();
    StartScreensFixture::TearDown();
  }
  // The pane receives a raw pointer and length, so it copies only `length` bytes.
  UrlAlertPane* Open(const std::string& bytes, uint16_t length, uint8_t quit = 0) {
    return new UrlAlertPane("Visit us", harness->Root(), reinterpret_cast<const uint8_t*>(bytes.data()), length,
                            quit);
  }
};

TEST_F(UrlAlertTest, CopiesExactlyTheGivenBytes) {
  const std::string packet = "http://a.example/pageTRAILING";
  UrlAlertPane* a = Open(packet, 21);
  EXPECT_EQ(CountPanes("UrlAlertPane"), 1);
  EXPECT_EQ(a->Address(), "http://a.example/page");
  harness->Key(DialogPane::kKeyEnter);
  harness->RunPasses(1);
  EXPECT_EQ(CountPanes("UrlAlertPane"), 0);
  EXPECT_EQ(plat::HeadlessOpenedUrls(), (std::vector<std::string>{"http://a.example/page"}));

  // Nothing given: an empty address, and nothing is opened.
  a = Open(packet, 0);
  EXPECT_EQ(a->Address(), "");
  harness->Key(DialogPane::kKeyEnter);
  harness->RunPasses(1);
  EXPECT_EQ(CountPanes("UrlAlertPane"), 0);
  EXPECT_EQ(plat::HeadlessOpenedUrls().size(), 1u);
}

TEST_F(UrlAlertTest, OnlyShortHttpAndHttpsAddressesOpen) {
  struct Case {
    std::string address;
    bool opens;
  };
  // Upper-case HTTPS is accepted too, while other schemes and any control byte are refused. The
  // 17-byte prefix plus 1006 bytes makes 1023, which opens; 1024 is refused.
  const Case cases[] = {
      {"http://a.example/", true},
      {"HTTPS://a.example/x?y=1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {std::string("http://a.example/\x07x", 19), false},
      {std::string("http://a.example/\nx", 19), false},
      {"http://a.example/" + std::string(1023 - 17, 'a'), true},
      {"http://a.example/" + std::string(1024 - 17, 'a'), false},
  };
  for (const Case& c : cases) {
    plat::ClearHeadlessOpenedUrls();
    Open(c.address, static_cast<uint16_t>(c.address.size()));
    EXPECT_EQ(UrlAlertPane::IsAcceptedAddress(c.address), c.opens) << c.address.substr(0, 40);
    // A second Enter must not open the address again.
    harness->Key(DialogPane::kKeyEnter);
    harness->Key(DialogPane::kKeyEnter);
    harness->RunPasses(1);
    // Refused or not, the alert closes and opens at most once.
    EXPECT_EQ(CountPanes("UrlAlertPane"), 0);
    EXPECT_EQ(plat::HeadlessOpenedUrls().size(), c.opens ? 1u : 0u) << c.address.substr(0, 40);
    harness->RunPasses(1);
  }
  EXPECT_EQ(quits, 0);
}

TEST_F(UrlAlertTest, TheQuitFlagEndsThroughTheApplicationAfterTheOpen) {
  // The quit hook records the opened count. A count of 1 shows the open ran before the quit.
  size_t openedAtQuit = 99;
  start_screens::Hooks hooks;
  hooks.quit = [&] {
    ++quits;
    openedAtQuit = plat::HeadlessOpenedUrls().size();
  };
  start_screens::SetHooks(std::move(hooks));
  Open("https://a.example/", 18, 1);
  harness->Key(DialogPane::kKeyEnter);
  harness->RunPasses(1);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(openedAtQuit, 1u);
  // A refused address still ends the program when asked to.
  Open("ftp://a.example/", 16, 1);
  harness->Key(DialogPane::kKeyEnter);
  harness->RunPasses(1);
  EXPECT_EQ(quits, 2);
  EXPECT_EQ(plat::HeadlessOpenedUrls().size(), 1u);
}

}  // namespace
