// The SDL back end's order of keys and input method text: the events a
// Hangul input method hands SDL, in the order SDL queues them (a key the
// input method lets through comes before the syllable it commits on that
// key), read back through the window as the input manager reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "support/SdlDummyWindow.h"
#include "support/SdlImeSteps.h"

namespace {

struct SdlImeWindow : testing::Test {
  void SetUp() override {
    ASSERT_TRUE(window_.Opened()) << window_.Error();
    plat::StartTextInput(10, 10, 100, 14);
  }
  void TearDown() override { plat::StopTextInput(); }

  SdlDummyWindow window_;

  // What the window hands over, one word an event: "edit X", "text X",
  // "down NN", "up NN" (NN the PC scan code in hex).
  static std::vector<std::string> Read(const std::vector<SdlImeStep>& steps) {
    PushSdlImeSteps(steps);
    std::vector<std::string> got;
    plat::WindowEvent e;
    while (plat::PollWindowEvent(&e)) {
      char scan[8];
      std::snprintf(scan, sizeof scan, "%02X", e.scan);
      switch (e.kind) {
        case plat::WindowEventKind::TextEditing:
          got.push_back("edit " + e.text);
          break;
        case plat::WindowEventKind::TextInput:
          got.push_back("text " + e.text);
          break;
        case plat::WindowEventKind::KeyDown:
          got.push_back(std::string("down ") + scan);
          break;
        case plat::WindowEventKind::KeyUp:
          got.push_back(std::string("up ") + scan);
          break;
        default:
          break;
      }
    }
    return got;
  }
};

struct ImeOrderCase {
  const char* name;
  std::vector<SdlImeStep> sdl;        // as SDL queues them
  std::vector<std::string> expected;  // as the program must read them
};

}  // namespace

TEST_F(SdlImeWindow, TheSyllableCommittedOnAKeyComesBeforeTheKey) {
  const std::vector<ImeOrderCase> cases = {
      {"space ends the syllable",
       {SdlEditing("ㅎ"), SdlEditing("하"), SdlEditing("한"), SdlKeyDown(kSdlSpace), SdlText(" "), SdlEditing(""),
        SdlText("한"), SdlEditing(""), SdlEditing(""), SdlKeyUp(kSdlSpace)},
       {"edit ㅎ", "edit 하", "edit 한", "edit ", "text 한", "edit ", "edit ", "down 39", "text  ", "up 39"}},
      {"Enter ends the syllable",
       {SdlEditing("글"), SdlKeyDown(kSdlReturn), SdlEditing(""), SdlText("글"), SdlEditing(""), SdlKeyUp(kSdlReturn)},
       {"edit 글", "edit ", "text 글", "edit ", "down 1C", "up 1C"}},
      {"Shift and a digit end it",
       {SdlEditing("싼"), SdlKeyDown(kSdlLeftShift), SdlKeyDown(kSdlOne), SdlText("!"), SdlEditing(""), SdlText("싼"),
        SdlEditing(""), SdlKeyUp(kSdlLeftShift), SdlKeyUp(kSdlOne)},
       {"edit 싼", "edit ", "text 싼", "edit ", "down 2A", "down 02", "text !", "up 2A", "up 02"}},
      {"Shift inside a composition that goes on keeps its place",
       {SdlEditing("ㅅ"), SdlKeyDown(kSdlLeftShift), SdlEditing("싸"), SdlKeyUp(kSdlLeftShift)},
       {"edit ㅅ", "down 2A", "edit 싸", "up 2A"}},
      {"a key with nothing composed goes at once",
       {SdlKeyDown(kSdlSpace), SdlText(" "), SdlKeyUp(kSdlSpace), SdlEditing("ㅎ")},
       {"down 39", "text  ", "up 39", "edit ㅎ"}},
      {"a key the input method ends nothing on is not held back for ever",
       {SdlEditing("ㅎ"), SdlKeyDown(kSdlSpace), SdlText(" ")},
       {"edit ㅎ", "down 39", "text  "}},
  };
  for (const ImeOrderCase& c : cases) {
    EXPECT_EQ(Read(c.sdl), c.expected) << c.name;
    // Whatever the case left open, the next one starts with no composition.
    plat::StopTextInput();
    plat::StartTextInput(10, 10, 100, 14);
  }
}
