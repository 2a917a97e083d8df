// The clipboard layer on the headless back end: code-page conversion both
// ways, private blocks offered only beside the text they were written with,
// strict UTF-8, format registration and its failure switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/Headless.h"

namespace {

// Opens each test with an empty clipboard, and its destructor puts back every switch the tests
// change: the clipboard contents, registration failure, pending write failures and the Korean code
// page. Because it is a local, this reset runs even when an ASSERT ends a test early.
struct ClipboardLayerStage {
  ClipboardLayerStage() { plat::HeadlessClearClipboard(); }
  ~ClipboardLayerStage() {
    plat::HeadlessClearClipboard();
    plat::HeadlessFailClipboardRegistration(false);
    plat::HeadlessFailClipboardWrites(0);
    plat::SetActiveCodePage(plat::kCodePageKorean);
  }
};

TEST(ClipboardLayer, CodePageConversionBothWays) {
  ClipboardLayerStage stage;
  struct Case {
    int codePage;
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {plat::kCodePageKorean, "\xB0\xA1" "a\xC7\xD1", "\xEA\xB0\x80" "a\xED\x95\x9C"},  // 가a한
      {plat::kCodePageJapanese, "\x82\xA0" "b", "\xE3\x81\x82" "b"},                      // あb
  };
  // For each code page, the bytes written must reach the clipboard as UTF-8, and that UTF-8,
  // placed there as if by another program, must read back as the same bytes. Both directions
  // depend on the page set just before.
  for (const Case& c : cases) {
    plat::SetActiveCodePage(c.codePage);
    ASSERT_TRUE(plat::WriteClipboard(c.bytes, 0, nullptr));
    ASSERT_NE(plat::HeadlessClipboardText(), nullptr);
    EXPECT_EQ(*plat::HeadlessClipboardText(), c.utf8);
    plat::HeadlessSetClipboardText(c.utf8);
    std::string back;
    ASSERT_TRUE(plat::ReadClipboardText(&back));
    EXPECT_EQ(back, c.bytes);
  }
}

TEST(ClipboardLayer, PrivateBlockOnlyBesideItsOwnText) {
  ClipboardLayerStage stage;
  const uint32_t format = plat::RegisterClipboardFormat("Velko.Text");
  ASSERT_NE(format, 0u);
  EXPECT_EQ(plat::RegisterClipboardFormat("Velko.Text"), format);
  EXPECT_NE(plat::RegisterClipboardFormat("Other"), format);
  const std::vector<uint8_t> block{1, 2, 3};
  ASSERT_TRUE(plat::WriteClipboard("abc", format, &block));
  std::vector<uint8_t> read;
  EXPECT_TRUE(plat::ClipboardHasFormat(format));
  ASSERT_TRUE(plat::ReadClipboardFormat(format, &read));
  EXPECT_EQ(read, block);
  // Plain text written after it drops the block.
  ASSERT_TRUE(plat::WriteClipboard("xyz", 0, nullptr));
  EXPECT_FALSE(plat::ClipboardHasFormat(format));
  // So does another program's text, even when it is the same text.
  ASSERT_TRUE(plat::WriteClipboard("abc", format, &block));
  // The text is replaced from outside with identical contents, yet the block is gone. The block is
  // tied to the write that stored it, not to what the text says.
  plat::HeadlessSetClipboardText("abc");
  EXPECT_FALSE(plat::ReadClipboardFormat(format, &read));
  EXPECT_TRUE(plat::ClipboardHasText());
}

TEST(ClipboardLayer, FailuresLeaveTheClipboardAsItWas) {
  ClipboardLayerStage stage;
  plat::HeadlessFailClipboardRegistration(true);
  EXPECT_EQ(plat::RegisterClipboardFormat("Velko.Text.Failing"), 0u);
  plat::HeadlessFailClipboardRegistration(false);
  ASSERT_TRUE(plat::WriteClipboard("keep", 0, nullptr));
  // Exactly one write fails. It keeps the earlier text, and the write after it succeeds again.
  plat::HeadlessFailClipboardWrites(1);
  EXPECT_FALSE(plat::WriteClipboard("lost", 0, nullptr));
  EXPECT_EQ(*plat::HeadlessClipboardText(), "keep");
  EXPECT_TRUE(plat::WriteClipboard("next", 0, nullptr));
}

TEST(ClipboardLayer, InvalidUtf8IsNotPasted) {
  ClipboardLayerStage stage;
  const char* bad[] = {"\xFF", "a\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"};
  for (const char* b : bad) {
    EXPECT_FALSE(plat::IsValidUtf8(b)) << b;
    plat::HeadlessSetClipboardText(b);
    // Preset so that a failed read is seen to leave the output unwritten.
    std::string out = "untouched";
    EXPECT_FALSE(plat::ReadClipboardText(&out));
    EXPECT_EQ(out, "untouched");
  }
  const char* good[] = {"", "plain", "\xC3\xA9", "\xEA\xB0\x80", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF"};
  for (const char* g : good) EXPECT_TRUE(plat::IsValidUtf8(g)) << g;
  plat::HeadlessClearClipboard();
  std::string out;
  EXPECT_FALSE(plat::ClipboardHasText());
  EXPECT_FALSE(plat::ReadClipboardText(&out));
}

}  // namespace
