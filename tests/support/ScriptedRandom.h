#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>

#include "core/Random.h"

// Installs itself as the program's random source for its lifetime and
// answers from a script of values; a draw beyond the script fails the test
// (and gives 0).
class ScriptedRandom : public RandomSource {
 public:
  ScriptedRandom(std::initializer_list<int32_t> values = {});
  ~ScriptedRandom() override;
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  int32_t Next() override;
  void Push(int32_t value) { values_.push_back(value); }
  size_t Remaining() const { return values_.size(); }
  int32_t draws = 0;

 private:
  std::deque<int32_t> values_;
  RandomSource* previous_;
};
