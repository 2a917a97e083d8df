// Serial ports against a pseudo-terminal pair: the line settings, reading
// what waits, writing, the exclusive open and the refusals.
#include "platform/SerialPort.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The far end of the line (master) and the device the port opens (slave).
struct SerialPair {
  SerialPair() {
    char name[128] = {};
    ok = ::openpty(&master, &slave, name, nullptr, nullptr) == 0;
    path = name;
  }
  ~SerialPair() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  // What the port wrote, read at the far end.
  std::string Drain(size_t want) {
    std::string out;
    char buf[256];
    while (out.size() < want) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }
  bool ok = false;
  int master = -1, slave = -1;
  std::string path;
};

// Reads until n bytes came or the line stays quiet.
std::string SerialReadSome(plat::SerialPort& port, size_t n) {
  std::string out;
  for (int tries = 0; tries < 2000 && out.size() < n; ++tries) {
    uint8_t buf[64];
    size_t got = 0;
    EXPECT_TRUE(port.Read(buf, sizeof buf, &got));
    out.append(reinterpret_cast<const char*>(buf), got);
    if (got == 0) ::usleep(1000);
  }
  return out;
}

TEST(SerialPort, RawLineSettingsAndBothDirections) {
  SerialPair pair;
  ASSERT_TRUE(pair.ok);
  struct Case {
    uint8_t flow;
    bool ctsRts, xonXoff;
  };
  for (Case c : {Case{0, false, false}, Case{plat::SerialPort::kFlowCtsRts, true, false},
                 Case{plat::SerialPort::kFlowXonXoff, false, true}}) {
    SCOPED_TRACE(int{c.flow});
    plat::SerialPort port;
    ASSERT_TRUE(port.OpenDevice(pair.path, 19200, c.flow));
    termios t{};
    ASSERT_EQ(::tcgetattr(pair.slave, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B19200);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.ctsRts);
    EXPECT_EQ((t.c_iflag & IXON) != 0, c.xonXoff);
    EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.xonXoff);
    EXPECT_EQ(t.c_cc[VSTART], plat::SerialPort::kXon);
    EXPECT_EQ(t.c_cc[VSTOP], plat::SerialPort::kXoff);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u) << "raw: no line editing, no echo";
  }

  plat::SerialPort port;
  ASSERT_TRUE(port.OpenDevice(pair.path, 9600, 0));
  EXPECT_EQ(port.Available(), 0u);
  uint8_t none[4];
  size_t got = 9;
  EXPECT_TRUE(port.Read(none, sizeof none, &got));
  EXPECT_EQ(got, 0u) << "nothing waiting: the read does not block";
  // Bytes of every value pass unchanged: no CR/LF mapping, no signals.
  const std::string in("A\r\n\x03\x11\x13\x00\xFF", 8);
  ASSERT_EQ(::write(pair.master, in.data(), in.size()), static_cast<ssize_t>(in.size()));
  EXPECT_EQ(SerialReadSome(port, in.size()), in);
  const std::string out("hello,\n\x00\xFE.", 11);
  ASSERT_TRUE(port.Write(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
  EXPECT_EQ(pair.Drain(out.size()), out);
}

TEST(SerialPort, RefusalsLeaveThePortClosed) {
  SerialPair pair;
  ASSERT_TRUE(pair.ok);
  plat::SerialPort port;
  EXPECT_FALSE(port.OpenDevice("/nonexistent/ttyQ9", 9600, 0));
  EXPECT_EQ(port.LastError(), plat::SerialPort::Error::NoSuchPort);
  EXPECT_FALSE(port.OpenDevice(pair.path, 12345, 0)) << "a speed the line does not know";
  EXPECT_EQ(port.LastError(), plat::SerialPort::Error::SettingsRefused);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_FALSE(port.Open(0, 9600, 0));
  EXPECT_FALSE(port.Open(5, 9600, 0));
  EXPECT_EQ(plat::SerialPort::DevicePath(1), "/dev/ttyS0");
  EXPECT_EQ(plat::SerialPort::DevicePath(4), "/dev/ttyS3");
  EXPECT_EQ(plat::SerialPort::DevicePath(5), "");
  // A closed port reads and writes nothing.
  const uint8_t b = 1;
  EXPECT_FALSE(port.Write(&b, 1));
  EXPECT_EQ(port.Available(), 0u);

  // Port numbers through the test path; a second open of the same line is
  // refused while the first lasts.
  plat::SerialPort::SetDevicePathForTests(3, pair.path);
  ASSERT_TRUE(port.Open(3, 115200, plat::SerialPort::kFlowDsrDtr));
  if (::geteuid() != 0) {  // the superuser may open an exclusive line again
    plat::SerialPort second;
    EXPECT_FALSE(second.Open(3, 9600, 0));
  }
  port.Close();
  EXPECT_FALSE(port.IsOpen());
  plat::SerialPort::SetDevicePathForTests(3, "");
  EXPECT_EQ(plat::SerialPort::DevicePath(3), "/dev/ttyS2");
}

}  // namespace
