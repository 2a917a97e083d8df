#pragma once
// The opening of a dialog built from its own layout file: the layout made
// current, the background and the frame taken from its "Noname" control.
#include "core/Geometry.h"

class DialogPane;
class GUI;

// Makes `layout` current and gives the dialog the "Noname" control's
// picture as its background; with `frame`, also that control's rectangle.
// The layout stays current for the controls the caller reads next. Without
// a layout manager nothing happens and nullptr comes back: the caller
// records the failure, which only the pane itself may do.
GUI* LoadDialogLayout(DialogPane& dialog, const char* layout, Rect* frame = nullptr);
