#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/Error.h"
#include "platform/Process.h"

namespace {
std::string Formatted(const Error& e) { return e.Text(); }
}  // namespace

// Without context names the text still opens with the two colons, then the
// message and its line break: a general error's first line holds only "::".
TEST(Error, FormatsWithoutContext) {
  GeneralError g("main data file not found");
  EXPECT_EQ(Formatted(g), "::\nmain data file not found");

  Win32Error w("alloc ptr ", ENOMEM);
  EXPECT_EQ(Formatted(w), "::alloc ptr \nWin32Error: " + plat::SystemErrorText(ENOMEM));

  DDError d("blt", 0x8876017C);
  EXPECT_EQ(Formatted(d), "::blt\nDirectDrawError: 0x8876017c");
  DSError s("play", 0x88780078);
  EXPECT_EQ(Formatted(s), "::play\nDirectSoundError: 0x88780078");

  char out[64];
  std::memset(out, 'z', sizeof out);
  g.Format(out, sizeof out);
  EXPECT_STREQ(out, "::\n") << "Format alone: the context, the colons, the message and the break";
}

TEST(Error, CarriesTheContextNames) {
  EXPECT_EQ(ErrorContextDepth(), 0);
  PopErrorContext();  // at depth 0 nothing happens
  EXPECT_EQ(ErrorContextDepth(), 0);
  {
    ErrorContextScope scope(" Video System Initialization ");
    GeneralError e("unsupported mode : only 16bpp is supported");
    EXPECT_EQ(Formatted(e), "< Video System Initialization >\n::\nunsupported mode : only 16bpp is supported");
    {
      ErrorContextScope inner("load");
      EXPECT_EQ(Formatted(GeneralError("x")), "< Video System Initialization >\n<load>\n::\nx");
    }
  }
  EXPECT_EQ(ErrorContextDepth(), 0);
  EXPECT_EQ(Formatted(GeneralError("x")), "::\nx");
}

TEST(Error, ContextStackOverflowStaysBounded) {
  static char names[300][16];
  for (int i = 0; i < 300; ++i) std::snprintf(names[i], sizeof names[i], "n%03d", i);
  for (int i = 0; i < 257; ++i) PushErrorContext(names[i]);
  EXPECT_EQ(ErrorContextDepth(), 256);
  {
    GeneralError e("x");
    std::string ctx = e.Context();
    EXPECT_EQ(ctx.rfind("<n000>\n", 0), 0u);
    EXPECT_NE(ctx.find("<n255>\n"), std::string::npos);
    EXPECT_EQ(ctx.find("<n256>"), std::string::npos);  // the 257th is not kept
  }
  for (int i = 0; i < 257; ++i) PopErrorContext();
  EXPECT_EQ(ErrorContextDepth(), 0);

  // Names longer than the context text holds, and a message longer than its
  // field: everything is cut at its buffer.
  static std::string longName(300, 'c');
  for (int i = 0; i < 256; ++i) PushErrorContext(longName.c_str());
  std::string longText(1000, 't');
  GeneralError e(longText.c_str());
  EXPECT_LT(std::strlen(e.Context()), Error::kContextSize);
  EXPECT_EQ(std::strlen(e.GetText()), Error::kMessageSize - 1);
  std::string text = e.Text();
  EXPECT_EQ(text.size(), 1023u);  // the handler's 1024-byte text
  char small[16];
  e.FormatCode(small, sizeof small);
  EXPECT_EQ(std::strlen(small), 15u);
  for (int i = 0; i < 256; ++i) PopErrorContext();
  EXPECT_EQ(ErrorContextDepth(), 0);
}
