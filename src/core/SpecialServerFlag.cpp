// The one process-wide copy of the chosen server's special-kind mark.
#include "core/SpecialServerFlag.h"

uint8_t SpecialServerFlag = 0;
