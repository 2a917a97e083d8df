// The application's window opener.
#include "app/GameWindowOpener.h"

#include "dialogs/FieldMap.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"

GameWindowOpener::GameWindowOpener() {
  FieldMapPane::SetFemalePlayerQuery(&GameWindowOpener::PlayerIsFemale);
  Install(this);
}

GameWindowOpener::~GameWindowOpener() {
  FieldMapPane::SetFemalePlayerQuery(nullptr);
  Uninstall(this);
}

void GameWindowOpener::OpenFieldMap(const uint8_t* payload, uint32_t length) {
  FieldMapPane::OpenFromPayload(payload, length);
}

void GameWindowOpener::CloseFieldMap() { FieldMapPane::CloseOpen(); }

bool GameWindowOpener::PlayerIsFemale() {
  MapPane* map = MapPane::GetInstance();
  ObjectPane* player = map ? map->GetPlayer() : nullptr;
  if (!player || !player->IsKindOf(&HumanPane::classInfo)) return false;
  return static_cast<HumanPane*>(player)->GetAppearance().sex != 0;
}
