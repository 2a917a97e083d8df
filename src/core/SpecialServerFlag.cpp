// The one process-wide copy of the chosen server's special-kind mark and of
// the player's side on such a server.
#include "core/SpecialServerFlag.h"

uint8_t SpecialServerFlag = 0;
uint8_t PlayerSideNumber = 0;
