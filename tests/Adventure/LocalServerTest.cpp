// The local server's run: initialisation, the start request, world and
// script ticks, fades and the events held during them, input blocking,
// names, the player's settings and the restart.
#include <gtest/gtest.h>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "support/LocalServerHarness.h"

TEST(LocalServerScratch, StartScene) {
  LocalServerHarness h;
  h.Server().SetStartLabel("START");
  h.Send("05");
  h.Pump();
  for (auto& s : h.TakeHexes()) std::printf("%s\n", s.c_str());
  std::printf("run %d fade %d\n", h.Server().GetRunState(), h.Server().GetFadeState());
  h.Pump(1000);
  for (auto& s : h.TakeHexes()) std::printf("%s\n", s.c_str());
}
