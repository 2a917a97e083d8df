#pragma once
// What the console's commands reach of the game: the map view's objects and
// its console entries, a human's appearance, a figure's motions and steps,
// and the sound effects. The built-in object works the live map view and
// the sound manager; tests install one that records and passes on.
#include <cstdint>

class HumanPane;
class LivingObjectPane;
class ObjectPane;

class CommandWorld {
 public:
  CommandWorld() = default;
  virtual ~CommandWorld();
  CommandWorld(const CommandWorld&) = delete;
  CommandWorld& operator=(const CommandWorld&) = delete;

  // The installed object, or the built-in one while none is installed.
  static CommandWorld& Current();
  static void Install(CommandWorld* world);
  // Uninstalling an object that is not the installed one changes nothing.
  static void Uninstall(CommandWorld* world);

  // Each null (or nothing done) without a map view.
  virtual ObjectPane* Player();
  virtual ObjectPane* FindObject(uint32_t id);
  virtual HumanPane* FindHumanByName(const char* name);
  virtual void AddEffect(uint32_t id, uint16_t effect, uint32_t interval);
  virtual void AddObject(uint32_t id, int32_t x, int32_t y, uint16_t sprite, uint8_t direction);
  // A human with an empty appearance, facing up, its name not pinned.
  virtual void AddHuman(uint32_t id, int32_t x, int32_t y, const char* name);
  // Applies the seven appearance words and redraws the human.
  virtual void SetAppearance(HumanPane& human, const uint32_t* words);
  virtual void PlayMotion(LivingObjectPane& figure, uint32_t motion, int16_t interval);
  // One step from the figure's cell in the direction.
  virtual void WalkStep(LivingObjectPane& figure, int8_t direction, int16_t interval);
  // Only while the sound manager exists.
  virtual void PlaySound(int16_t n);
};
