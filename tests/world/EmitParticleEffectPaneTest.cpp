// The particle burst: where the particles start, how many steps they take
// and how their colour runs.
#include <gtest/gtest.h>

#include "core/EventDispatcher.h"
#include "core/LObject.h"
#include "panes/BlackHole.h"
#include "support/PaneHarness.h"
#include "support/ScriptedRandom.h"
#include "world/EmitParticleEffectPane.h"

namespace {

// Draws for n particles: the velocity pair of each.
void PushParticleDraws(ScriptedRandom& random, int particles, int32_t first, int32_t second) {
  // Each particle takes two draws in turn, the first for its x velocity and the second for its y
  // velocity, so the script has to hold them in that order.
  for (int i = 0; i < particles; ++i) {
    random.Push(first);
    random.Push(second);
  }
}

// The harness frame is Rect{top, left, bottom, right} = {0, 0, 60, 90}, which makes it 90 wide and
// 60 tall. The start point (30, 20) is a third of each side.
TEST(EmitParticleEffectPane, StartsAtAThirdTakesFifteenStepsAndGoes) {
  PaneHarness harness;
  ScriptedRandom random;
  // Start: x velocity 7 % 10 - 5 = 2, y velocity 1 % 10 - 5 = -4.
  PushParticleDraws(random, EmitParticleEffectPane::kParticleCount, 7, 1);
  auto* pane = new EmitParticleEffectPane;
  // ref stays set while the pane exists and comes back null once the bin has deleted it.
  LiveRef<LObject> ref(static_cast<InputHandler*>(pane));
  harness.Add(pane, Rect{0, 0, 60, 90});
  pane->Start();
  ASSERT_EQ(pane->GetParticles().size(), 100u);
  for (const auto& p : pane->GetParticles()) {
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(p.vx, 2);
    EXPECT_EQ(p.vy, -4);
    EXPECT_EQ(p.colour, 143);
  }
  // Each step: x velocity + (5 % 3 - 1) = +1, y velocity + (3 % 3 - 1) = -1.
  for (int step = 0; step < 15; ++step) PushParticleDraws(random, EmitParticleEffectPane::kParticleCount, 5, 3);
  // Each pass is one tick of kStepInterval. Each tick here steps every particle once and takes two
  // draws per particle.
  harness.RunPasses(15, EmitParticleEffectPane::kStepInterval);
  ASSERT_TRUE(ref.Get());
  EXPECT_EQ(pane->GetTickCount(), 15);
  EXPECT_EQ(random.Remaining(), 0u);
  const auto& p = pane->GetParticles()[0];
  EXPECT_EQ(p.vx, 2 + 15);
  // The velocity goes up before the particle moves, so step k adds 2 + k. Over 15 steps that is 30
  // + 30 + (1 + ... + 15) = 30 + 30 + 120 = 180.
  EXPECT_EQ(p.x, 30 + 15 * 2 + 15 * 16 / 2);
  EXPECT_EQ(p.y, 20 - 15 * 4 - 15 * 16 / 2);
  EXPECT_EQ(p.colour, 143 + 15);
  harness.RunPasses(1, EmitParticleEffectPane::kStepInterval);
  // The total is 16 batches of 200 draws: the start plus 15 steps. The sixteenth tick draws
  // nothing.
  EXPECT_EQ(random.draws, 100 * 2 * 16) << "the last tick takes no step";
  harness.Bin()->Purge();
  EXPECT_FALSE(ref.Get()) << "thrown away on the sixteenth tick";
}

// InitParticle(particle, 9, 3) puts the particle at a third of each size, (3, 1). Draws of 0 give
// a velocity of 0 % 10 - 5 = -5.
TEST(EmitParticleEffectPane, TheColourWrapsToZero) {
  PaneHarness harness;
  ScriptedRandom random;
  EmitParticleEffectPane::Particle particle;
  random.Push(0);
  random.Push(0);
  EmitParticleEffectPane::InitParticle(particle, 9, 3);
  EXPECT_EQ(particle.x, 3);
  EXPECT_EQ(particle.y, 1);
  EXPECT_EQ(particle.vx, -5);
  auto* pane = new EmitParticleEffectPane;
  PushParticleDraws(random, EmitParticleEffectPane::kParticleCount, 0, 0);
  pane->ResetParticles();
  // The colour starts at 143, so 113 steps carry it to 256, which wraps to 0.
  const int steps = 256 - 143;
  for (int i = 0; i < steps; ++i) {
    PushParticleDraws(random, EmitParticleEffectPane::kParticleCount, 1, 1);
    pane->StepParticles();
    // After 112 steps the colour is 143 + 112 = 255, one step before the wrap.
    if (i == steps - 2) {
      EXPECT_EQ(pane->GetParticles()[0].colour, 255);
    }
  }
  EXPECT_EQ(pane->GetParticles()[0].colour, 0);
  // This pane was never added to the harness, so the test throws it into the bin itself.
  harness.Bin()->ThrowPane(pane);
  harness.Bin()->Purge();
}

}  // namespace
