// The one process-wide copy of the chosen server's special-kind mark and of
// the player's side on such a server and of the chosen server's code.
#include "core/SpecialServerFlag.h"

uint8_t SpecialServerFlag = 0;
uint8_t PlayerSideNumber = 0;
uint8_t SelectedServerCode = 0;
