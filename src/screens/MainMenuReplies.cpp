// The main menu's part in the online start: the server's greeting, the
// terms, the log-in answer, the move to another server, messages, the
// advertisement and the web addresses, and the wait dimmer of a log-in.
#include <zlib.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ByteCursor.h"
#include "core/Edition.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Language.h"
#include "core/VelkoClubAuthUrl.h"
#include "link/LinkLog.h"
#include "link/Socket.h"
#include "link/SpecialPacketManager.h"
#include "packet/Opcodes.h"
#include "packet/RawPacket.h"
#include "packet/SAdvertisement.h"
#include "packet/SBrowser.h"
#include "packet/SMessage.h"
#include "packet/SStipulation.h"
#include "packet/STransferServer.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/ScreenDimmer.h"
#include "screens/AccountReply.h"
#include "screens/AgreementDialogPane.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "screens/MainMenu.h"
#include "screens/ServerSelectDialogPane.h"
#include "screens/StartScreenHooks.h"
#include "screens/UrlAlertPane.h"

namespace {
// Button code given as the first and only button of every alert this file opens.
constexpr int32_t kRepliesStandardButton = 15;
// Only when the configured connection port equals this value does a transfer notice move the link
// to another server.
constexpr int8_t kRepliesNetworkPort = 5;

// Sends through the current link and drops the bytes when there is none; the length is narrowed to
// int16_t on the way.
void RepliesSend(const uint8_t* bytes, size_t n) {
  if (Socket* link = Socket::GetLink()) link->SendPacket(bytes, static_cast<int16_t>(n));
}

// The alert is created with new and its pointer is not kept here, so nothing in this file closes
// or frees it.
void RepliesAlert(const char* text, Pane* owner) {
  new AlertPane(text, owner, kRepliesStandardButton, AlertPane::kNoSecondButton, nullptr);
}
}  // namespace

// The message opcode is tested first and is the only path that can return false. Raw greeting and
// log-in bytes come next and return before any typed packet in the same event is dispatched.
// Everything else returns true, whether or not it was used.
bool MainMenuPane::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  if (packet && packet->GetOpcode() == SMessage::kOpcode) {
    const auto* message = dynamic_cast<const SMessage*>(packet);
    return message ? OnMessage(*message) : true;
  }
  // Text events are skipped, and a length of zero or less never reaches the first-byte test.
  if (event.buffer && event.length > 0 && !event.isText) {
    const auto size = static_cast<size_t>(event.length);
    if (event.buffer[0] == ServerOp::Greeting) {
      OnGreeting(event.buffer, size);
      return true;
    }
    if (event.buffer[0] == ServerOp::LoginReply) {
      OnLoginResult(event.buffer, size);
      return true;
    }
  }
  // With no typed packet there is nothing left to match.
  if (!packet) return true;
  // A packet whose cast fails under a known opcode is passed over like an unknown one.
  switch (packet->GetOpcode()) {
    case SStipulation::kOpcode:
      if (const auto* terms = dynamic_cast<const SStipulation*>(packet)) OnStipulation(*terms);
      break;
    case STransferServer::kOpcode:
      if (const auto* transfer = dynamic_cast<const STransferServer*>(packet)) OnTransferServer(*transfer);
      break;
    case SAdvertisement::kOpcode:
      if (const auto* ad = dynamic_cast<const SAdvertisement*>(packet)) OnAdvertisement(*ad);
      break;
    case SBrowser::kOpcode:
      if (const auto* browser = dynamic_cast<const SBrowser*>(packet)) OnBrowser(*browser);
      break;
    default:
      break;
  }
  return true;
}

// Hands the bytes and the three values to the pending-message hook, narrowed to 16, 16 and 8 bits;
// with no hook installed the advertisement is dropped.
void MainMenuPane::OnAdvertisement(const SAdvertisement& ad) {
  if (const auto& keep = start_screens::GetHooks().setPendingMessage)
    keep(ad.data, ad.length, static_cast<uint16_t>(ad.value1), static_cast<uint16_t>(ad.value2),
         static_cast<uint8_t>(ad.value3));
}

// Returns false both when the bytes do not read as a message and when the message is not of type
// 1.
bool MainMenuPane::OnRawMessage(const uint8_t* bytes, size_t size) {
  SMessage message;
  return ReadRawPacket(message, bytes, size) && OnMessage(message);
}

// Like the other raw entries below, bytes that do not read are ignored without a log line.
void MainMenuPane::OnRawTransferServer(const uint8_t* bytes, size_t size) {
  STransferServer transfer;
  if (ReadRawPacket(transfer, bytes, size)) OnTransferServer(transfer);
}

void MainMenuPane::OnRawAdvertisement(const uint8_t* bytes, size_t size) {
  SAdvertisement advertisement;
  if (ReadRawPacket(advertisement, bytes, size)) OnAdvertisement(advertisement);
}

void MainMenuPane::OnRawBrowser(const uint8_t* bytes, size_t size) {
  SBrowser browser;
  if (ReadRawPacket(browser, bytes, size)) OnBrowser(browser);
}

void MainMenuPane::OnRawStipulation(const uint8_t* bytes, size_t size) {
  SStipulation terms;
  if (ReadRawPacket(terms, bytes, size)) OnStipulation(terms);
}

bool MainMenuPane::OnMessage(const SMessage& message) {
  // Type 1 is meant for the menu and carries nothing it shows; the others
  // belong to panes further on.
  return message.messageType == 1;
}

// Byte 0 is the opcode and byte 1 the result. Result 0 goes on with a big-endian 32-bit list
// checksum, a cipher function byte, a key length byte and that many key bytes; for example 00 00
// 01 00, 2, 3 and three bytes give checksum 256, function 2 and a 3-byte key. Result 1 opens the
// refusal alert, result 2 hands the rest to the patch-notice hook, and other results do nothing.
void MainMenuPane::OnGreeting(const uint8_t* bytes, size_t size) {
  ByteReader<ByteOrder::kBig> reader(bytes, size);
  reader.Skip(1);
  const uint8_t result = reader.ReadU8();
  if (reader.Failed()) {
    LinkLog("greeting of %zu bytes ignored: no result", size);
    return;
  }
  switch (result) {
    case 0: {
      const uint32_t checksum = reader.ReadU32();
      const uint8_t function = reader.ReadU8();
      const uint8_t keyLength = reader.ReadU8();
      const uint8_t* key = reader.Take(keyLength);
      // One check after all four reads covers each of them, so a key longer than the bytes left
      // drops the greeting before the link's cipher is changed.
      if (reader.Failed()) {
        LinkLog("greeting of %zu bytes ignored: the key does not fit", size);
        return;
      }
      // The cipher is set even when a selection is already open and the function returns below.
      if (Socket* link = Socket::GetLink()) {
        link->SetCryptFunc(function);
        link->SetCryptKey(keyLength, key);
      }
      // Clearing this gives each greeting one fresh re-request of the terms after a text that does
      // not inflate.
      termsAskedAgain_ = false;
      const Config* config = Config::Instance();
      // The stored list counts as current only when Config exists, holds at least one entry and
      // its checksum equals the greeting's; in every other case the dialog is opened with true.
      const bool listCurrent = config && config->serverList.Count() >= 1 && config->serverList.Checksum() == checksum;
      // A repeated greeting must not stack a second selection.
      Pane* open = serverSelection_.Get();
      if (open && open->IsInTree()) return;
      // Keeping the new pane here lets the next greeting's check find it.
      serverSelection_ = new ServerSelectDialogPane(this, !listCurrent);
      break;
    }
    case 1:
      RepliesAlert(Language::GetMessage(kRefusedMessage), this);
      break;
    case 2:
      // The result byte was read, so size is at least 2 and size - 2 cannot wrap; the hook gets
      // the bytes after the opcode and the result.
      if (const auto& open = start_screens::GetHooks().openPatchNotice) open(bytes + 2, size - 2);
      break;
    default:
      break;
  }
}

// A reply that does not read is only logged, leaving the dimmer and its timeout running. Otherwise
// the dimmer goes first; result 0 calls the game-screen hook when both it and menu_ exist, and any
// other result shows the reply's text in an alert.
void MainMenuPane::OnLoginResult(const uint8_t* bytes, size_t size) {
  const std::optional<AccountReply> reply = ReadAccountReply(bytes, size);
  if (!reply) {
    LinkLog("log-in answer of %zu bytes ignored: too short", size);
    return;
  }
  // Dropped before either branch, so the timeout timer cannot fire after an answer has come.
  DropWaitPane();
  if (reply->result == 0) {
    if (const auto& build = start_screens::GetHooks().buildGameScreen)
      if (menu_) build(*menu_);
    return;
  }
  RepliesAlert(reply->text.c_str(), this);
}

// Two bytes: the portal-address opcode and the value 1.
void MainMenuPane::RequestPortalUrl() {
  const uint8_t packet[2] = {kPortalUrlOpcode, 1};
  RepliesSend(packet, sizeof packet);
}

// The portal address is asked for on every terms notice until one arrives, even when the rest is
// skipped. Nothing else runs while an agreement dialog is open or no server is awaited. Type 0
// carries a CRC-32 of the terms, type 1 the terms compressed, and other types do nothing.
void MainMenuPane::OnStipulation(const SStipulation& terms) {
  if (!PortalAddressReceived) RequestPortalUrl();
  if (AgreementDialogPane::GetInstance() || !awaitingServer_) return;
  Config* config = Config::Instance();
  if (!config) return;
  ServerList& list = config->serverList;
  // An index at or past the count, which includes every index of an empty list, has no entry to
  // hold the terms.
  if (list.selected >= list.Count()) {
    LinkLog("terms ignored: no server entry %u is chosen", static_cast<unsigned>(list.selected));
    return;
  }
  ServerEntry& entry = list.entries[list.selected];
  if (terms.stipulationType == 0) {
    // zlib's crc32 started from 0 over the stored text; the result is compared with the value the
    // server sent.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.description.data()),
                                                     static_cast<uInt>(entry.description.size())));
    if (crc != terms.value) {
      // The stored text is stale: the server answers with the whole text.
      const uint8_t ask = kTermsRequestOpcode;
      RepliesSend(&ask, 1);
      return;
    }
    OpenTerms(entry.description);
  } else if (terms.stipulationType == 1) {
    std::vector<uint8_t> text(ServerEntry::kDescriptionMax);
    // produced starts as the buffer size and uncompress replaces it with the length it wrote, so
    // text longer than kDescriptionMax fails rather than being cut.
    uLongf produced = static_cast<uLongf>(text.size());
    // A null text takes the same refusal path as damaged data.
    const int rc =
        terms.text ? uncompress(text.data(), &produced, terms.text, static_cast<uLong>(terms.length)) : Z_DATA_ERROR;
    if (rc != Z_OK) {
      // Damaged or longer than the entry holds: the old text stays.
      LinkLog("terms text refused: inflate result %d", rc);
      // At most one re-request per greeting: a second bad text is only logged.
      if (!termsAskedAgain_) {
        termsAskedAgain_ = true;
        const uint8_t ask = kTermsRequestOpcode;
        RepliesSend(&ask, 1);
      }
      return;
    }
    std::string_view view(reinterpret_cast<const char*>(text.data()), produced);
    // Cuts at the first NUL; with none, find gives npos and substr keeps the whole view. For
    // example, five bytes "abc" followed by two NULs store "abc".
    view = view.substr(0, view.find('\0'));
    entry.SetDescription(view);
    // Saving before the dialog opens means a later type 0 notice compares its CRC with this text.
    list.Save();
    OpenTerms(entry.description);
  }
}

// The dialog is skipped in the Japanese edition, yet awaitingServer_ is cleared in every edition,
// so later terms notices stop at the check in OnStipulation.
void MainMenuPane::OpenTerms(const std::string& text) {
  if (!IsJapaneseEdition()) new AgreementDialogPane(text.c_str(), this);
  awaitingServer_ = 0;
}

// The link moves only with a link, a Config and the matching connection port; the token is sent in
// every case, on whatever link RepliesSend finds.
void MainMenuPane::OnTransferServer(const STransferServer& transfer) {
  Socket* link = Socket::GetLink();
  const Config* config = Config::Instance();
  if (link && config && config->connectionPort == kRepliesNetworkPort) {
    // Outgoing packets wait until the map view first draws.
    SpecialPacketManager::SetDirectSend(0);
    link->TransferServer(transfer.address, transfer.port);
    // Asked, not waited for: the link carries its commands out in order, so
    // the token below leaves after the move whenever the answer comes.
    link->AskConnected(nullptr);
  }
  // One opcode byte plus room for the whole text array.
  uint8_t token[1 + sizeof transfer.text];
  // A textLength at or above the array's size sends the opcode alone, so memcpy never reads past
  // the array; a length of 10 against a larger array sends 11 bytes.
  const size_t length = transfer.textLength < sizeof transfer.text ? transfer.textLength : 0;
  token[0] = kTransferTokenOpcode;
  std::memcpy(token + 1, transfer.text, length);
  RepliesSend(token, length + 1);
}

// Type 3 stores the portal address; types 1 and 2 open a URL alert whose last argument is 1 for
// type 1 and 0 for type 2; other types are ignored.
void MainMenuPane::OnBrowser(const SBrowser& browser) {
  if (browser.browserType == 3) {
    const auto* text = browser.templateText;
    // strnlen keeps the length inside the template array even when it has no terminator.
    if (!SetVelkoClubAuthUrl(text, strnlen(reinterpret_cast<const char*>(text), sizeof browser.templateText)))
      LinkLog("portal address refused");
    // Set even when the address is refused, so OnStipulation stops asking for it.
    PortalAddressReceived = 1;
  } else if (browser.browserType == 1 || browser.browserType == 2) {
    // A null text or address is passed as empty, with length 0, instead of reading textLength
    // bytes from null.
    const std::string message(reinterpret_cast<const char*>(browser.text), browser.text ? browser.textLength : 0);
    new UrlAlertPane(message.c_str(), this, browser.address, browser.address ? browser.addressLength : 0,
                     browser.browserType == 1 ? 1 : 0);
  }
}

// Any earlier dimmer and its timer are dropped first, so two dimmers never stack and the timeout
// is counted from this call.
void MainMenuPane::ShowWaitDimmer() {
  DropWaitPane();
  waitPane_ = new ScreenDimmer(kWaitShade);
  if (EventDispatcher* d = EventDispatcher::GetInstance())
    d->SetPaneTimer(this, kWaitTimeoutTimer, GetEditionSettings().loginReplyTimeoutMs);
}

// Hands the dimmer to the bin, clears the reference and kills the timeout; with no dimmer only the
// last two steps run.
void MainMenuPane::DropWaitPane() {
  if (Pane* wait = waitPane_.Get())
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(wait);
  waitPane_ = LiveRef<Pane>();
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->KillPaneTimers(this, kWaitTimeoutTimer);
}
