#pragma once
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "display/GrafPort.h"

// The game screen's geometry and pictures, read once at start-up from
// "lback.txt" and "lstat.txt" and only read afterwards by the panes of the
// game screen. Rectangles are screen coordinates unless marked relative.
struct MainScreenLayout {
  // Bottom bar.
  PixMap backgroundImage;
  Rect coordinatesRect;
  Rect userNameRect;
  Rect serverNameRect;
  Rect portraitRect;  // sized to its picture
  PixMap portraitImage;
  Rect portraitPictureRect;
  Rect helpButtonRect;
  PixMap helpButtonImages[2];  // normal, pressed
  Rect townMapButtonRect;
  PixMap townMapButtonImages[2];
  bool hasGroupButton = false;
  Rect groupButtonRect;
  PixMap groupButtonImages[2];
  Rect expandButtonRect;
  PixMap expandButtonImages[2];

  // Window button row: the button rectangles are relative to the row.
  Rect windowButtonRowRect;
  Rect optionButtonRect;
  PixMap optionButtonImages[2];
  Rect boardButtonRect;
  PixMap boardButtonImages[2];
  Rect usersButtonRect;
  PixMap usersButtonImages[2];
  bool hasEmoticonButton = false;
  Rect emoticonButtonRect;
  PixMap emoticonImages[8];
  PixMap emoticonPressedImages[8];
  Rect emoticonDialogRect;
  Rect optionsDialogRect;
  Rect boardDialogRect;
  Rect usersDialogRect;

  // Bottom button row: the button rectangles are relative to the row.
  Rect bottomButtonRowRect;
  Rect mailButtonRect;
  PixMap mailButtonImages[2];
  Rect groupViewButtonRect;
  PixMap groupViewButtonImages[2];
  PixMap groupViewButtonAltImages[2];
  Rect shotButtonRect;
  PixMap shotButtonImages[2];

  // Side panel.
  Rect chatRect;
  Rect statusRect;
  Rect inventoryBackgroundRect;
  PixMap inventoryBackgroundImage;
  int32_t inventoryOffsetY = 0;
  int32_t inventoryOffsetX = 0;
  PixMap inventoryExpandedImage;
  Rect inventoryExpandedRect;
  PixMap separatorImage;
  Rect separatorRect;  // "Separator": its bottom is as far as the bar drags
  Rect separatorInitRect;
  int32_t separatorOffset = 0;
  Rect separatorInnerRect;
  Rect panelButtonRects[5];
  PixMap panelButtonImages[3][5];  // image kind, button
  Rect panelButtonRowRect;

  // Orbs and the link indicator.
  Rect hpOrbRect;
  Rect mpOrbRect;
  std::string hpOrbImageName;
  std::string mpOrbImageName;
  int32_t hpOrbFrames[2] = {0, 0};
  int32_t mpOrbFrames[2] = {0, 0};
  Rect hpTextRect;  // top -1: no text
  Rect mpTextRect;
  Rect pingRect;
  PixMap pingImages[4];
  int32_t standardButtonWidth = 0;
  int32_t standardButtonHeight = 0;

  // Status panel ("lstat.txt"); the field rectangles are relative to the
  // panel ("Status") or to its extra page ("ExtraStatus").
  PixMap statusPanelImage;
  PixMap extraStatusImage;
  Rect statusFieldRects[17];
  Rect extraStatusFieldRects[6];
  PixMap levelUpImages[3];
  Rect levelUpRects[5];
};

// The one record of the program.
MainScreenLayout& MainLayout();
// Back to the empty record (tests, and a second start-up in one process).
void ResetMainScreenLayout();

// Fill the record from the layout manager; a missing file or required
// control is thrown by it, naming the control.
void LoadMainScreenLayout();
void LoadStatusLayout();
