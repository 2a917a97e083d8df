#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

// The Japanese home-page profile ("japan2.nfo" of the national archive):
// lines in pairs, a partner number and its home page, every byte XORed with
// the one-byte key of the edition settings.
namespace qvfmt {

std::vector<uint8_t> ScrambleHomePageProfile(std::string_view text, uint8_t key);

}  // namespace qvfmt
