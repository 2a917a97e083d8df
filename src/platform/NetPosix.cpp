// TCP sockets on the system's POSIX sockets; used by both back ends.
#include "platform/Net.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace plat {

namespace {

// Codes not listed become Other. EPIPE counts as Reset because it means the peer has closed.
NetError NetErrorOfErrno(int code) {
  switch (code) {
    case EMFILE:
    case ENFILE:
      return NetError::NoDescriptors;
    case ENOBUFS:
    case ENOMEM:
      return NetError::NoBufferSpace;
    case EAFNOSUPPORT:
      return NetError::FamilyNotSupported;
    case EPROTONOSUPPORT:
      return NetError::ProtocolNotSupported;
    case ESOCKTNOSUPPORT:
      return NetError::SocketTypeNotSupported;
    case EPROTOTYPE:
      return NetError::WrongProtocolType;
    case ENETDOWN:
      return NetError::NetworkDown;
    case ECONNREFUSED:
      return NetError::Refused;
    case ETIMEDOUT:
      return NetError::TimedOut;
    case ENETUNREACH:
    case EHOSTUNREACH:
      return NetError::Unreachable;
    case ECONNRESET:
    case EPIPE:
      return NetError::Reset;
    case EBADF:
    case ENOTCONN:
      return NetError::NotOpen;
    default:
      return NetError::Other;
  }
}

// poll takes a signed int of milliseconds, so 0xFFFFFFFF is clamped to INT_MAX.
int NetPollTimeout(uint32_t ms) { return ms > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(ms); }

// 1 when the event came, 0 on time-out, -1 on failure (errno set).
int NetWaitFor(int fd, short events, uint32_t ms) {
  pollfd p;
  p.fd = fd;
  p.events = events;
  p.revents = 0;
  for (;;) {
    const int r = poll(&p, 1, NetPollTimeout(ms));
    // After an interruption the full time-out starts again, so a wait can run longer than ms.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return r;
    // Any returned event counts, including an error or hang-up that poll reports unasked; the
    // caller's next call finds out which it was.
    return 1;
  }
}

// Setting -1 makes a second call do nothing, instead of closing a descriptor number that may have
// been reused.
void NetCloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

}  // namespace

const char* NetErrorName(NetError error) {
  switch (error) {
    case NetError::None:
      return "no error";
    case NetError::NoDescriptors:
      return "no socket descriptors are available";
    case NetError::NoBufferSpace:
      return "no buffer space is available";
    case NetError::FamilyNotSupported:
      return "the address family is not supported";
    case NetError::ProtocolNotSupported:
      return "the protocol is not supported";
    case NetError::SocketTypeNotSupported:
      return "the socket type is not supported";
    case NetError::WrongProtocolType:
      return "the protocol is the wrong type for the socket";
    case NetError::NetworkDown:
      return "the network is down";
    case NetError::Refused:
      return "the connection was refused";
    case NetError::TimedOut:
      return "the operation timed out";
    case NetError::Unreachable:
      return "the network or host is unreachable";
    case NetError::Reset:
      return "the connection was reset";
    case NetError::NotOpen:
      return "the socket is not open";
    case NetError::GivenUp:
      return "the sender gave up waiting";
    case NetError::Other:
      break;
  }
  return "network error";
}

TcpSocket::~TcpSocket() { Close(); }

// The moved-from socket is left closed, so its destructor does not close the descriptor it handed
// over.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  // Without this check, moving a socket into itself would close its own descriptor.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void TcpSocket::Close() { NetCloseFd(&fd_); }

NetError TcpSocket::Connect(const uint8_t address[4], uint16_t port, uint32_t timeoutMs,
                            const std::function<bool()>& giveUp) {
  Close();
  // The socket is non-blocking from the start, so connect returns EINPROGRESS instead of blocking.
  // SOCK_CLOEXEC keeps the socket out of child programs.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return NetErrorOfErrno(errno);
  sockaddr_in to;
  std::memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  std::memcpy(&to.sin_addr.s_addr, address, 4);  // a.b.c.d is network order
  // A mutable copy is needed because NetCloseFd writes -1 through its pointer and fd is const.
  int fdCopy = fd;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
    if (errno != EINPROGRESS) {
      const NetError error = NetErrorOfErrno(errno);
      NetCloseFd(&fdCopy);
      return error;
    }
    int ready = 0;
    // Example: a 120 ms time-out waits 50, 50, then 20 ms. giveUp is asked after each silent step
    // except the last. With a time-out of 0, poll is tried once with no wait.
    for (uint32_t waited = 0;;) {
      const uint32_t step = std::min(timeoutMs - waited, kSendStepMs);
      ready = NetWaitFor(fd, POLLOUT, step);
      if (ready != 0) break;
      waited += step;
      if (waited >= timeoutMs) break;
      if (giveUp && giveUp()) {
        NetCloseFd(&fdCopy);
        return NetError::GivenUp;
      }
    }
    if (ready <= 0) {
      const NetError error = ready == 0 ? NetError::TimedOut : NetErrorOfErrno(errno);
      NetCloseFd(&fdCopy);
      return error;
    }
    int pending = 0;
    socklen_t size = sizeof pending;
    // Writability only shows that the attempt has ended. SO_ERROR tells whether it succeeded, for
    // example ECONNREFUSED, which becomes Refused.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &size) != 0) pending = errno;
    if (pending != 0) {
      NetCloseFd(&fdCopy);
      return NetErrorOfErrno(pending);
    }
  }
  // fd_ is set only on success, so every failure path leaves the socket closed.
  fd_ = fd;
  return NetError::None;
}

NetError TcpSocket::SendAll(const uint8_t* data, size_t n, uint32_t timeoutMs, const std::function<bool()>& giveUp) {
  if (fd_ < 0) return NetError::NotOpen;
  size_t sent = 0;
  while (sent < n) {
    // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE, reported as Reset, instead of
    // raising SIGPIPE.
    const ssize_t r = send(fd_, data + sent, n - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (r > 0) {
      sent += static_cast<size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    // A result of 0, with nothing taken, is treated like a would-block and waits for room.
    if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return NetErrorOfErrno(errno);
    int ready = 0;
    // Each wait gets the full timeoutMs again. A time-out of 0 skips the loop, so the first
    // would-block returns TimedOut. Here giveUp is asked after every silent step, the last
    // included.
    for (uint32_t waited = 0; waited < timeoutMs;) {
      const uint32_t step = std::min(timeoutMs - waited, kSendStepMs);
      ready = NetWaitFor(fd_, POLLOUT, step);
      if (ready != 0) break;
      waited += step;
      if (giveUp && giveUp()) return NetError::GivenUp;
    }
    if (ready == 0) return NetError::TimedOut;
    if (ready < 0) return NetErrorOfErrno(errno);
  }
  return NetError::None;
}

TcpSocket::ReceiveResult TcpSocket::Receive(uint8_t* dst, size_t cap) {
  ReceiveResult result;
  if (fd_ < 0) {
    result.error = NetError::NotOpen;
    return result;
  }
  // recv with a capacity of 0 would return 0 and look like Closed, so it is never called for cap
  // 0.
  if (cap == 0) {
    result.status = ReceiveStatus::WouldBlock;
    return result;
  }
  for (;;) {
    const ssize_t r = recv(fd_, dst, cap, MSG_DONTWAIT);
    if (r > 0) {
      result.status = ReceiveStatus::Bytes;
      result.count = static_cast<size_t>(r);
      return result;
    }
    // A return of 0 is the peer's orderly shutdown.
    if (r == 0) {
      result.status = ReceiveStatus::Closed;
      return result;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      result.status = ReceiveStatus::WouldBlock;
      return result;
    }
    result.error = NetErrorOfErrno(errno);
    return result;
  }
}

// This is also true when the socket has an error or hang-up pending; the following Receive reports
// it.
bool TcpSocket::WaitReadable(uint32_t ms) { return fd_ >= 0 && NetWaitFor(fd_, POLLIN, ms) > 0; }

bool TcpSocket::SetSendBuffer(int bytes) {
  return fd_ >= 0 && setsockopt(fd_, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes) == 0;
}

bool TcpSocket::SetReceiveBuffer(int bytes) {
  return fd_ >= 0 && setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

TcpListener::~TcpListener() { Close(); }

// The port is cleared so that Port() reads 0 on a closed listener.
void TcpListener::Close() {
  NetCloseFd(&fd_);
  port_ = 0;
}

NetError TcpListener::ListenLoopback() {
  Close();
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return NetErrorOfErrno(errno);
  sockaddr_in at;
  std::memset(&at, 0, sizeof at);
  at.sin_family = AF_INET;
  // Port 0 lets the system choose; getsockname below reads the chosen port back into at.
  at.sin_port = 0;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
    // The calls stop at the first that fails, so errno is that call's code.
    const NetError error = NetErrorOfErrno(errno);
    NetCloseFd(&fd);
    return error;
  }
  fd_ = fd;
  port_ = ntohs(at.sin_port);
  return NetError::None;
}

NetError TcpListener::Accept(TcpSocket* out, uint32_t timeoutMs) {
  if (fd_ < 0 || !out) return NetError::NotOpen;
  const int ready = NetWaitFor(fd_, POLLIN, timeoutMs);
  if (ready == 0) return NetError::TimedOut;
  if (ready < 0) return NetErrorOfErrno(errno);
  // The accepted socket is non-blocking and close-on-exec from creation; the peer's address is not
  // needed.
  const int fd = accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return NetErrorOfErrno(errno);
  // Any earlier connection in out is closed only once a new one has been accepted, so a failed
  // Accept leaves out as it was.
  out->Close();
  out->fd_ = fd;
  return NetError::None;
}

}  // namespace plat
