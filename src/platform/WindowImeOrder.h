#pragma once
// Puts the window's keys back behind the input method's answer to them.
//
// A key that the system's input method does not take (Space or Enter after a
// Hangul syllable) reaches SDL at once, while what the input method made of
// that key - the syllable committed and the composition ended - arrives only
// when SDL next reads the input method, after every key it read this time.
// The program expects the commit first and then the key, as the text fields
// would otherwise put the space before the syllable and send a line without
// its last one. So a key pressed during a composition is held, with its text
// and whatever follows it, until the input method has committed (and closed
// the composition) or until the system has handed over nothing more.
// Only the SDL back end uses it.
#include <deque>

#include "platform/Window.h"

namespace plat {

class ImeKeyOrder {
 public:
  // Takes the next translated event of the window, in the system's order.
  void Add(WindowEvent event);
  // The system has nothing more for now: what is held goes out.
  void Flush();
  // The text input restarted or stopped: no composition is open any more.
  void Reset();
  // The next event in the program's order; false when none is ready.
  bool Take(WindowEvent* out);

 private:
  void Release();

  std::deque<WindowEvent> ready_;
  std::deque<WindowEvent> held_;
  bool composing_ = false;  // the input method shows an unfinished composition
  bool committed_ = false;  // it has committed since the held key
  bool keyLast_ = false;    // the last event held was a key press
};

}  // namespace plat
