#pragma once
// The fuzz entry of the outside blocks the editor reads: the private
// clipboard block and the input method's candidate block. Shared by the
// bounded run in test_panes and the libFuzzer target.
#include <cstddef>
#include <cstdint>
#include <string>

// "" when every rule held; otherwise what broke.
std::string FuzzTextClipboardBlock(const uint8_t* data, size_t size);
