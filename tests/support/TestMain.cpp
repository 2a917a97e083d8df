// Entry point of every test program: the headless back end and a fake clock.
#include <gtest/gtest.h>

#include "platform/Backend.h"
#include "platform/Clock.h"

int main(int argc, char** argv) {
  plat::SelectBackend(plat::Backend::Headless);
  plat::UseFakeClock(0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
