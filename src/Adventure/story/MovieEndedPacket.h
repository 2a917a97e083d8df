#pragma once
#include <cstdint>

// Client packet 0x96: a story screen has ended. Five bytes, the opcode and
// the reply value the screen was opened with (u32, big-endian), sent through
// the program's link; the in-process server wakes the waiting script with
// it. False when there is no link.
bool SendMovieEnded(uint32_t replyValue);
