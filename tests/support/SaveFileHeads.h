#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The heads of an adventure save file as the tests read them: the script a
// loaded game starts again and the name of the first human's record (the
// player's). A field the bytes are too short for is empty.
struct SaveFileHeads {
  std::string script;
  std::string player;
};

SaveFileHeads ReadSaveFileHeads(const std::vector<uint8_t>& file);
// The heads of the file at path (a path of the system); nothing when it
// cannot be read.
std::optional<SaveFileHeads> ReadSaveFileHeadsAt(const std::string& path);
// The heads of the adventure's save in the program folder
// (LocalServer::kSavePath); nothing when there is none.
std::optional<SaveFileHeads> ReadProgramSaveHeads();
