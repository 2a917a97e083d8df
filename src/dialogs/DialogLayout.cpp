// The opening shared by the dialogs built from their own layout file.
#include "dialogs/DialogLayout.h"

#include "panes/DialogPane.h"
#include "panes/GUI.h"

GUI* LoadDialogLayout(DialogPane& dialog, const char* layout, Rect* frame) {
  GUI* gui = GUI::GetInstance();
  if (!gui) return nullptr;
  gui->LoadLayout(layout);
  if (gui->GetImageName(0, "Noname")) dialog.SetGuiBackground(GUI::ImageName.c_str());
  if (frame) gui->GetControlRect(frame, "Noname");
  return gui;
}
