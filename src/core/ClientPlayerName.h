#pragma once
#include <cstddef>

// The player's name as the client's panes show it: one process-wide text,
// written by the in-process server when a character is made or loaded and by
// the log-in dialog. Always zero-terminated; a longer name is cut on a
// character boundary.
inline constexpr size_t kClientPlayerNameBytes = 31;

const char* ClientPlayerName();
// Null empties the name.
void SetClientPlayerName(const char* name);
