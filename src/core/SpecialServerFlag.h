#pragma once
#include <cstdint>

// Whether the chosen server is of the special kind: the server selection
// copies it from the chosen server's entry, and it stays 0 until a server is
// chosen. While it is set, field-map destinations carry two more bytes and
// the town map is asked of the server instead of opened.
extern uint8_t SpecialServerFlag;
// The player's side on a server of the special kind (0 to 3), chosen with the
// server; the territory map's reachable region follows the territories this
// side holds. 0 until a server selection sets it.
extern uint8_t PlayerSideNumber;
// The chosen server's code, set with the flag; the denied lists of the
// panels hold their rules per server code. 0 until a server is chosen.
extern uint8_t SelectedServerCode;
