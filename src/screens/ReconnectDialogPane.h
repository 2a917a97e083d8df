#pragma once
// The alert a lost link opens: its first button takes the game screen and
// the menus down, reads the configuration again and shows a fresh start
// terminal, which opens the link again; its second button ends the program.
// While the start terminal itself shows, the alert is thrown away as soon
// as it is made: the terminal deals with the lost link there.
#include <cstdint>

#include "core/Geometry.h"
#include "panes/AlertPane.h"

class ReconnectDialogPane : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kFirstButton = 15;
  static constexpr int32_t kSecondButton = 21;
  // The message of the message table the link shows.
  static constexpr int kMessage = 32;
  // Right of where the alert's layout puts it.
  static constexpr int32_t kMoveRight = 60;

  // Centred on area, or on the owner's frame when area is null.
  ReconnectDialogPane(const char* text, Pane* owner, const Rect* area);
  ~ReconnectDialogPane() override;

  // The alert that shows and waits for a button, or null.
  static ReconnectDialogPane* Shown();

  void OnFirstButton() override { OnConfirm(); }
  void OnSecondButton() override { OnQuit(); }
  // Arms the restart for the next dispatcher pass: it takes the map view
  // down, and the alert (beside it) must be gone from its own handler by
  // then.
  void OnConfirm();
  // Ends the program through the application's quit flag, so that shutdown
  // still saves what it saves.
  void OnQuit();

  // The restart, in order: the game screen (every pane it recorded, newest
  // first), the character creation dialog, the main menu, the
  // configuration read again, a new start terminal. Each step is skipped
  // when its object is absent.
  static void Restart();
  static bool IsRestartArmed();

 private:
  static ReconnectDialogPane* shown_;
};
