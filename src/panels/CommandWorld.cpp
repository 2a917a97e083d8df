// The console's reach into the game, on the live map view and the sound
// manager.
#include "panels/CommandWorld.h"

#include "display/sound.h"
#include "world/HumanPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"

namespace {
// Null until Install; while it is null, Current answers with the built-in object.
CommandWorld*& InstalledCommandWorld() {
  static CommandWorld* installed = nullptr;
  return installed;
}
}  // namespace

// A destroyed object uninstalls itself, so Current stops handing it out; for an object that is not
// installed this does nothing.
CommandWorld::~CommandWorld() { Uninstall(this); }

CommandWorld& CommandWorld::Current() {
  // Built on first call and kept to program end.
  static CommandWorld builtIn;
  CommandWorld* installed = InstalledCommandWorld();
  return installed ? *installed : builtIn;
}

// Replaces any installed object without telling it.
void CommandWorld::Install(CommandWorld* world) { InstalledCommandWorld() = world; }

void CommandWorld::Uninstall(CommandWorld* world) {
  if (InstalledCommandWorld() == world) InstalledCommandWorld() = nullptr;
}

ObjectPane* CommandWorld::Player() {
  // Each map call looks the map view up again, so a view made or torn down between commands is
  // picked up.
  MapPane* map = MapPane::GetInstance();
  return map ? map->GetPlayer() : nullptr;
}

ObjectPane* CommandWorld::FindObject(uint32_t id) {
  MapPane* map = MapPane::GetInstance();
  return map ? map->FindObject(id) : nullptr;
}

HumanPane* CommandWorld::FindHumanByName(const char* name) {
  MapPane* map = MapPane::GetInstance();
  return map ? map->FindHumanByName(name) : nullptr;
}

void CommandWorld::AddEffect(uint32_t id, uint16_t effect, uint32_t interval) {
  if (MapPane* map = MapPane::GetInstance()) map->AddEffect(id, effect, interval, 0, 0);
}

void CommandWorld::AddObject(uint32_t id, int32_t x, int32_t y, uint16_t sprite, uint8_t direction) {
  if (MapPane* map = MapPane::GetInstance()) map->AddObject(id, x, y, sprite, direction, 0);
}

void CommandWorld::AddHuman(uint32_t id, int32_t x, int32_t y, const char* name) {
  if (MapPane* map = MapPane::GetInstance()) map->AddHumanWithState(id, x, y, MapPane::HumanLook{}, 0, name, 0, 0);
}

void CommandWorld::SetAppearance(HumanPane& human, const uint32_t* words) {
  // Redrawn at once so the new parts show without waiting for another change.
  human.SetAppearance(words);
  human.Redraw();
}

void CommandWorld::PlayMotion(LivingObjectPane& figure, uint32_t motion, int16_t interval) {
  figure.PlayMotion(motion, interval);
}

void CommandWorld::WalkStep(LivingObjectPane& figure, int8_t direction, int16_t interval) {
  // The figure's current cell is passed as the step's start.
  figure.WalkTo(static_cast<int16_t>(figure.GetCellX()), static_cast<int16_t>(figure.GetCellY()), direction, interval);
}

void CommandWorld::PlaySound(int16_t n) {
  // The sound manager instance is checked first, though the play call itself is static.
  if (SoundManager::GetInstance()) SoundManager::PlaySound(n);
}
