#pragma once
// A living figure for the map object tests: a human or monster pane of a
// chosen frame that counts its draws. Gauges and labels ride on it; the
// figure issues' real panes take its place later.
#include <cstdint>
#include <functional>

#include "world/ObjectPane.h"

class TestFigure : public ObjectPane {
 public:
  TestFigure(uint32_t id, uint32_t x, uint32_t y, uint8_t kind = kObjectMonster) : ObjectPane(kind, id, x, y) {}
  ~TestFigure() override {
    if (onDestroy) onDestroy();
  }

  bool IsLiving() const override { return living; }
  bool HasCreatureShape() const override { return creatureShape; }
  void GetDrawOffset(int32_t* x, int32_t* y) override {
    *x = drawWidth;
    *y = drawHeight;
  }
  void Draw() override { ++draws; }

  bool living = true;
  bool creatureShape = false;
  int32_t drawWidth = 40;
  int32_t drawHeight = 60;
  int draws = 0;
  std::function<void()> onDestroy;
};
