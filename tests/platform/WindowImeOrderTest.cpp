// The SDL back end's order of keys and input method text: the events a
// Hangul input method hands SDL, in the order SDL queues them (a key the
// input method lets through comes before the syllable it commits on that
// key), read back through the window as the input manager reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Headless.h"
#include "platform/Window.h"

namespace {

// SDL scancodes (USB usages) of the keys typed.
constexpr int kSdlOne = 30, kSdlReturn = 40, kSdlSpace = 44, kSdlLeftShift = 225;

struct ImeStep {
  plat::SdlInput kind;
  int scancode;
  const char* text;  // CP949, as the program's literals are
};

ImeStep Edit(const char* text) { return {plat::SdlInput::Editing, 0, text}; }
ImeStep Commit(const char* text) { return {plat::SdlInput::Text, 0, text}; }
ImeStep Down(int scancode) { return {plat::SdlInput::KeyDown, scancode, ""}; }
ImeStep Up(int scancode) { return {plat::SdlInput::KeyUp, scancode, ""}; }

struct SdlImeWindow : testing::Test {
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::ForceWindowed(true);
    plat::SelectBackend(plat::Backend::Sdl);
    std::string error;
    ASSERT_TRUE(plat::OpenMainWindow({}, &error)) << error;
    plat::StartTextInput(10, 10, 100, 14);
  }
  void TearDown() override {
    plat::StopTextInput();
    plat::CloseMainWindow();
    plat::ForceWindowed(false);
    plat::SelectBackend(plat::Backend::Headless);
  }

  // What the window hands over, one word an event: "edit X", "text X",
  // "down NN", "up NN" (NN the PC scan code in hex).
  static std::vector<std::string> Read(const std::vector<ImeStep>& steps) {
    for (const ImeStep& s : steps) EXPECT_TRUE(plat::PushSdlInput(s.kind, s.scancode, plat::ToUtf8(s.text)));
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
  std::vector<ImeStep> sdl;           // as SDL queues them
  std::vector<std::string> expected;  // as the program must read them
};

}  // namespace

TEST_F(SdlImeWindow, TheSyllableCommittedOnAKeyComesBeforeTheKey) {
  const std::vector<ImeOrderCase> cases = {
      {"space ends the syllable",
       {Edit("ㅎ"), Edit("하"), Edit("한"), Down(kSdlSpace), Commit(" "), Edit(""), Commit("한"), Edit(""), Edit(""),
        Up(kSdlSpace)},
       {"edit ㅎ", "edit 하", "edit 한", "edit ", "text 한", "edit ", "edit ", "down 39", "text  ", "up 39"}},
      {"Enter ends the syllable",
       {Edit("글"), Down(kSdlReturn), Edit(""), Commit("글"), Edit(""), Up(kSdlReturn)},
       {"edit 글", "edit ", "text 글", "edit ", "down 1C", "up 1C"}},
      {"Shift and a digit end it",
       {Edit("싼"), Down(kSdlLeftShift), Down(kSdlOne), Commit("!"), Edit(""), Commit("싼"), Edit(""),
        Up(kSdlLeftShift), Up(kSdlOne)},
       {"edit 싼", "edit ", "text 싼", "edit ", "down 2A", "down 02", "text !", "up 2A", "up 02"}},
      {"Shift inside a composition that goes on keeps its place",
       {Edit("ㅅ"), Down(kSdlLeftShift), Edit("싸"), Up(kSdlLeftShift)},
       {"edit ㅅ", "down 2A", "edit 싸", "up 2A"}},
      {"a key with nothing composed goes at once",
       {Down(kSdlSpace), Commit(" "), Up(kSdlSpace), Edit("ㅎ")},
       {"down 39", "text  ", "up 39", "edit ㅎ"}},
      {"a key the input method ends nothing on is not held back for ever",
       {Edit("ㅎ"), Down(kSdlSpace), Commit(" ")},
       {"edit ㅎ", "down 39", "text  "}},
  };
  for (const ImeOrderCase& c : cases) {
    EXPECT_EQ(Read(c.sdl), c.expected) << c.name;
    // Whatever the case left open, the next one starts with no composition.
    plat::StopTextInput();
    plat::StartTextInput(10, 10, 100, 14);
  }
}
