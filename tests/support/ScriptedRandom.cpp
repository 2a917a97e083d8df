/*
 * Answers draws from the front of the scripted values while installed as the program's random
 * source, and puts the previous source back on destruction.
 */
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

ScriptedRandom::ScriptedRandom(std::initializer_list<int32_t> values)
    : values_(values), previous_(SetRandomSource(this)) {}

ScriptedRandom::~ScriptedRandom() { SetRandomSource(previous_); }

int32_t ScriptedRandom::Next() {
  ++draws;
  if (values_.empty()) {
    ADD_FAILURE() << "random draw " << draws << " is beyond the script";
    return 0;
  }
  int32_t v = values_.front();
  values_.pop_front();
  return v;
}
