#pragma once
#include "Adventure/ZA_ObjectObserver.h"

// The player behind a human: the observer that turns the reports of the
// human it plays into the player's own packets. A human knows its user only
// through this type; the user's packets belong with the local server.
class ZA_User : public ZA_ObjectObserver {};
