// The walking path holder's class record.
#include "world/ReservedShortCut.h"

const ClassInfo ReservedShortCut::classInfo(nullptr, &Pane::classInfo);
