#pragma once
// The pane gallery's dialogs: a dialog holding one control of each kind
// the toolkit has, a two-tab dialog with picture layers, and alerts with
// one and with two buttons.
#include <string>

class Pane;

namespace gallery {

void OpenControlDialogs(Pane* root);
void OpenAlert(Pane* root, bool twoButtons);
// What the dialogs saw: which alert buttons answered, the current tab.
std::string DialogReport();
// Throws away what is still open; the caller purges the bin after.
void CloseDialogs();

}  // namespace gallery
