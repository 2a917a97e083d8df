// The network link's connect and log-in, run on its worker thread: where to
// connect (the configured server, the next one of the server list, or the
// regional fallback), the connection, the lookup file and the partner
// edition's log-in step. Whatever the screens must show or the program must
// do is reported to the main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "link/LSocket.h"
#include "link/LinkLog.h"
#include "link/PartnerBackend.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/HostLookup.h"
#include "platform/Path.h"

namespace {

// The four title constants are used as message-box titles by different log-in branches below: the
// long title, the one with "The", the one with "Of", and the short one.
constexpr const char* kLSocketTitle = "Qorvin of Brumhold";
constexpr const char* kLSocketTheTitle = "The Qorvin of Brumhold";
constexpr const char* kLSocketNameTitle = "The Qorvin Of Brumhold";
constexpr const char* kLSocketShortTitle = "Qorvin";
constexpr uint32_t kLSocketAlertWaitMs = 3000;
constexpr uint32_t kLSocketComponentWaitMs = 4000;
constexpr uint32_t kLSocketComponentTimeoutMs = 20000;
constexpr const char* kLSocketGatewayPort = "2622";
// Name, password and token texts are cut to this many bytes before they reach a backend or the
// wire.
constexpr size_t kLSocketTextMax = 127;       // the configuration's session texts
constexpr size_t kLSocketLaunchLineMax = 255;  // the forwarded launch line
// The edition 11 log-in block is a fixed 256 bytes; its last field, 192 bytes at offset 64, ends
// exactly at this size.
constexpr size_t kLSocketBlockSize = 256;

// Cuts at the first zero byte or at max, whichever comes first, because the length comes from
// strlen and not from size(). So "ab\0cd" with max 127 gives "ab".
std::string LSocketBounded(const std::string& text, size_t max) {
  return text.substr(0, std::min(max, std::strlen(text.c_str())));
}

// The component log-in's texts for result codes 2 to 14.
const char* LSocketComponentText(int32_t code) {
  static const char* const kTexts[] = {"Logon Fail",        "PID Not Found",     "LID Not Found", "중복 Error",
                                       "Server Not Found",  "Incorrect Password", "Incorrect Version",
                                       "동시 사용자 초과",  "요금 미납자",       "신용 불량자",   "정액 시간 초과",
                                       "소켓 타임 Out",     "소켓이 닫혔습니다."};
  // Code 2 maps to the first entry and code 14 to the thirteenth. Any other code, including 0, 1
  // and negatives, gets the fallback text.
  if (code >= 2 && code <= 14) return kTexts[code - 2];
  return "알 수 없는 오류";
}

}  // namespace

// These errors mean no socket could be made at all. Every caller reports them as Fatal or stops at
// once, and never moves to another server.
bool LSocket::IsCreationError(plat::NetError error) {
  switch (error) {
    case plat::NetError::NoDescriptors:
    case plat::NetError::NoBufferSpace:
    case plat::NetError::FamilyNotSupported:
    case plat::NetError::ProtocolNotSupported:
    case plat::NetError::SocketTypeNotSupported:
    case plat::NetError::WrongProtocolType:
    case plat::NetError::NetworkDown:
      return true;
    default:
      return false;
  }
}

// Errors outside the seven creation errors fall to the default text.
const char* LSocket::ErrorText(plat::NetError error) {
  switch (error) {
    case plat::NetError::NoDescriptors:
      return "networkError: No more socket descriptors are available.";
    case plat::NetError::WrongProtocolType:
      return "networkError: The specified protocol is the wrong type for this socket.";
    case plat::NetError::ProtocolNotSupported:
      return "networkError: The specified protocol is not supported.";
    case plat::NetError::SocketTypeNotSupported:
      return "networkError: The specified socket type is not supported in this address family.";
    case plat::NetError::FamilyNotSupported:
      return "networkError: The specified address family is not supported.";
    case plat::NetError::NetworkDown:
      return "networkError: The network subsystem or the associated service provider has failed.";
    case plat::NetError::NoBufferSpace:
      return "networkError: No buffer space is available. The socket cannot be created.";
    default:
      return "networkError: undetermined.";
  }
}

plat::NetError LSocket::ConnectTo(const uint8_t address[4], uint16_t port, const LinkEndpoint& endpoint) {
  // The sum wraps to 16 bits, so port 65535 with an offset of 2 connects to port 1.
  const uint16_t target = static_cast<uint16_t>(port + endpoint.portOffset);
  // The time-out runs on the program's clock, and a stop ends the wait.
  const uint32_t start = plat::TickCount();
  const auto late = [start, &endpoint] {
    return plat::TimeDiff(start, plat::TickCount()) >= static_cast<int32_t>(endpoint.connectTimeoutMs);
  };
  // The socket's own limit is turned off. The predicate is polled during the wait and gives up on
  // a worker stop or once connectTimeoutMs has passed on the program clock.
  plat::NetError error = socket_.Connect(address, target, kNoRealTimeLimit,
                                         [this, &late] { return worker_->StopRequestedNow() || late(); });
  // A give-up that was not caused by a stop must have been the time-out. Reporting it as TimedOut
  // keeps a stop distinguishable from a slow server.
  if (error == plat::NetError::GivenUp && !worker_->StopRequestedNow()) error = plat::NetError::TimedOut;
  if (error == plat::NetError::None) socket_.SetSendBuffer(kSendBufferSize);
  return error;
}

// Every failed log-in path ends here.
void LSocket::FailureEnd() { CloseAll(); }

// The endpoint is a copy, so server moves made here reach the configuration only through Endpoint
// reports. An already open socket makes the whole call a no-op.
void LSocket::ConnectAndLogIn(LinkEndpoint endpoint) {
  if (socket_.IsOpen()) return;
  worker_->SetWaitTimeout(kPollMs);
  // Edition 12 has no LogIn step: once the gateway returns 0 with an open socket, the link counts
  // as open. A missing gateway ends the program with a message. A nonzero code only closes, with
  // nothing shown.
  if (endpoint.edition == 12) {
    // The billing gateway makes and connects the socket itself.
    const auto result = backend_->GatewayConnect(
        endpoint.address, static_cast<uint16_t>(endpoint.port + endpoint.portOffset), socket_);
    if (!result) {
      ReportText(LinkReport::Kind::MessageAndEnd, kLSocketTitle, "DLL 초기화에 실패했습니다.");
      FailureEnd();
      return;
    }
    if (*result != 0 || !socket_.IsOpen()) {
      FailureEnd();
      return;
    }
    socketOpen_.store(true);
    return;
  }

  // Retry mode cycles through the server list until a connect succeeds. Every other case tries
  // once and then tries the regional fallback.
  const bool retry = (endpoint.edition == 0 && !endpoint.moveInProgress) || endpoint.edition == 2;
  if (retry) {
    if (!RetryUntilConnected(endpoint)) return;
  } else {
    const plat::NetError error = ConnectTo(endpoint.address, endpoint.port, endpoint);
    // A creation error is reported as Fatal, and nothing is closed here.
    if (IsCreationError(error)) {
      ReportText(LinkReport::Kind::Fatal, "", ErrorText(error));
      return;
    }
    if (error != plat::NetError::None && !FallBack(endpoint)) return;
  }
  if (!LogIn(endpoint)) return;
  // The flag follows the socket's real state after the log-in step.
  socketOpen_.store(socket_.IsOpen());
}

bool LSocket::RetryUntilConnected(LinkEndpoint& endpoint) {
  for (;;) {
    const plat::NetError error = ConnectTo(endpoint.address, endpoint.port, endpoint);
    if (error == plat::NetError::None) return true;
    if (IsCreationError(error)) {
      ReportText(LinkReport::Kind::Fatal, "", ErrorText(error));
      return false;
    }
    ReportText(LinkReport::Kind::TerminalLine, "", kRetryLine);
    // The index is a uint8_t, so at most the first 255 servers take part. Example: 3 servers at
    // index 2 move to index 0. With an empty list the index stays 0 and the same address is tried
    // again.
    const size_t count = std::min<size_t>(endpoint.servers.size(), 255);
    endpoint.serverIndex = count ? static_cast<uint8_t>((endpoint.serverIndex + 1u) % count) : 0;
    // The main thread learns the new index, address and port from this report. The endpoint here
    // is the worker's copy.
    LinkReport moved;
    moved.kind = LinkReport::Kind::Endpoint;
    moved.hasIndex = true;
    moved.serverIndex = endpoint.serverIndex;
    if (count) {
      const LinkServerRecord& record = endpoint.servers[endpoint.serverIndex];
      std::memcpy(endpoint.address, record.address, 4);
      endpoint.port = record.port;
    }
    std::memcpy(moved.address, endpoint.address, 4);
    moved.port = endpoint.port;
    Report(std::move(moved));
    // A refused server is asked again after a pause, and a stop ends the loop.
    if (worker_->StopRequestedNow()) return false;
    Pause(endpoint.retryPauseMs);
    if (worker_->StopRequestedNow()) return false;
  }
}

// The USA profile wins when both profiles are set. Without a profile, with an empty host, or when
// the lookup fails, the MessageAndEnd report carries empty text, which means the program ends
// without a box.
bool LSocket::FallBack(LinkEndpoint& endpoint) {
  const std::string* host = nullptr;
  uint16_t port = 0;
  if (endpoint.usaProfile) {
    host = &endpoint.usaFallbackHost;
    port = endpoint.usaFallbackPort;
  } else if (endpoint.japanProfile) {
    host = &endpoint.japanFallbackHost;
    port = endpoint.japanFallbackPort;
  }
  uint8_t address[4] = {};
  if (!host || host->empty() || !plat::LookupHostIPv4(*host, address)) {
    LinkLog("no server to fall back to");
    ReportText(LinkReport::Kind::MessageAndEnd, "", "");
    FailureEnd();
    return false;
  }
  std::memcpy(endpoint.address, address, 4);
  endpoint.port = port;
  LinkReport moved;
  moved.kind = LinkReport::Kind::Endpoint;
  std::memcpy(moved.address, address, 4);
  moved.port = port;
  Report(std::move(moved));

  // Any half-made socket from the failed attempt is closed before the fallback connect.
  socket_.Close();
  const plat::NetError error = ConnectTo(address, port, endpoint);
  // A creation error returns without closing or reporting anything.
  if (IsCreationError(error)) return false;
  if (error != plat::NetError::None) {
    FailureEnd();
    ReportText(LinkReport::Kind::ConnectFailed, "", "");
    return false;
  }
  // The lookup file is written at most once per run, and only when the configuration has not saved
  // one already.
  if (!endpoint.lookupSaved && !lookupWritten_) WriteLookupFile(endpoint);
  return socket_.IsOpen();
}

void LSocket::WriteLookupFile(const LinkEndpoint& endpoint) {
  // The address's four bytes read as one little-endian signed number.
  const uint32_t bits = static_cast<uint32_t>(endpoint.address[0]) | (static_cast<uint32_t>(endpoint.address[1]) << 8) |
                        (static_cast<uint32_t>(endpoint.address[2]) << 16) |
                        (static_cast<uint32_t>(endpoint.address[3]) << 24);
  // 32 bytes covers the longest possible line, "-2147483648 65535", which is 17 characters.
  char line[32];
  std::snprintf(line, sizeof line, "%d %d", static_cast<int32_t>(bits), static_cast<int>(endpoint.port));
  const std::string path = plat::PathForWrite(kLookupFile, false);
  // A path or write failure ends the program with the damaged-file message, and lookupWritten_
  // stays false.
  if (path.empty() || !plat::AtomicWriteFile(path, std::string(line))) {
    ReportText(LinkReport::Kind::MessageAndEnd, kLSocketTitle, "Server information file has been damaged.");
    FailureEnd();
    return;
  }
  lookupWritten_ = true;
  LinkReport saved;
  saved.kind = LinkReport::Kind::LookupSaved;
  Report(std::move(saved));
}

// The editions that set pendingText_ only store the text and write nothing here. Editions without
// a case succeed with no log-in step. A closed socket fails before any edition runs.
bool LSocket::LogIn(const LinkEndpoint& endpoint) {
  if (!socket_.IsOpen()) return false;
  switch (endpoint.edition) {
    case 2:
      pendingText_ = "qorvin";
      return true;
    case 4:
      pendingText_ = LSocketBounded(endpoint.partnerLogInText, kLSocketLaunchLineMax);
      return true;
    case 3: {
      const auto result = backend_->SendEncryptedData(LSocketBounded(endpoint.partnerName, kLSocketTextMax),
                                                      LSocketBounded(endpoint.partnerPassword, kLSocketTextMax), socket_);
      if (result && *result == 0) return true;
      ReportText(LinkReport::Kind::MessageAndEnd, kLSocketTitle, "게임 게이트웨이에 접속할 수 없습니다.");
      FailureEnd();
      return false;
    }
    case 6:
      return LogInNameReply(endpoint);
    case 7: {
      // Four tab-separated fields ending in a newline, written straight to the socket; a failed
      // write closes the link.
      const std::string line = endpoint.gatewayGameServer + "\t" + kLSocketGatewayPort + "\t" +
                               LSocketBounded(endpoint.partnerName, kLSocketTextMax) + "\t" +
                               LSocketBounded(endpoint.partnerPassword, kLSocketTextMax) + "\n";
      if (Write(reinterpret_cast<const uint8_t*>(line.data()), line.size())) return true;
      FailureEnd();
      return false;
    }
    case 8:
      return LogInTravin(endpoint);
    case 9: {
      const auto result = backend_->ConnectorKey(socket_);
      // A missing connector export shows a box. Any answer other than 1 closes the link without a
      // message.
      if (!result)
        ReportText(LinkReport::Kind::MessageBox, kLSocketTheTitle,
                   "GetProcAddress() failed. Please re-install your program");
      if (result && *result == 1) return true;
      FailureEnd();
      return false;
    }
    case 10:
      return LogInComponent(endpoint);
    case 11: {
      // Token, "CONNECT" and the four connection fields in their places; the
      // zero bytes become blanks.
      std::string block(kLSocketBlockSize, '\0');
      // Each field is cut to its width and overwrites bytes in place, so the block stays 256 bytes
      // long. Example: token "ab" fills bytes 0 and 1, and bytes 2 to 7 stay zero and later become
      // blanks.
      const auto place = [&block](size_t at, const std::string& text, size_t field) {
        const std::string part = LSocketBounded(text, field);
        block.replace(at, part.size(), part);
      };
      place(0, endpoint.gatewayToken, 7);
      place(8, "CONNECT", 7);
      place(16, endpoint.connectionFields[0], 16);
      place(32, endpoint.connectionFields[1], 16);
      place(48, endpoint.connectionFields[2], 16);
      place(64, endpoint.connectionFields[3], 192);
      // This also blanks byte 7, the gaps after short fields, and any zero inside a field.
      std::replace(block.begin(), block.end(), '\0', ' ');
      pendingText_ = block;
      return true;
    }
    default:
      return true;
  }
}

bool LSocket::LogInNameReply(const LinkEndpoint& endpoint) {
  const std::string name = LSocketBounded(endpoint.partnerName, kLSocketTextMax);
  std::string message;
  // The length goes first as two little-endian bytes. It is at most 127 here, so the high byte is
  // 0; "abc" is sent as 03 00 'a' 'b' 'c'.
  message.push_back(static_cast<char>(name.size() & 0xFF));
  message.push_back(static_cast<char>(name.size() >> 8));
  message += name;
  if (!Write(reinterpret_cast<const uint8_t*>(message.data()), message.size())) {
    FailureEnd();
    return false;
  }
  uint8_t reply[4] = {};
  size_t have = 0;
  // The wait runs on the program's clock, a poll at a time.
  const uint32_t start = plat::TickCount();
  // The deadline is checked only after a poll that finds nothing to read. A stop, a closed socket
  // or a receive error leaves the loop with fewer than 4 bytes, which counts as a failure.
  while (have < sizeof reply && !worker_->StopRequestedNow()) {
    if (!socket_.WaitReadable(kPollMs)) {
      if (plat::TimeDiff(start, plat::TickCount()) >= static_cast<int32_t>(kReplyWaitMs)) break;
      continue;
    }
    const auto r = socket_.Receive(reply + have, sizeof reply - have);
    if (r.status == plat::TcpSocket::ReceiveStatus::Bytes) {
      have += r.count;
    } else if (r.status != plat::TcpSocket::ReceiveStatus::WouldBlock) {
      break;
    }
  }
  if (have < sizeof reply) {
    LinkLog("no answer to the name");
    FailureEnd();
    return false;
  }
  // Four 0xFF bytes are the server's refusal of the name. Any other four bytes accept it.
  if (reply[0] == 0xFF && reply[1] == 0xFF && reply[2] == 0xFF && reply[3] == 0xFF) {
    ReportText(LinkReport::Kind::MessageAndEnd, kLSocketNameTitle, "이미 사용중인 아이디 입니다.");
    FailureEnd();
    return false;
  }
  return true;
}

bool LSocket::LogInTravin(const LinkEndpoint& endpoint) {
  const auto result = backend_->LookupUser(socket_, LSocketBounded(endpoint.partnerName, kLSocketTextMax),
                                           LSocketBounded(endpoint.partnerPassword, kLSocketTextMax));
  // A missing backend counts as code 0, which falls to the "check point 6" box.
  const int32_t code = result ? *result : 0;
  if (code == 1) return true;
  const char* alert = nullptr;
  const char* box = "check point 6";
  if (code == 2) {
    alert = "Travin서버의 아이디가 없습니다.";
    box = "";
  } else if (code == 3) {
    alert = "Travin서버의 인증에 실패하였습니다. 패스워드가 틀렸습니다.";
    box = "check point 4";
  } else if (code == 4) {
    alert = "Travin 서비스 사용 권한이 없습니다.";
    box = "check point 5";
  }
  // The alert is shown first, and the pause gives it time on screen before the end. For code 2 the
  // box text is empty, so the program ends with no box.
  if (alert) {
    ReportText(LinkReport::Kind::Alert, "", alert);
    Pause(kLSocketAlertWaitMs);
  }
  ReportText(LinkReport::Kind::MessageAndEnd, *box ? kLSocketShortTitle : "", box);
  FailureEnd();
  return false;
}

bool LSocket::LogInComponent(const LinkEndpoint&) {
  const auto result = backend_->ComponentLogIn(socket_, kLSocketComponentTimeoutMs);
  const char* text = nullptr;
  // Checked in order: a missing component, a failed call, or an operation result of 1 all show
  // "LogIn Error". Otherwise code 1 succeeds and any other code is looked up in the table.
  if (!result || result->callFailed || result->operationResult == 1) {
    // A component that is missing or whose call failed is a failed log-in.
    text = "LogIn Error";
  } else if (result->code != 1) {
    text = LSocketComponentText(result->code);
  }
  if (!text) return true;
  ReportText(LinkReport::Kind::ShowText, kLSocketTheTitle, text);
  // The text stays up for four seconds before the link closes.
  Pause(kLSocketComponentWaitMs);
  FailureEnd();
  return false;
}
