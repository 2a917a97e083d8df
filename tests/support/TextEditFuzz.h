#pragma once
// One fuzz input for the text editor: bytes read as a stream of key,
// character, mouse and program steps fed to a fresh editor, the editor's
// invariants checked after each. Shared by the bounded run of the test
// suite and the libFuzzer target; needs no pane tree.
#include <cstddef>
#include <cstdint>
#include <string>

// "" when every step kept the invariants, else the step and what failed.
std::string FuzzTextEditEvents(const uint8_t* data, size_t size);
