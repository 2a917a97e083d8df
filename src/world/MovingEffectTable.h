#pragma once
// The moving effect table "meffect.tbl": per effect index how its picture
// flies between two objects, either straight (optionally arched) at a fixed
// speed, or along formulas of the elapsed time t, the total time T and the
// distance d, compiled by the one formula engine of all moving effects.
#include <cstddef>
#include <cstdint>

class ExpressionGenerator;
class FastFile;

struct MovingEffectRecord {
  static constexpr int32_t kMaxGroups = 5;
  enum Mode : int32_t { kDistance = 0, kTime = 1 };

  uint8_t valid = 0;
  int32_t directional = 0;
  int32_t framesPerCycle = 1;
  int32_t mode = kDistance;
  int32_t stepLength = 40;
  int32_t stepInterval = 50;
  int32_t arcNumerator = 0;
  int32_t arcDenominator = 1;
  int32_t timeFormulas[kMaxGroups] = {};
  int32_t sidewaysFormulas[kMaxGroups] = {};
  int32_t forwardFormulas[kMaxGroups] = {};
  int32_t heightFormulas[kMaxGroups] = {};
  int32_t groupCount = 0;

  // Whether the record can drive a flight: defined, with frames per cycle
  // and a step interval above 0, and in time mode at least one group.
  bool IsUsable() const;
};

class MovingEffectTable {
 public:
  static constexpr int32_t kRecordCount = 256;
  static constexpr size_t kMaxLooseBytes = 99999;
  static constexpr const char* kFileName = "meffect.tbl";

  // Reads the table once: a loose "meffect.tbl" in the program folder, else
  // the entry of the effects archive. Later calls return at once.
  static void Load();
  // Reads the table from text (tests and the fuzz entries); the formulas go
  // to the installed formula engine.
  static void LoadText(const uint8_t* text, size_t size);
  // Forgets the table, so that the next Load reads again.
  static void Reset();

  static int32_t GetCount();
  // The record of the index, or record 0 when the index is out of range or
  // the record is not usable. Loads the table first.
  static const MovingEffectRecord& GetRecord(int32_t index);
  // False when the index is out of range or its record is not usable.
  static bool GetInfo(int32_t index, int32_t* directional, int32_t* stepLength, int32_t* stepInterval,
                      int32_t* framesPerCycle);
  // Where the last reading stopped before the end of the text (the byte
  // position), or -1 when it read to the end.
  static int32_t GetStopPosition();

  // The formula engine of every moving effect (variables "tTd"); made at
  // start-up, deleted at exit. Without one no time-mode record is read.
  static ExpressionGenerator* GetFormulas();
  static void SetFormulas(ExpressionGenerator* formulas);
};

// Fuzz entry for "meffect.tbl" text: read with a formula engine of its own,
// then every record asked for.
bool FuzzMovingEffectTable(const uint8_t* data, size_t size);
