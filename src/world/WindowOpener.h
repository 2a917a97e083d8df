#pragma once
// The one door through which the map view opens the windows that server
// packets name and that belong to the game panels and dialogs, which stand
// above the world view. The application installs an opener that builds the
// real windows; tests install a recording one. Without one, the message
// window (a world view window) still opens and the others stay shut.
#include <cstdint>
#include <string>
#include <vector>

class server_pck;

// A field map (0x2E) or world map (0x24) as the server describes it; the
// windows give values A to F their meaning. Texts are copied out of the
// packet (no terminator inside).
struct FieldMapDestination {
  uint16_t x = 0, y = 0;
  std::string text;
  uint16_t valueC = 0, valueD = 0;
  uint16_t x2 = 0, y2 = 0;
  uint8_t valueE = 0, valueF = 0;  // only on the special server
};
struct FieldMapRequest {
  std::string name;  // the map picture
  uint8_t valueA = 0;
  uint8_t valueB = 0;  // 0x2E only
  std::vector<FieldMapDestination> destinations;
};

class WindowOpener {
 public:
  WindowOpener() = default;
  virtual ~WindowOpener();
  WindowOpener(const WindowOpener&) = delete;
  WindowOpener& operator=(const WindowOpener&) = delete;

  // The installed opener, or the built-in one while none is installed.
  static WindowOpener& Current();
  // Null goes back to the built-in one; uninstalling an opener that is not
  // the installed one changes nothing.
  static void Install(WindowOpener* opener);
  static void Uninstall(WindowOpener* opener);

  // Server messages 8 to 10: style 0 scrolls, style 1 is plain; the text is
  // length bytes (no terminator).
  virtual void OpenMessageWindow(uint8_t style, const uint8_t* text, uint32_t length);
  // The payloads below are whole server packets (opcode first), length bytes.
  // 0x2F: a merchant menu.
  virtual void OpenMerchant(const uint8_t* /*payload*/, uint32_t /*length*/) {}
  // 0x34: the other player's look window, opened or refilled; look is the
  // human's seven appearance words, null for a figure that is no human.
  virtual void ShowOtherLook(const uint8_t* /*payload*/, uint32_t /*length*/, const uint32_t* /*look*/) {}
  // The map view goes: an open look window goes with it.
  virtual void CloseOtherLook() {}
  // 0x36: fills the user count window, when it exists, and slides it open.
  virtual void ShowUserCounts(const uint8_t* /*payload*/, uint32_t /*length*/) {}
  // 0x4F: opens the hired-merchant shop when the packet is one; false when
  // it is not.
  virtual bool OpenEmployeeShop(const uint8_t* /*payload*/, uint32_t /*length*/) { return false; }
  // The player's own look (seven appearance words) for the equipment
  // window's figure, when that window exists.
  virtual void SetEquipmentLook(const uint32_t* /*look*/) {}
  // 0x6B: the full-screen paper map picture.
  virtual void ShowPaperMap(uint8_t /*picture*/) {}
  // 0x30: a server message dialog of the type (byte 1, signed: 0-6, or 9
  // the portal dialog, asked only on the network link).
  virtual void OpenServerDialog(int8_t /*type*/, const uint8_t* /*payload*/, uint32_t /*length*/) {}
  // 0x1B and 0x35: a paper, writable for 0x1B, read-only for 0x35.
  virtual void OpenPaper(const uint8_t* /*payload*/, uint32_t /*length*/, bool /*writable*/) {}
  // 0x42 sub-type 0: the trade dialog.
  virtual void OpenExchange(const uint8_t* /*payload*/, uint32_t /*length*/) {}
  // 0x62: the web board, unless one is open (the parsed SWebBoard).
  virtual void OpenWebBoard(const server_pck& /*packet*/) {}
  // 0x2E without the special server: the field map pane over the whole
  // screen; it stays the map view's until CloseFieldMap (the next 0x15).
  virtual void OpenFieldMap(const FieldMapRequest& /*request*/) {}
  // The territory world map of the special server: mode 1 from 0x2E, 0
  // from 0x24.
  virtual void OpenTerritoryMap(const FieldMapRequest& /*request*/, uint8_t /*mode*/) {}
  virtual void CloseFieldMap() {}
  // The board and mail session (start mode 0), unless one exists; the map
  // view has checked the payload (whole server packet, opcode first).
  virtual void OpenBulletinSession(const uint8_t* /*payload*/, uint32_t /*length*/) {}
  // 0x03 opens the server move's progress bar unless one shows; 0x04
  // throws it away.
  virtual void OpenTransferProgress() {}
  virtual void CloseTransferProgress() {}
};
