#pragma once
// A burst of single-pixel particles: a hundred points start at a third of
// the pane's width and height, drift with jittering velocities and change
// colour every 100 ms step; after sixteen ticks the pane throws itself away.
// Its owner gives it its frame, attaches it and starts it.
#include <cstdint>
#include <vector>

#include "panes/Pane.h"

class EmitParticleEffectPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  struct Particle {
    int32_t y = 0;
    int32_t x = 0;
    int32_t vy = 0;
    int32_t vx = 0;
    int32_t colour = 0;  // index into the default palette
  };

  static constexpr int32_t kParticleCount = 100;
  static constexpr int32_t kCopyMode = 3;
  static constexpr uint32_t kStepTimer = 0;
  static constexpr uint32_t kStepInterval = 100;
  static constexpr int32_t kLastTick = 16;
  static constexpr int32_t kStartColour = 143;

  EmitParticleEffectPane();
  ~EmitParticleEffectPane() override;

  void Start();
  void ResetParticles();
  void StepParticles();
  static void InitParticle(Particle& particle, int32_t width, int32_t height);

  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  const std::vector<Particle>& GetParticles() const { return particles_; }
  int32_t GetTickCount() const { return ticks_; }

 private:
  std::vector<Particle> particles_;
  int32_t ticks_ = 0;
};
