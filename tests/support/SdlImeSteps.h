#pragma once
// What SDL queues as the system's Hangul input method answers the keys: a
// composition, a commit, a key (SDL scancode) the input method let through,
// written in the order SDL queues them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/CodePage.h"
#include "platform/Headless.h"

// SDL scancodes (USB usages) of the keys typed.
constexpr int kSdlOne = 30, kSdlReturn = 40, kSdlSpace = 44, kSdlLeftShift = 225;

struct SdlImeStep {
  plat::SdlInput kind;
  int scancode;
  const char* text;  // CP949, as the program's literals are
};

inline SdlImeStep SdlEditing(const char* text) { return {plat::SdlInput::Editing, 0, text}; }
inline SdlImeStep SdlText(const char* text) { return {plat::SdlInput::Text, 0, text}; }
inline SdlImeStep SdlKeyDown(int scancode) { return {plat::SdlInput::KeyDown, scancode, ""}; }
inline SdlImeStep SdlKeyUp(int scancode) { return {plat::SdlInput::KeyUp, scancode, ""}; }

// Puts the steps in SDL's queue (the SDL back end's window must be open).
inline void PushSdlImeSteps(const std::vector<SdlImeStep>& steps) {
  for (const SdlImeStep& step : steps)
    EXPECT_TRUE(plat::PushSdlInput(step.kind, step.scancode, plat::ToUtf8(step.text)));
}
