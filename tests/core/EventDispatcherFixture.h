/*
 * Gives the dispatcher tests a shared call log, TestPane (an InputHandler whose every answer is a
 * plain field set by the test) and a fixture that rebuilds the dispatcher on the fake clock before
 * each test, so a test can read which panes saw an event, in what order and at which coordinates.
 */
#pragma once
// Common to the dispatcher tests: a dispatcher on the fake clock and a
// small input handler that logs what reaches it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "platform/Clock.h"

// A function-local static, so every pane in every test writes to one log; SetUp empties it at the
// start of each test.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

struct TestPane : InputHandler {
  explicit TestPane(std::string name) : name(std::move(name)) {}

  // All four input entry points come here and record v and h as this pane received them, which
  // lets tests check translated coordinates.
  bool Take(const char* what, Event& e) {
    lastV = e.v;
    lastH = e.h;
    Log().push_back(name + ":" + what);
    // The handler may delete this pane: nothing of it is touched afterwards.
    bool result = takes;
    // onEvent is copied first, so the function object stays alive even if the call deletes this
    // pane and its member with it.
    if (auto fn = onEvent) fn(e);
    return result;
  }
  bool OnMouseEvent(Event& e) override { return Take("mouse", e); }
  bool OnKeyEvent(Event& e) override { return Take("key", e); }
  bool OnImeEvent(Event& e) override { return Take("ime", e); }
  bool HandlePacket(Event& e) override { return Take("link", e); }
  bool IsVisible() const override { return visible; }
  bool WantsImeInput() const override { return wantsIme; }
  int32_t GetInputLevel() const override { return level; }
  Point GetPositionInParent() const override { return pos; }
  Point GetScreenOrigin() const override { return origin; }

  std::string name;
  bool takes = false;
  bool visible = true;
  bool wantsIme = false;
  int32_t level = 0;
  Point pos;
  Point origin;
  int32_t lastV = 0;
  int32_t lastH = 0;
  std::function<void(Event&)> onEvent;
};

class DispatcherTest : public ::testing::Test {
 protected:
  // The old dispatcher is destroyed before the new one is built, and the clock is set first, so
  // the new dispatcher starts on that time.
  void StartAt(uint32_t clock) {
    plat::UseFakeClock(clock);
    dispatcher.reset();
    dispatcher = std::make_unique<EventDispatcher>();
  }
  void SetUp() override {
    Log().clear();
    StartAt(1000);
  }
  void TearDown() override {
    dispatcher.reset();
    plat::UseFakeClock(0);
  }

  static Event Mouse(int8_t kind, int32_t v, int32_t h) {
    Event e;
    e.kind = kind;
    e.v = v;
    e.h = h;
    return e;
  }
  static Event Key(uint8_t code) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = code;
    return e;
  }
  static Event OfKind(int8_t kind) {
    Event e;
    e.kind = kind;
    return e;
  }

  std::unique_ptr<EventDispatcher> dispatcher;
};
