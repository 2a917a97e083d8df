#pragma once
// The pane gallery's server dialogs: each kind of message dialog opened from
// a fixed packet and answered, then the character menu over a stand-in
// character, every packet they send written out as bytes.
#include <string>

class Pane;

namespace gallery {

// Runs the whole step at once; prints one line per reply and returns the
// summary line.
std::string RunMessageDialogs(Pane* root);

}  // namespace gallery
