#pragma once
// The information window's screenshot album page.
#include <cstdint>

#include "panes/Pane.h"

// The screenshot album (a plain pane).
class AlbumInfoPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  AlbumInfoPane();
};
