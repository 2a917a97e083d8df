#pragma once
#include <cstdint>
#include <vector>

#include "support/formats/ArchiveWriter.h"

// Sounds for the sample data set, so that the program really plays some:
// numbered effects for the main archive and one music file. All are PCM WAV
// (see WavWriter.h), made by synthesis.
namespace qvfmt {

// Entries "1.wav" to "4.wav": a click, a chime, a burst of noise, a thud.
std::vector<ArchiveEntry> SampleSoundEffects();

// A tune of about eight seconds that loops cleanly; the sample set stores
// it as "music\1.mus", the field's.
std::vector<uint8_t> SampleMusic();

// The village's tune, made the same way but of its own key, pace and
// colour, about ten seconds; stored as "music\2.mus".
std::vector<uint8_t> SampleVillageMusic();

}  // namespace qvfmt
