#pragma once
// What the client knows of the maps the server names only by a key: the
// definitions of one field map at a time (palettes, the two travelling
// markers, the defined points with their pictures and positions), read from
// the map's text file in "advg.dat", and the two sides of the world-map
// table filled once each from the server tables.
#include <cstdint>
#include <string>
#include <vector>

class MetaTable;

struct FieldMapPointDef {
  std::string name;  // compared with the point names of the field map packet
  int32_t y = 0;     // top edge of the point's picture on the map picture
  int32_t x = 0;     // left edge
  int32_t extraY = 0;
  int32_t extraX = 0;
  int32_t extraValue = 0;
  std::string pictureName;  // base name; ".pcx" is appended when read
  std::string animationName;
  int32_t animationY = 0;
  int32_t animationX = 0;
  int32_t frameInterval = 0;
  int32_t startFrame = 0;  // -2 when an animation block was read
  int32_t paletteSlot = 0;
};

struct FieldMapInfo {
  static constexpr size_t kMaxPoints = 256;
  static constexpr int32_t kPaletteSlots = 16;
  static constexpr size_t kMaxRecordTokens = 16;
  static constexpr size_t kMaxMarkerName = 255;

  std::vector<FieldMapPointDef> points;
  // Each slot keeps its palette id for the whole run once it has one.
  int32_t paletteIds[kPaletteSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::string markerNames[2];  // the second is the female player's
  int32_t framesPerDirection = 0;
  std::string pictureName;  // the map's base name and ".pcx"
  std::string lastName;     // the map whose definitions are current; empty for none
  uint32_t fileReads = 0;   // definition files opened, for the tests

  // The first definition of that name, or null.
  const FieldMapPointDef* Find(const std::string& name) const;
};

// The definitions now current (one set for the whole run).
FieldMapInfo& CurrentFieldMapInfo();
// Makes the named map's definitions current, reading its ".txt" only when
// another map's are current. False, with no definitions and no current
// name, when the file is missing.
bool LoadFieldMapInfo(const char* name);
// Back to the start of the run, palette slots included (tests).
void ResetFieldMapInfo();

struct WorldMapEntry {
  std::string key;  // the row key: the place's name
  std::string name;
  int32_t value2 = 0;
  int32_t value1 = 0;
  int32_t value3 = 0;  // the town number the town card looks up
  std::string text;    // the place's description
};

struct WorldMapTable {
  static constexpr int32_t kSides = 2;
  static constexpr size_t kEntriesPerSide = 256;
  std::vector<WorldMapEntry> sides[kSides];
};

WorldMapTable& GetWorldMapTable();
// Fills side 0 ("SEastWorld") or 1 ("SWestWorld") from a parsed server
// table, once per run; rows of fewer than 5 fields are skipped.
bool LoadWorldMapTable(const MetaTable* table, int32_t side);
void ResetWorldMapTable();
