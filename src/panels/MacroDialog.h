#pragma once
// The macro dialog: the ten chat macros (the texts Alt and a digit put into
// the chat line) as ten edit lines in the order of the digit keys, macro 1
// on the first line and macro 0 on the tenth. OK stores at most 64 bytes
// of each line, writes the macro file and the settings; Cancel and an
// input block store nothing. It switches the keyboard to Hangul input
// while open (and back on OK only).
#include <cstdint>

#include "core/LObject.h"
#include "panels/SlidingDialog.h"

class TextEditControlPane;

class MacroDialog : public SlidingDialog, public Singleton<MacroDialog> {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lmacro.txt";
  enum Control : int32_t { kOk = 0, kCancel = 1, kFirstLine = 2 };
  static constexpr int32_t kLines = 10;
  // Bytes of a macro the dialog stores.
  static constexpr int32_t kMacroCap = 64;

  // Builds, attaches and registers the dialog under the game screen's root;
  // from the options it slides in beside the menu, otherwise it stands
  // centred.
  explicit MacroDialog(bool fromOptions);
  ~MacroDialog() override;

  // The macro that edit line line (1 to 10) shows.
  static int32_t MacroOfLine(int32_t line) { return line % kLines; }
  // Edit line line (1 to 10), null for another.
  TextEditControlPane* Line(int32_t line) const;

  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
};
