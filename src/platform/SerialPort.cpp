// Serial ports through termios.
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

namespace plat {
namespace {

// Real milliseconds: a fake game clock must not stretch the line's time-out.
uint64_t SerialNowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1000000u;
}

// Guards the overrides, which tests may set while another thread opens a port.
std::mutex g_serialPathLock;
// One device path per port 1 to 4; empty keeps the default device.
std::array<std::string, 4> g_serialPathOverride;

// Only the rates listed here are accepted; any other, such as 14400, answers false and the open
// fails with SettingsRefused.
bool SerialSpeed(uint32_t speed, speed_t* out) {
  struct Entry {
    uint32_t bits;
    speed_t code;
  };
  static const Entry kSpeeds[] = {
      {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
      {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
      {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
      {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
  };
  for (const Entry& e : kSpeeds) {
    if (e.bits == speed) {
      *out = e.code;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string SerialPort::DevicePath(int port) {
  // Ports count from 0 on the device: port 1 is /dev/ttyS0 unless overridden; outside 1 to 4 the
  // path is empty, which Open reports as NoSuchPort.
  if (port < 1 || port > 4) return {};
  {
    std::lock_guard<std::mutex> g(g_serialPathLock);
    if (!g_serialPathOverride[static_cast<size_t>(port - 1)].empty())
      return g_serialPathOverride[static_cast<size_t>(port - 1)];
  }
  return "/dev/ttyS" + std::to_string(port - 1);
}

void SerialPort::SetDevicePathForTests(int port, const std::string& path) {
  if (port < 1 || port > 4) return;
  std::lock_guard<std::mutex> g(g_serialPathLock);
  // Setting an empty path restores the default device.
  g_serialPathOverride[static_cast<size_t>(port - 1)] = path;
}

bool SerialPort::Open(int port, uint32_t speed, uint8_t flowFlags) {
  const std::string path = DevicePath(port);
  if (path.empty()) {
    Close();
    error_ = Error::NoSuchPort;
    return false;
  }
  return OpenDevice(path, speed, flowFlags);
}

bool SerialPort::OpenDevice(const std::string& path, uint32_t speed, uint8_t flowFlags) {
  // Any line this object had open is closed first, so a failed reopen leaves it closed.
  Close();
  // Existing devices only; no controlling terminal; never blocking on the
  // carrier.
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    // A missing device is NoSuchPort; any other failure, such as no permission, is CannotOpen.
    error_ = errno == ENOENT ? Error::NoSuchPort : Error::CannotOpen;
    return false;
  }
  // Not shared: a second open of the device is refused while this one lasts.
  if (!::isatty(fd_) || ::ioctl(fd_, TIOCEXCL) != 0) {
    Close();
    error_ = Error::InUse;
    return false;
  }
  termios t{};
  speed_t code = B0;
  // An unknown speed is refused here, before any setting is changed.
  if (::tcgetattr(fd_, &t) != 0 || !SerialSpeed(speed, &code)) {
    Close();
    error_ = Error::SettingsRefused;
    return false;
  }
  ::cfmakeraw(&t);
  // Eight data bits, no parity, one stop bit; CLOCAL ignores the modem's carrier and CREAD turns
  // the receiver on. Flow control is cleared and then set only as flowFlags ask.
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CREAD | CLOCAL;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_iflag |= INPCK;
  if (flowFlags & kFlowCtsRts) t.c_cflag |= CRTSCTS;
  if (flowFlags & kFlowXonXoff) t.c_iflag |= IXON | IXOFF;
  // The characters that XON/XOFF flow control sends and obeys.
  t.c_cc[VSTART] = kXon;
  t.c_cc[VSTOP] = kXoff;
  // With both zero a read returns at once with whatever has arrived, even nothing.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::cfsetispeed(&t, code) != 0 || ::cfsetospeed(&t, code) != 0 || ::tcsetattr(fd_, TCSANOW, &t) != 0) {
    Close();
    error_ = Error::SettingsRefused;
    return false;
  }
  // The data terminal is ready and may send; a line without modem signals
  // (a pseudo-terminal) has none to raise.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ::ioctl(fd_, TIOCMBIS, &lines);
  ::tcflush(fd_, TCIOFLUSH);
  error_ = Error::None;
  return true;
}

void SerialPort::Close() {
  // Exclusive use is given up before closing; fd_ becomes -1, so a second Close does nothing.
  if (fd_ < 0) return;
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
}

size_t SerialPort::Available() const {
  if (fd_ < 0) return 0;
  int n = 0;
  // The bytes waiting to be read; any failure counts as none.
  if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<size_t>(n);
}

bool SerialPort::Read(uint8_t* dst, size_t cap, size_t* got) {
  *got = 0;
  if (fd_ < 0) return false;
  if (cap == 0) return true;
  const ssize_t r = ::read(fd_, dst, cap);
  // Nothing to read yet, or an interrupting signal, is not an error: true with got 0.
  if (r < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  *got = static_cast<size_t>(r);
  return true;
}

bool SerialPort::Write(const uint8_t* data, size_t n) {
  if (fd_ < 0) return false;
  const uint64_t start = SerialNowMs();
  size_t done = 0;
  // Loops until every byte is written; the time-out counts from the first write across every wait,
  // and each poll waits at most what is left of it.
  while (done < n) {
    const ssize_t w = ::write(fd_, data + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    const uint64_t spent = SerialNowMs() - start;
    // On a time-out or an error the bytes already written stay sent; false says only that not all
    // went.
    if (spent >= kWriteTimeoutMs) return false;
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(kWriteTimeoutMs - spent)) < 0 && errno != EINTR) return false;
  }
  return true;
}

}  // namespace plat
