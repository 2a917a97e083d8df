// The information window's record of deeds and profile page.
#include "dialogs/info/NewQorvinDialogPane.h"

const ClassInfo NewQorvinDialogPane::classInfo(nullptr, &DialogPane::classInfo);

NewQorvinDialogPane::NewQorvinDialogPane(const char* title, uint8_t) : DialogPane(title, 1, 1) {}
