// The starting characters, read once from the adventure archive.
#include "Adventure/ZA_StartingCharacters.h"

ZA_StartingCharacters::ZA_StartingCharacters() { list_.LoadFromArchive(kArchiveEntry); }
