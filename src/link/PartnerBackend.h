#pragma once
// The partner editions' log-in calls: libraries and components of partner
// networks that exist only on the partners' own systems. This build has none
// of them, so the default backend answers "unavailable" to every call and
// each of those editions takes its failure branch. A backend that can reach
// a partner (or a test's fake) answers with the partner's result code.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat {
class TcpSocket;
}

// The Zelvane edition's component: it takes the launcher's text and answers
// the server's host and port; the configuration keeps it for the log-in.
class PartnerComponent {
 public:
  virtual ~PartnerComponent() = default;
  virtual void SetCommandLine(const std::string& text) = 0;
  virtual std::string GetHost() = 0;
  virtual int32_t GetPort() = 0;
};

class PartnerBackend {
 public:
  // The component log-in of edition 10: whether the call itself failed, the
  // operation's own result and the log-in's result code.
  struct ComponentResult {
    bool callFailed = false;
    int32_t operationResult = 0;
    int32_t code = 0;
  };

  virtual ~PartnerBackend() = default;

  // Each answers nullopt when the library, its export or the component is
  // not there.
  // Edition 12: the billing gateway makes and connects the socket itself; 0
  // is success.
  virtual std::optional<int32_t> GatewayConnect(const uint8_t address[4], uint16_t port, plat::TcpSocket& socket);
  // Edition 3: nonzero is a refusal.
  virtual std::optional<int32_t> SendEncryptedData(const std::string& name, const std::string& password,
                                                   plat::TcpSocket& socket);
  // Edition 8: 1 accepted, 2 no such name, 3 wrong password, 4 no right to
  // the service, anything else a failure.
  virtual std::optional<int32_t> LookupUser(plat::TcpSocket& socket, const std::string& name,
                                            const std::string& password);
  // Edition 9: 1 continues.
  virtual std::optional<int32_t> ConnectorKey(plat::TcpSocket& socket);
  // Edition 10, with the component's time-out in milliseconds.
  virtual std::optional<ComponentResult> ComponentLogIn(plat::TcpSocket& socket, uint32_t timeoutMs);

  // The launch set-ups. A partner library by file name; false when it is
  // not there.
  virtual bool LoadLibrary(const std::string& name);
  // Edition 3: the session library fills the 100-byte record; 0 when it did.
  virtual std::optional<int32_t> WaitForSessionParameter(uint8_t record[100]);
  // Edition 6: the component turns the key into the session text (a text
  // starting with '*' is a refusal); nullopt when it cannot be created.
  virtual std::optional<std::string> KestrinCheckKey(const std::string& key);
  // Edition 10: null when the component is not installed.
  virtual std::shared_ptr<PartnerComponent> CreateZelvane();
};
