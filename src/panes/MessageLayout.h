#pragma once
// The layout of the two page dialogs ("lmsg.txt"): the stacked frame of the
// framed page dialog, its button and text places, and the one picture of the
// simple page dialog with its buttons. Read once per run.
#include <cstdint>

#include "core/Geometry.h"
#include "display/GrafPort.h"

struct MessageLayout {
  bool loaded = false;

  // The pictures point into the open archive.
  PixMap topImage, midImage, botImage;
  // The bottom edges of the pictures' bounds, as the file is written for.
  int32_t topHeight = 0, midHeight = 0, botHeight = 0;
  int32_t frameWidth = 0;
  // As in the file: the places in a frame of one middle piece. "Btn3" is
  // kept though no dialog has a third button there.
  Rect buttons[4];
  Rect text;
  int32_t textHeight = 0;

  PixMap simpleImage;
  // Made relative to "SimpleMessage": its left edge off left and right, its
  // right edge off top and bottom.
  Rect simpleButtons[3];
};

// The program's one record.
MessageLayout& GetMessageLayout();

// Fills the record from the current data set; later calls return at once.
// A missing file or control is thrown by the layout manager. Needs the GUI
// singleton.
void LoadMessageLayout();

// Forgets the record (tests that close their archives call this).
void ResetMessageLayout();
