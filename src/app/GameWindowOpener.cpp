// The application's window opener.
#include "app/GameWindowOpener.h"

#include <algorithm>

#include "dialogs/BSWorldMapPane.h"
#include "dialogs/EditablePaperPane.h"
#include "dialogs/FieldMap.h"
#include "dialogs/SSMap.h"
#include "packet/SWebBoard.h"
#include "panels/BrowserDialogPane.h"
#include "panels/EquipPane.h"
#include "panels/ShowUsersPane.h"
#include "panels/TransferServerProgress.h"
#include "panels/UserLookPane.h"
#include "world/UserPane.h"

// Construction installs this object as the window opener and gives the field map its female-player
// query; the destructor clears both again.
GameWindowOpener::GameWindowOpener() {
  FieldMapPane::SetFemalePlayerQuery(&GameWindowOpener::PlayerIsFemale);
  WindowOpener::Install(this);
}

GameWindowOpener::~GameWindowOpener() {
  FieldMapPane::SetFemalePlayerQuery(nullptr);
  WindowOpener::Uninstall(this);
}

void GameWindowOpener::OpenFieldMap(const FieldMapRequest& request) { FieldMapPane::OpenFromRequest(request); }

void GameWindowOpener::CloseFieldMap() { FieldMapPane::CloseOpen(); }

namespace {
// The territory list as the map view read it: each destination's first
// value is the territory id, its four values the travel values in the
// server's order, its two bytes the side and the held flag; the header's
// first value is the current index.
BSWorldMapList TerritoryListOf(const FieldMapRequest& request, uint8_t travelMode) {
  // Copies at most kMaxEntries destinations and drops the rest. Each kept destination adds one
  // entry to every parallel array, so all of them end with count entries; for example, five
  // destinations give five ids, five texts and count 5.
  BSWorldMapList list;
  list.name = request.name;
  const size_t n = std::min<size_t>(request.destinations.size(), BSWorldMapList::kMaxEntries);
  for (size_t i = 0; i < n; ++i) {
    const FieldMapDestination& d = request.destinations[i];
    list.ids.push_back({d.y, d.x});
    list.texts.push_back(d.text);
    list.travel1.push_back(d.valueC);
    list.travel2.push_back(d.valueD);
    list.travel43.push_back({d.y2, d.x2});
    list.sides.push_back(d.valueE);
    list.held.push_back(d.valueF);
  }
  list.count = static_cast<int16_t>(n);
  // The header's valueA is copied unchecked as the current index; it is not compared with count.
  list.currentIndex = request.valueA;
  list.travelMode = travelMode;
  return list;
}
}  // namespace

void GameWindowOpener::OpenTerritoryMap(const FieldMapRequest& request, uint8_t mode) {
  BSWorldMapPane::Open(TerritoryListOf(request, mode));
}

// Does nothing while the equipment window has not been built; the look goes straight to its
// figure.
void GameWindowOpener::SetEquipmentLook(const uint32_t* look) {
  if (EquipPane* window = EquipPane::GetInstance()) window->SetAppearance(look);
}

// The window opens only when it exists and its reader accepts the payload; a body it cannot read
// leaves the window as it was.
void GameWindowOpener::ShowUserCounts(const uint8_t* payload, uint32_t length) {
  ShowUsersPane* window = ShowUsersPane::Live();
  if (window && window->ReadUserCounts(payload, length)) window->Open();
}

// The result of new is not kept here: the paper pane looks after its own lifetime.
void GameWindowOpener::OpenPaper(const uint8_t* payload, uint32_t length, bool writable) {
  new EditablePaperPane(payload, length, writable ? EditablePaperPane::kWritable : EditablePaperPane::kReadOnly);
}

void GameWindowOpener::ShowPaperMap(uint8_t picture) { SSMap::Open(picture); }
void GameWindowOpener::ShowOtherLook(const uint8_t* payload, uint32_t length, const uint32_t* look) {
  UserLookPane::Show(payload, length, look);
}

void GameWindowOpener::CloseOtherLook() { UserLookPane::CloseOpen(); }

// A packet of any other class fails the dynamic_cast and opens nothing.
void GameWindowOpener::OpenWebBoard(const server_pck& packet) {
  if (const auto* board = dynamic_cast<const SWebBoard*>(&packet)) BrowserDialogPane::OpenFromPacket(*board);
}

// False when there is no player pane; any nonzero sex value counts as female.
bool GameWindowOpener::PlayerIsFemale() {
  const UserPane* player = UserPane::GetInstance();
  return player && player->GetAppearance().sex != 0;
}

void GameWindowOpener::OpenTransferProgress() { TransferServerProgress::Open(); }

void GameWindowOpener::CloseTransferProgress() { TransferServerProgress::Close(); }
