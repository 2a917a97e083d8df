#pragma once
#include <cstdint>

#include "support/formats/EpfWriter.h"

// The 30 x 30 icons of the sample data set's items, skills and spells,
// drawn by code in the default palette's colour bands and outlined: a
// picture of the thing (a sword, a shield, a flask of its potion's colour,
// an apple, a coin, a boot, ...) for every icon the sample tables name, so
// that the inventory and the skill and spell pages tell their rows apart.
namespace icon_sample {

constexpr int kIconSide = 30;

// Item icon n (a row's sprite - 1), skill icon n and spell icon n; a disc
// of a colour by number for a number no row names.
qvfmt::EpfFrame ItemIcon(int n);
qvfmt::EpfFrame SkillIcon(int n);
qvfmt::EpfFrame SpellIcon(int n);

}  // namespace icon_sample
