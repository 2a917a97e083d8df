/*
 * XORs each text byte with the key; running it again with the same key gives back the text.
 */
#include "support/formats/HomePageProfileWriter.h"

namespace qvfmt {

std::vector<uint8_t> ScrambleHomePageProfile(std::string_view text, uint8_t key) {
  std::vector<uint8_t> out;
  out.reserve(text.size());
  for (char c : text) out.push_back(static_cast<uint8_t>(c) ^ key);
  return out;
}

}  // namespace qvfmt
