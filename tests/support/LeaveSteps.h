#pragma once
// The player's way from the game screen back to the main menu, as input
// script steps on the sample layout: the options button, the options menu's
// Exit, and Enter on the leave alert once the server has allowed the leave.
#include <string>

namespace leave_steps {

// The steps, with steps of the test's own before Exit is clicked
// (beforeExit) and before Enter is pressed (beforeEnter). They end when the
// game screen has gone and the main menu is up.
inline std::string ToMenu(const std::string& beforeExit = "", const std::string& beforeEnter = "") {
  return "mouse click 556 388\nwait 60\n" + beforeExit + "mouse click 547 158\nwait for SafeQuitAlert 200\n" +
         beforeEnter + "wait 20\nkey Enter\nwait for no BackPane 1000\nwait for MainMenuPane 1000\nwait 20\n";
}

}  // namespace leave_steps
