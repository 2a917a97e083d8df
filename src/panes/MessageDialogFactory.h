#pragma once
// The one entry through which the map view's handler of the server's
// message dialog packet (0x30) opens a dialog: it reads the packet within
// its length and creates the class of its type.
#include <cstddef>
#include <cstdint>

class MessageDialogBase;

// The dialog opened for the whole packet (opcode byte first), or null: a
// header shorter than 21 bytes, a type the table does not name (7, 8,
// negative, above 9), type 9 (the portal log-in dialog of the start
// screens, which its own handler opens).
MessageDialogBase* OpenMessageDialog(const uint8_t* packet, size_t length);
