#pragma once
// The friend list dialog: the player's twenty friends as two columns of ten
// edit lines, friends 0 to 9 on the left and 10 to 19 on the right. A line
// takes at most 39 bytes, the room of a friend entry. OK stores every line
// and writes the friend file (not the settings); Cancel and an input block
// store nothing. It switches the keyboard to Hangul input while open (and
// back on OK only).
#include <cstdint>

#include "core/LObject.h"
#include "panels/SlidingDialog.h"

class TextEditControlPane;

class FriendListDialog : public SlidingDialog, public Singleton<FriendListDialog> {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lfriend.txt";
  enum Control : int32_t { kOk = 0, kCancel = 1, kFirstLine = 2 };
  static constexpr int32_t kFriends = 20;
  static constexpr int32_t kColumnLines = 10;
  // Bytes of a friend's name.
  static constexpr int32_t kNameCap = 39;
  // The left column's colours.
  static constexpr int32_t kLeftTextColour = 20;
  static constexpr int32_t kLeftBackColour = 255;

  // Builds, attaches and registers the dialog under the game screen's root;
  // from the options it slides in beside the menu, otherwise it stands
  // centred.
  explicit FriendListDialog(bool fromOptions);
  ~FriendListDialog() override;

  // The edit line of friend n (0 to 19), null for another.
  TextEditControlPane* Line(int32_t n) const;

  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
};
