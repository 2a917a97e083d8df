// The web board's browser control: which pages it lets the browser open
// (the board's own site only, http and https only, the close script and
// the error page turned into the owner's timers), its connecting text
// when no browser shows, and the copy of a shown browser's picture.
#include "panels/BrowserControlPane.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "core/TimerHandler.h"
#include "display/FontImageLib.h"
#include "display/PixelTables.h"
#include "panels/PanelRowsStage.h"
#include "panels/WebAddress.h"
#include "panes/BlackHole.h"
#include "support/FakeBrowserBackend.h"
#include "support/formats/FontFileWriter.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"

namespace {

// The owner of the browser's timers, recording what fires.
class BrowserTimerLog : public TimerHandler {
 public:
  // Each firing is appended in order and answered with true; the tests compare the whole list
  // after each step, so one timer too many or too few fails.
  bool OnTimer(uint32_t id, uintptr_t, uintptr_t) override {
    fired.push_back(id);
    return true;
  }
  std::vector<uint32_t> fired;
};

// Rectangles here give the top row, left column, bottom row and right column, so the control is
// 320 rows by 520 columns, the size the pen and pixel loops below assume.
const Rect kBrowserControlRect{0, 0, 320, 520};

}  // namespace

TEST(BrowserControlNavigation, KeepsTheBrowserOnTheBoardsOwnPages) {
  // Each case sets a base, hands one address to the fake's before-navigate event, and checks
  // whether it is cancelled and which timer, if any, fires on the pass that follows.
  struct Case {
    const char* base;
    const char* address;
    bool cancelled;
    uint32_t timer;  // 0: none
  } cases[] = {
      {"http://b.x", "http://b.x/list?id=1", false, 0},
      {"http://b.x", "http://other.y/", true, 0},
      {"http://b.x", "http://b.x.evil/", true, 0},
      {"http://b.x", "http://b.x@evil/", true, 0},
      {"http://b.x", "http://b.x:8080/", true, 0},
      {"http://b.x", "HTTP://B.X:80/Read", false, 0},
      {"http://b.x", "https://b.x/", true, 0},
      {"http://b.x", "file:///etc/passwd", true, 0},
      {"http://b.x", "ftp://b.x/", true, 0},
      {"http://b.x/board", "http://b.x/board/read?7", false, 0},
      {"http://b.x/board/", "http://b.x/board", false, 0},
      {"http://b.x/board", "http://b.x/boardx", true, 0},
      {"http://b.x/board", "http://b.x/board/../admin", true, 0},
      {"http://b.x/board", "http://b.x/board/%2E%2e/admin", true, 0},
      {"http://b.x/board", "http://b.x/board\\..\\admin", true, 0},
      {"http://b.x/board", "http://b.x/board/ x", true, 0},
      {"https://b.x:8443/", "https://b.x:8443/a", false, 0},
      {"", "http://other.y/", false, 0},
      {"", "https://b.x/", false, 0},
      {"", "file:///etc/passwd", true, 0},
      {"", "ftp://b.x/", true, 0},
      {"", "http://", true, 0},
      {"", "http://b.x:99999/", true, 0},
      {"http://b.x", "javascript:close();", true, BrowserControlPane::kCloseTimer},
      {"", "javascript:close();", true, BrowserControlPane::kCloseTimer},
      {"http://b.x", "res://ieframe.dll/dnserror.htm", true, BrowserControlPane::kNavigationFailedTimer},
  };
  ScopedFakeBrowser fake;
  PanelRowsStage s;
  BrowserTimerLog owner;
  auto* control = new BrowserControlPane(kBrowserControlRect, nullptr, &owner);
  ASSERT_TRUE(control->HasBrowser());
  // With a base, an address passes only with the same scheme, host and port (scheme and host
  // compared without case, 80 matching no port), and a path at or under the base path on a segment
  // boundary, with no dot segment, escaped or backslashed, and no blank; with an empty base, any
  // http or https address with a host and a port below 65536 passes.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " " + c.address);
    // The base is set anew for each case, so no case depends on the one before it.
    control->SetBaseUrl(c.base);
    owner.fired.clear();
    // True means cancelled; the close script and the error page are cancelled like a refused
    // address, and their effect comes only through the owner's timer.
    EXPECT_EQ(fake.state.events->OnBeforeNavigate(c.address), c.cancelled);
    // The timer for the close script or the error page fires on this pass, not inside the event,
    // so the fired list is read only after it.
    s.Run(1);
    EXPECT_EQ(owner.fired, c.timer ? std::vector<uint32_t>{c.timer} : std::vector<uint32_t>{});
  }
  // New windows and downloads are refused.
  EXPECT_TRUE(fake.state.events->OnNewWindow());
  EXPECT_TRUE(fake.state.events->OnFileDownload());
  // Destroying the control shuts the fake browser down, which is the last call the fake records.
  BlackHole::DestroyPaneNow(control);
  EXPECT_EQ(fake.state.calls.back(), "shutdown");
}

TEST(BrowserControlNavigation, TheBaseKeepsAtMost255Bytes) {
  PanelRowsStage s;
  BrowserTimerLog owner;
  auto* control = new BrowserControlPane(kBrowserControlRect, nullptr, &owner);
  const std::string longBase = "http://b.x/" + std::string(300, 'a');
  control->SetBaseUrl(longBase.c_str());
  // The 11-byte prefix and 300 letters make 311 bytes; the base keeps the first 255, and a null
  // base clears it to empty.
  EXPECT_EQ(control->BaseUrl(), longBase.substr(0, 255));
  control->SetBaseUrl(nullptr);
  EXPECT_EQ(control->BaseUrl(), "");
  BlackHole::DestroyPaneNow(control);
}

// A font in which every glyph of the connecting text fills its cell (12 by
// 12 for a syllable, 6 by 12 for the full stop) and the blank has no ink.
std::vector<uint8_t> ConnectingTextFont() {
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  // The connecting text is walked as bytes: a byte at or above 0x80 begins a two-byte syllable,
  // and any other byte is a single-width glyph.
  const auto* text = reinterpret_cast<const uint8_t*>(BrowserControlPane::kConnectingText);
  for (size_t i = 0; text[i];) {
    if (text[i] >= 0x80) {
      // A syllable is keyed by its lead byte in the high half and the next byte in the low half,
      // gets width 12, and i steps over both bytes.
      glyphs[static_cast<uint16_t>(text[i] << 8 | text[i + 1])] = {12, std::vector<uint16_t>(12, 0xFFF0)};
      i += 2;
    } else {
      glyphs[text[i]] = {6, std::vector<uint16_t>(12, text[i] == ' ' ? 0 : 0xFC00)};
      ++i;
    }
  }
  std::vector<uint8_t> lft;
  // The glyphs are written into a font file 12 pixels high, and a failed build fails the test.
  EXPECT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
  return lft;
}

TEST(BrowserControlDrawing, WithoutABrowserTheConnectingTextIsDrawnInTheMiddle) {
  PanelRowsStage s;
  // The made font is served from the national archive only while this scope lasts.
  qvtest::ScopedArchive national(GetNationalArchive(), {{"daz.lft", ConnectingTextFont()}});
  FontImageLib font;
  BrowserTimerLog owner;
  auto* control = new BrowserControlPane(kBrowserControlRect, "http://b.x/", &owner);
  // No fake browser is installed in this test, so the control has no browser and draws the text
  // itself.
  EXPECT_FALSE(control->HasBrowser()) << "the host's backend makes none";
  s.Harness().Add(control, Rect{60, 60, 380, 580});
  s.Harness().RunFrame();
  // 27 bytes of six pixels: x (520 - 162) / 2, y (320 - 12) / 2; the
  // glyphs stand on the pen's line.
  EXPECT_EQ(control->TextPen(), (Point{154, 179}));
  const uint16_t ink = PaletteIndexToPixel(BrowserControlPane::kTextColour);
  // Worked: 162 columns less the two 6-wide blanks leaves 150 inked columns, and 12 rows of them
  // give 1800 pixels inside the box.
  int inside = 0, outside = 0;
  for (int32_t v = 0; v < 320; ++v)
    for (int32_t h = 0; h < 520; ++h) {
      if (PaneHarness::PanePixel(control, v, h) != ink) continue;
      // The box is the 12 rows above the pen's row 154 and the 162 columns from 179; any ink pixel
      // outside it counts against the drawing.
      if (v >= 154 - 12 && v < 154 && h >= 179 && h < 179 + 162)
        ++inside;
      else
        ++outside;
    }
  // Every column of the text but the two blanks'.
  EXPECT_EQ(inside, 12 * (162 - 2 * 6));
  EXPECT_EQ(outside, 0);
  BlackHole::DestroyPaneNow(control);
}

TEST(BrowserControlDrawing, AShownBrowserHidesTheTextAndIsCopiedIntoScreenshots) {
  ScopedFakeBrowser fake;
  PanelRowsStage s;
  // Every pixel of the fake's picture is 0x1234, so a copied pixel shows that value and an
  // uncopied one stays 0.
  fake.state.picture = 0x1234;
  BrowserTimerLog owner;
  auto* control = new BrowserControlPane(kBrowserControlRect, nullptr, &owner);
  Canvas surface;
  surface.SetCreationMode(Canvas::kCreateMemory);
  ASSERT_EQ(surface.Create(640, 480), 0);
  int32_t pitch = 0;
  auto* pixels = surface.Lock(&pitch);
  // The pitch is in bytes, so halving it gives the row length in 16-bit pixels.
  auto at = [&](int32_t v, int32_t h) { return pixels[v * (pitch / 2) + h]; };
  surface.Unlock();
  // Hidden until its first page has loaded: nothing is copied.
  control->BlitToSurface(&surface);
  // A null surface is passed as well; the test only requires that nothing is copied before the
  // first page.
  control->BlitToSurface(nullptr);
  EXPECT_EQ(at(60, 60), 0);
  // A navigation and a document completing under the same id, 1, are what make the browser
  // visible.
  fake.state.events->OnNavigateComplete(1);
  fake.state.events->OnDocumentComplete(1);
  EXPECT_TRUE(control->IsBrowserWindowVisible());
  control->BlitToSurface(&surface);
  EXPECT_EQ(at(60, 60), 0x1234);
  // The copy covers rows 60 to 379 and columns 60 to 579, the 320 by 520 control placed at
  // (60,60); the checks that follow test the first pixel just above, just below and just right of
  // it.
  EXPECT_EQ(at(379, 579), 0x1234);
  EXPECT_EQ(at(59, 60), 0);
  EXPECT_EQ(at(380, 579), 0);
  EXPECT_EQ(at(60, 580), 0);

  // Placed at the same spot, a frame with a visible browser draws no pixel in the text colour.
  s.Harness().Add(control, Rect{60, 60, 380, 580});
  s.Harness().RunFrame();
  const uint16_t ink = PaletteIndexToPixel(BrowserControlPane::kTextColour);
  int drawn = 0;
  for (int32_t v = 0; v < 320; ++v)
    for (int32_t h = 0; h < 520; ++h) drawn += PaneHarness::PanePixel(control, v, h) == ink;
  EXPECT_EQ(drawn, 0);
  BlackHole::DestroyPaneNow(control);
}
