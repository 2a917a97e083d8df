#pragma once
// The block list's input chain on the bottom bar: the action line asks for
// one key (Shift+? shows the list, "a" goes on to the add line, "d" to the
// remove line); the name lines send the name typed. The server keeps the
// list (client 0x0D); no answer is read here. At most one action line
// exists; F9 on the player's pane opens it.
#include <cstdint>

#include "core/Geometry.h"
#include "panes/LineInputPane.h"

class Event;

class BlockListenInputPane : public CharInputPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr uint8_t kShowList = 1;
  static constexpr uint8_t kAddName = 2;
  static constexpr uint8_t kRemoveName = 3;
  // Message numbers of the three prompts.
  static constexpr int kActionPrompt = 28;
  static constexpr int kAddPrompt = 29;
  static constexpr int kRemovePrompt = 30;
  // Where every line opens, on the bottom bar, and its look.
  static constexpr Rect kLineFrame{444, 94, 456, 524};
  static constexpr int16_t kLineWidth = 430, kLineHeight = 12;
  static constexpr uint32_t kTextColour = 20;
  // The most name bytes sent.
  static constexpr int32_t kNameCap = 15;

  BlockListenInputPane();
  ~BlockListenInputPane() override;

  // Shift+? asks for the list and keeps the line; other keys as the
  // single-key line takes them.
  bool OnKeyEvent(Event& event) override;
  void Submit() override;

  // The one action line, or null.
  static BlockListenInputPane* Instance();
  // Opens the action line on the bottom bar unless one is open; false when
  // none could be attached.
  static bool Open();
};

// The add and remove lines: a name, sent on Enter when not empty.
class AddToBlockListenInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()
  AddToBlockListenInputPane();
  void Submit() override;
};

class DeleteFromBlockListenInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()
  DeleteFromBlockListenInputPane();
  void Submit() override;
};

namespace block_list {
// The block list packet for a name: 0x0D, the action, the length and the
// first 15 bytes of the name, never half a double-byte character.
void SendName(uint8_t action, const char* name);
}  // namespace block_list
