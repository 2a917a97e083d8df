#pragma once
#include <cstdint>

// Which palette of the GUI palette sets an interface image uses, chosen by
// its file name (ASCII letters compared without regard to case; the first
// rule that matches decides).

// The class within the GUI palettes of an image of the setoa archive; 0 for
// a name no rule knows, -1 for an image that takes no palette of the set.
int32_t GuiImagePaletteClass(const char* imageFileName);
// The class within the adventure GUI palettes of an avatar-screen image of
// the adventure GUI archive (0 or 1); -2 for every other name.
int32_t GuiAvatarImageClass(const char* imageFileName);
