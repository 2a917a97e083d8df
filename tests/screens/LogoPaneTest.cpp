// The start-up logo: which file it shows, how long it holds the screen and
// the step it posts.
#include <fstream>

#include "platform/Headless.h"
#include "screens/RegionalProfile.h"
#include "screens/StartScreensFixture.h"
#include "support/HookSetter.h"
#include "support/formats/PcxWriter.h"

namespace {

// Checks the start-up logo pane on the headless platform. The fixture writes one-colour PCX
// pictures into the harness folder, records each application event code the dispatcher posts, and
// reads the front buffer's first pixel to tell which picture reached the screen. Each test creates
// a LogoPane, runs timed passes, and then checks the root's suspended drawing and the recorded
// steps. TearDown sets JapanPartnerNumber back to 0 so that a partner number set in one test
// cannot pick the file in the next.
class LogoTest : public StartScreensFixture {
 protected:
  void SetUp() override {
    StartScreensFixture::SetUp();
    SetHook(*harness->Dispatcher(), &EventDispatcher::Hooks::appEvent, [this](Event& e) { steps.push_back(e.code); });
  }
  void TearDown() override {
    JapanPartnerNumber = 0;
    StartScreensFixture::TearDown();
  }
  // A picture of one colour, 8 x 4 unless told.
  void WriteLogo(const std::string& name, uint8_t red, uint8_t green, uint8_t blue, int w = 8, int h = 4) {
    std::vector<uint8_t> palette(768, 0);
    // Only palette entry 1 gets the colour, and every pixel below uses index 1, so the whole
    // picture is that one colour.
    palette[3] = red, palette[4] = green, palette[5] = blue;
    const std::vector<uint8_t> pcx =
        qvfmt::BuildPcx(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 1), palette);
    std::ofstream out(harness->Folder() + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(pcx.data()), static_cast<std::streamsize>(pcx.size()));
  }
  // The red share of the shown pixel at the top-left corner, 0 to 31.
  static int ShownRed() { return plat::HeadlessFrontBuffer().empty() ? -1 : plat::HeadlessFrontBuffer()[0] >> 11; }

  std::vector<int32_t> steps;
};

TEST_F(LogoTest, ThePartnersFileWinsOverTheCommonOne) {
  JapanPartnerNumber = 7;
  WriteLogo("logo.dat", 0, 255, 0);
  WriteLogo("logo7.dat", 255, 0, 0);
  auto* logo = new LogoPane;
  EXPECT_TRUE(logo->ShowedPicture());
  EXPECT_EQ(ShownRed(), 31);
  BlackHole::DestroyPaneNow(logo);
  harness->Root()->SetCursorSuppressed(false);

  // There is no logo8.dat, so partner 8 falls back to the green logo.dat and the red share is 0.
  JapanPartnerNumber = 8;
  logo = new LogoPane;
  EXPECT_TRUE(logo->ShowedPicture());
  EXPECT_EQ(ShownRed(), 0);
}

TEST_F(LogoTest, TheScreenIsHeldForThreeSecondsThenStepFourFollows) {
  WriteLogo("logo.dat", 255, 0, 0);
  new LogoPane;
  EXPECT_TRUE(harness->Root()->IsDrawingSuspended());
  harness->RunPasses(1, 2990);
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(harness->Root()->IsDrawingSuspended());
  // With the 2990 above, this passes 3000; the extra pass after it lets the posted step arrive
  // before the checks.
  harness->RunPasses(1, 20);
  harness->RunPasses(1);
  EXPECT_FALSE(harness->Root()->IsDrawingSuspended());
  EXPECT_EQ(steps, std::vector<int32_t>{LogoPane::kDoneEvent});
}

TEST_F(LogoTest, APictureLargerThanTheScreenShowsItsCorner) {
  WriteLogo("logo.dat", 255, 0, 0, 700, 520);
  auto* logo = new LogoPane;
  EXPECT_TRUE(logo->ShowedPicture());
  EXPECT_EQ(ShownRed(), 31);
  EXPECT_EQ(plat::HeadlessFrontBuffer().back() >> 11, 31);
}

TEST_F(LogoTest, WithoutAPictureStartUpGoesOnAfterATenthOfASecond) {
  WriteLogo("logo.epf", 1, 2, 3);  // not an EPF: refused
  auto* logo = new LogoPane;
  EXPECT_FALSE(logo->ShowedPicture());
  EXPECT_FALSE(harness->Root()->IsDrawingSuspended());
  harness->RunPasses(1, 110);
  harness->RunPasses(1);
  EXPECT_EQ(steps, std::vector<int32_t>{LogoPane::kDoneEvent});
}

}  // namespace
