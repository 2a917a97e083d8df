#pragma once
// The pane gallery's dialogs: a dialog holding one control of each kind,
// a two-tab dialog with picture layers, alerts with one and with two
// buttons, and the quantity dialog with a label showing its number.
#include <string>

class Pane;

namespace gallery {

// The controls dialog's radio group stands on a light plate of this
// palette colour: its items draw dark labels (31) and light grey boxes,
// which the dark woven dialog back would swallow.
inline constexpr unsigned char kRadioPlateColour = 28;

void OpenControlDialogs(Pane* root);
void OpenAlert(Pane* root, bool twoButtons);
// Also opened by the controls dialog's text button.
void OpenQuantity();
// What the dialogs saw: which alert buttons answered, the current tab, the
// last quantity.
std::string DialogReport();
// Throws away what is still open; the caller purges the bin after.
void CloseDialogs();

}  // namespace gallery
