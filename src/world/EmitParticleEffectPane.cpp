// The particle burst pane.
#include "world/EmitParticleEffectPane.h"

#include "core/EventDispatcher.h"
#include "core/Random.h"
#include "panes/BlackHole.h"

const ClassInfo EmitParticleEffectPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// A value from 0 to n - 1 of the program's random source.
int32_t ParticleRandom(int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(NextRandom()) % static_cast<uint32_t>(n)); }
}  // namespace

EmitParticleEffectPane::EmitParticleEffectPane() : Pane(kCopyMode, 0) {}

EmitParticleEffectPane::~EmitParticleEffectPane() = default;

void EmitParticleEffectPane::InitParticle(Particle& particle, int32_t width, int32_t height) {
  // Every particle starts at the same point, a third of the way across and down the pane's frame.
  particle.x = width / 3;
  particle.y = height / 3;
  // Starting velocities run from -5 to 4 on each axis.
  particle.vx = ParticleRandom(10) - 5;
  particle.vy = ParticleRandom(10) - 5;
  particle.colour = kStartColour;
}

void EmitParticleEffectPane::ResetParticles() {
  Rect frame;
  GetFrame(&frame);
  // The frame must already be set, since the start point is taken from it.
  particles_.assign(kParticleCount, Particle{});
  for (Particle& p : particles_) InitParticle(p, frame.right - frame.left, frame.bottom - frame.top);
}

void EmitParticleEffectPane::Start() {
  ResetParticles();
  ticks_ = 0;
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetPaneTimer(this, kStepTimer, kStepInterval);
}

void EmitParticleEffectPane::StepParticles() {
  for (Particle& p : particles_) {
    // Each step nudges the velocity by -1, 0 or 1 on each axis, so the paths wander.
    p.vx += ParticleRandom(3) - 1;
    p.vy += ParticleRandom(3) - 1;
    p.x += p.vx;
    p.y += p.vy;
    // The colour index climbs from 143 and wraps from 255 to 0.
    p.colour = (p.colour + 1) % 256;
  }
}

void EmitParticleEffectPane::Draw() {
  EraseAll();
  for (const Particle& p : particles_) SetPixelIndex(p.y, p.x, static_cast<uint8_t>(p.colour));
}

bool EmitParticleEffectPane::OnTimer(uint32_t, uintptr_t, uintptr_t) {
  // The sixteenth tick ends the burst, so the particles move fifteen times. The pane then leaves
  // its parent and input and goes to the black hole without re-arming its timer.
  if (++ticks_ >= kLastTick) {
    Detach();
    UnregisterInput();
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
    return true;
  }
  StepParticles();
  // The whole pane is invalidated, since any particle may have moved.
  Invalidate(nullptr);
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetPaneTimer(this, kStepTimer, kStepInterval);
  return true;
}
