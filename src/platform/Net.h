#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

// TCP sockets over IPv4. Every back end uses the system's sockets (a headless
// test run talks to loopback peers). Sockets are non-blocking once connected;
// sends never raise SIGPIPE.
namespace plat {

// Why a network call failed. The first kinds are the reasons a socket cannot
// be created, which callers report with texts of their own.
enum class NetError {
  None,
  NoDescriptors,           // the process or the system has no descriptor left
  NoBufferSpace,           // no memory for the socket
  FamilyNotSupported,      // IPv4 is not available
  ProtocolNotSupported,    // TCP is not available
  SocketTypeNotSupported,  // stream sockets are not available
  WrongProtocolType,
  NetworkDown,
  Refused,      // nobody listens at the address
  TimedOut,     // no progress within the time-out
  Unreachable,  // no route to the network or the host
  Reset,        // the peer reset the connection
  NotOpen,      // the socket is closed
  GivenUp,      // the caller stopped waiting
  Other,
};

// A short English name of the kind, for logs.
const char* NetErrorName(NetError error);

class TcpListener;

class TcpSocket {
 public:
  enum class ReceiveStatus { Bytes, WouldBlock, Closed, Error };
  struct ReceiveResult {
    ReceiveStatus status = ReceiveStatus::Error;
    size_t count = 0;
    NetError error = NetError::None;
  };

  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // Connects to the IPv4 address a.b.c.d given as {a, b, c, d} and a port in
  // host order, waiting at most timeoutMs. Closes any earlier connection
  // first; on failure the socket stays closed. The wait goes in steps of
  // kSendStepMs; after a step without an answer, giveUp (when given)
  // decides whether to stop waiting (GivenUp).
  NetError Connect(const uint8_t address[4], uint16_t port, uint32_t timeoutMs,
                   const std::function<bool()>& giveUp = nullptr);
  // Sends all n bytes in order. When the system takes only part, or would
  // block, it waits until the socket is writable and sends the rest; it fails
  // when one wait sees no room for timeoutMs. The wait goes in steps of
  // kSendStepMs; after a step without room, giveUp (when given) decides
  // whether to stop waiting (GivenUp).
  static constexpr uint32_t kSendStepMs = 50;
  NetError SendAll(const uint8_t* data, size_t n, uint32_t timeoutMs, const std::function<bool()>& giveUp = nullptr);
  // Takes up to cap bytes that have arrived, without waiting.
  ReceiveResult Receive(uint8_t* dst, size_t cap);
  // True when bytes (or the peer's close) can be read within ms.
  bool WaitReadable(uint32_t ms);
  // The system's send buffer size for this socket.
  bool SetSendBuffer(int bytes);
  // The system's receive buffer size for this socket.
  bool SetReceiveBuffer(int bytes);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  friend class TcpListener;
  int fd_ = -1;
};

// A listening socket on 127.0.0.1, for the tests' loopback servers.
class TcpListener {
 public:
  TcpListener() = default;
  ~TcpListener();
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  // Listens on a port the system chooses (Port() tells which).
  NetError ListenLoopback();
  uint16_t Port() const { return port_; }
  // Waits at most timeoutMs for the next connection.
  NetError Accept(TcpSocket* out, uint32_t timeoutMs);
  void Close();

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

}  // namespace plat
