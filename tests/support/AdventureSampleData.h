#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The adventure's share of the sample data set: the item definitions in their
// text form and as the table file "bi_item.daz" (written by the program's own
// Store code from those rows), and the starting character file "human1.txt"
// with the player's block and one other character.
namespace adventure_sample {

std::string ItemTableText();
std::vector<uint8_t> ItemTableBytes();
std::string HumanText();

}  // namespace adventure_sample
