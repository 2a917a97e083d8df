// The log-in dialog.
#include "screens/LoginDialogPane.h"

#include <vector>

#include "core/ClientPlayerName.h"
#include "core/Edition.h"
#include "core/Event.h"
#include "link/LinkLog.h"
#include "link/Socket.h"
#include "packet/RawPacket.h"
#include "packet/STransferServer.h"
#include "screens/AccountDialog.h"
#include "screens/Config.h"
#include "screens/MainMenu.h"
#include "screens/ServerSelectDialogPane.h"
#include "screens/StartScreenHooks.h"

const ClassInfo LoginDialogPane::classInfo(nullptr, &DialogPane::classInfo);

// Build's result is kept in errorCode_ for ErrorCode(). Only the password field gets a byte limit
// and the set second flag.
LoginDialogPane::LoginDialogPane(Pane* owner) : DialogPane("Login", 1, 1), owner_(owner) {
  using account_dialog::Field;
  errorCode_ = account_dialog::Build(
      *this, kLayout,
      {Field{"Name", false, account_dialog::kNoLimit}, Field{"Password", true, account_dialog::kPasswordBytes}}, owner);
}

LoginDialogPane::~LoginDialogPane() {
  // Leaves the pane tree and the input chain before the base destructor runs.
  Detach();
  UnregisterInput();
}

bool LoginDialogPane::OnKeyEvent(Event& event) {
  // Enter in the name goes on to the password; a key-down still being
  // composed by the input method is not a finished Enter.
  const bool enter =
      event.keyCode == kKeyEnter && (event.kind == kImeKey || (event.kind == kKeyDown && event.composing == 0));
  // Only Enter in the name field is taken here. Enter anywhere else, and every other key, goes to
  // DialogPane.
  if (enter && GetFocusControl() == kName) {
    FocusNextControl();
    return true;
  }
  return DialogPane::OnKeyEvent(event);
}

void LoginDialogPane::UpdateControls() {
  // Only double-byte editions count typing as activity for the menu's keep-alive.
  if (IsDoubleByteEdition())
    if (auto* menu = dynamic_cast<MainMenuPane*>(owner_.Get())) menu->NoteActivity();
  account_dialog::EnableOkWhenFilled(*this);
}

void LoginDialogPane::OnControlEvent(int32_t index, int32_t /*code*/) {
  if (index == kCancel) {
    Close();
    return;
  }
  if (index != kOk) return;
  // One byte more than kFieldBytes and zero-filled, so a field read at full length still ends in a
  // zero.
  char name[kFieldBytes + 1] = {};
  char password[kFieldBytes + 1] = {};
  account_dialog::ReadField(*this, kName, name, kFieldBytes);
  account_dialog::ReadField(*this, kPassword, password, kFieldBytes);
  SendLogin(name, password);
  // The account goes to the parent pane, while SendLogin's dimmer goes to owner_; each cast finds
  // nothing when that pane is not a MainMenuPane.
  if (auto* menu = dynamic_cast<MainMenuPane*>(GetParent())) menu->SetAccount(name, password);
  // Wiped after both the packet and SetAccount have used it. The name is not wiped.
  account_dialog::Wipe(password, sizeof password);
  Close();
}

void LoginDialogPane::SendLogin(const char* name, const char* password) {
  // Packet layout: the 0x03 opcode, name and password as PutStr8 strings, the target id only
  // through a gateway, then a closing byte 1.
  std::vector<uint8_t> packet{kLoginOpcode};
  account_dialog::PutStr8(packet, name);
  account_dialog::PutStr8(packet, password);
  const ServerChoice& choice = GetServerChoice();
  if (choice.gateway) packet.push_back(choice.targetId);
  packet.push_back(1);
  account_dialog::SendAndWipe(packet);
  SetClientPlayerName(name);
  if (auto* menu = dynamic_cast<MainMenuPane*>(owner_.Get())) menu->ShowWaitDimmer();
}

bool LoginDialogPane::OnRawTransfer(const uint8_t* bytes, size_t size) {
  STransferServer transfer;
  // A reply that parses but is marked truncated is refused too, and nothing is done.
  if (!ReadRawPacket(transfer, bytes, size) || transfer.IsTruncated()) {
    LinkLog("transfer of %zu bytes ignored: not a whole reply", size);
    return false;
  }
  Socket* link = Socket::GetLink();
  const Config* config = Config::Instance();
  // The link moves only while the configured port is the network port. Otherwise the token goes
  // over the current connection.
  if (link && config && config->connectionPort == Config::kNetworkPort) {
    link->TransferServer(transfer.address, transfer.port);
    // Asked, not waited for: the link carries its commands out in order, so
    // the token below leaves after the move whenever the answer comes.
    link->AskConnected(nullptr);
  }
  // Transfer mode is off while the token is sent and the game screen is built, and is set back at
  // the end. Each step skips a null link.
  if (link) link->SetIsTransferServer(false);
  std::vector<uint8_t> token{kTransferTokenOpcode};
  token.insert(token.end(), transfer.text, transfer.text + transfer.textLength);
  // The length is passed as int16_t, so a token payload longer than 32767 bytes would not fit.
  if (link) link->SendPacket(token.data(), static_cast<int16_t>(token.size()));
  // The dialog closes before the game screen is built. The build only runs when both the hook and
  // the menu's MainMenu exist.
  Close();
  MainMenuPane* menu = MainMenuPane::GetInstance();
  if (const auto& build = start_screens::GetHooks().buildGameScreen)
    if (menu && menu->Menu()) build(*menu->Menu());
  if (link) link->SetIsTransferServer(true);
  return true;
}

void LoginDialogPane::Close() {
  // The closed_ flag lets Close run its work only once, however often it is called.
  if (closed_) return;
  closed_ = true;
  account_dialog::Close(*this);
}
