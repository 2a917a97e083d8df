#pragma once
// The Pellan partner's relay message: a pane that draws nothing and listens
// to the link for the relay's text, which names the game server (host and
// port, separated by '&') and the user's ten-character session code. When
// the host resolves, the configuration's server address and port become the
// relay's answer; otherwise the start is refused as the partner set-ups
// refuse. Nothing in this edition creates it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "panes/Pane.h"

class PellanPane : public Pane, public Singleton<PellanPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr size_t kSessionCodeBytes = 10;
  static constexpr size_t kHostCap = 127;
  static constexpr const char* kRefusal = "이 버전의 브룸의 큐르빈은 Brisca 전용입니다.( 입력정보에 오류가 있습니다. )";

  PellanPane();
  ~PellanPane() override;

  // True when the message named a host that resolved.
  bool HandlePacket(Event& event) override;

  const std::string& SessionCode() const { return sessionCode_; }
  const std::string& RelayHost() const { return relayHost_; }
  uint16_t RelayPort() const { return relayPort_; }

  // The relay's message read within its bytes; false when a delimiter is
  // missing, it ends before a field, the host is longer than 127 bytes or
  // the port longer than seven digits.
  bool Parse(const uint8_t* bytes, size_t length);

 private:
  std::string sessionCode_;
  std::string relayHost_;
  uint16_t relayPort_ = 0;
};
