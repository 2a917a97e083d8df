#pragma once
// The message box of the game screen: a read-only text area above the side
// panel's pages where the server's system messages appear, one per line,
// newest at the bottom. The text editor lays out, wraps, scrolls and trims
// the text; this pane only appends. The one box is published through its
// instance pointer; callers do nothing while it is null.
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"
#include "panes/TextEditPane.h"

class SMessage;

class SystemMessagePane : public TextEditPane, public Singleton<SystemMessagePane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kWidth = 439;
  static constexpr int32_t kHeight = 120;
  static constexpr uint32_t kTextColour = 0x97;
  static constexpr uint32_t kBackColour = 31;
  // The box starts with this many lines of one space each.
  static constexpr int32_t kStartLines = 9;
  // Longer messages are taken and shown nowhere.
  static constexpr int32_t kMaxMessageBytes = 70;
  // The bottom the game screen gives the box after attaching it.
  static constexpr int32_t kResetBottom = 328;

  SystemMessagePane();
  ~SystemMessagePane() override;

  // Sets the frame's bottom to kResetBottom.
  void ResetHeight();
  // Appends a line as a message would; nothing for a length outside 0 to
  // kMaxMessageBytes.
  void AddLine(const char* text, int16_t length);
  // Whether the box shows messages of this type.
  static bool ShowsType(uint8_t type);

  // The box takes no keys, no selection and no clicks.
  bool OnKeyEvent(Event&) override { return false; }
  bool OnContentMouseEvent(Event&) override { return false; }
  bool HandlePacket(Event& event) override;
  // A message packet, parsed or from its raw payload (opcode first): true
  // when the box shows its type and took it.
  bool OnMessage(const SMessage& message);
  bool OnRawMessage(const uint8_t* bytes, size_t size);

 private:
  void AppendMessage(const uint8_t* text, int32_t length);
};
