// The application's window opener.
#include "app/GameWindowOpener.h"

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

void GameWindowOpener::SetEquipmentLook(const uint32_t* look) {
  if (EquipPane* window = EquipPane::GetInstance()) window->SetAppearance(look);
}

void GameWindowOpener::ShowUserCounts(const uint8_t* payload, uint32_t length) {
  ShowUsersPane* window = ShowUsersPane::Live();
  if (window && window->ReadUserCounts(payload, length)) window->Open();
}

void GameWindowOpener::OpenPaper(const uint8_t* payload, uint32_t length, bool writable) {
  new EditablePaperPane(payload, length, writable ? EditablePaperPane::kWritable : EditablePaperPane::kReadOnly);
}

void GameWindowOpener::ShowPaperMap(uint8_t picture) { SSMap::Open(picture); }
void GameWindowOpener::ShowOtherLook(const uint8_t* payload, uint32_t length, const uint32_t* look) {
  UserLookPane::Show(payload, length, look);
}

void GameWindowOpener::CloseOtherLook() { UserLookPane::CloseOpen(); }

void GameWindowOpener::OpenWebBoard(const server_pck& packet) {
  if (const auto* board = dynamic_cast<const SWebBoard*>(&packet)) BrowserDialogPane::OpenFromPacket(*board);
}

bool GameWindowOpener::PlayerIsFemale() {
  const UserPane* player = UserPane::GetInstance();
  return player && player->GetAppearance().sex != 0;
}

void GameWindowOpener::OpenTransferProgress() { TransferServerProgress::Open(); }

void GameWindowOpener::CloseTransferProgress() { TransferServerProgress::Close(); }
