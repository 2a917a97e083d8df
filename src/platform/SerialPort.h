#pragma once
// Serial ports 1 to 4 (the system's COM1 to COM4) through the terminal
// interface: opened for reading and writing by this process alone, the line
// set to raw 8 data bits, no parity, one stop bit at the given speed, with
// the handshakes the flow flags ask for. Reads take what is waiting and never
// block; a write waits at most a second for the line to take its bytes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

class SerialPort {
 public:
  // Flow flags: DSR/DTR handshake, CTS/RTS handshake, XON/XOFF.
  static constexpr uint8_t kFlowDsrDtr = 1;
  static constexpr uint8_t kFlowCtsRts = 2;
  static constexpr uint8_t kFlowXonXoff = 4;
  static constexpr uint8_t kXon = 0x11;
  static constexpr uint8_t kXoff = 0x13;
  static constexpr uint32_t kWriteTimeoutMs = 1000;

  // Why the last Open failed.
  enum class Error { None, NoSuchPort, CannotOpen, InUse, SettingsRefused };

  SerialPort() = default;
  ~SerialPort() { Close(); }
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Port 1 to 4 at speed bits per second; false (and closed) when the port
  // does not exist, cannot be opened or refuses the settings, among them a
  // speed the line does not know. An open port is closed first.
  bool Open(int port, uint32_t speed, uint8_t flowFlags);
  // The same on a terminal device by its host path.
  bool OpenDevice(const std::string& path, uint32_t speed, uint8_t flowFlags);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  Error LastError() const { return error_; }

  // Bytes waiting to be read; 0 when closed or on failure.
  size_t Available() const;
  // At most cap bytes of what is waiting; false when the read failed.
  bool Read(uint8_t* dst, size_t cap, size_t* got);
  // All n bytes, or false when the line took them not within the time-out
  // or failed.
  bool Write(const uint8_t* data, size_t n);

  // The host device of port 1 to 4 ("/dev/ttyS0" for port 1); empty for
  // any other number.
  static std::string DevicePath(int port);
  // Tests: port p names this device instead (empty restores the default).
  static void SetDevicePathForTests(int port, const std::string& path);

 private:
  int fd_ = -1;
  Error error_ = Error::None;
};

}  // namespace plat
