#pragma once
// The dialog layout shared by the merchant dialogs, the question and text
// message dialogs and the portal dialog: three stacked pictures of the
// self-drawn dialogs and their places ("lmerc.txt"), and the one-picture
// list dialog with its places ("lmerd.txt"). Read once per run.
#include <cstdint>

#include "core/Geometry.h"
#include "display/GrafPort.h"

struct NpcDialogLayout {
  bool loaded = false;

  // "lmerc.txt". The pictures point into the open archive.
  PixMap topImage, midImage, botImage;
  int32_t topHeight = 0, midHeight = 0, botHeight = 0;
  int32_t topWidth = 0;
  Rect description;  // as in the file
  // Moved up by the top height: the dialog adds it back with its rows.
  Rect text, extraText, textButton;
  Rect seller;  // as in the file
  // Moved up by the top height plus the middle height.
  Rect buttons[4];

  // "lmerd.txt", all as in the file.
  PixMap backImage;
  int32_t backWidth = 0, backHeight = 0;
  Rect listDescription, listSeller, content;
  Rect listButtons[4];
};

// The program's one record.
NpcDialogLayout& GetNpcDialogLayout();

// Fills the record from the current data set; later calls return at once.
// A missing file or control is thrown by the layout manager. Needs the GUI
// singleton.
void LoadNpcDialogLayout();

// Forgets the record, so that the next load reads the archives again (the
// pictures point into them: tests that close their archives call this).
void ResetNpcDialogLayout();
