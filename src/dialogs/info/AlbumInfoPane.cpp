// The information window's screenshot album page.
#include "dialogs/info/AlbumInfoPane.h"

const ClassInfo AlbumInfoPane::classInfo(nullptr, &Pane::classInfo);

AlbumInfoPane::AlbumInfoPane() : Pane(1, 0) {}
