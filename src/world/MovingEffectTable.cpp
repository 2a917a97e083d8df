// The reader of "meffect.tbl".
#include "world/MovingEffectTable.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/ExpressionGenerator.h"
#include "core/FastFile.h"
#include "core/GeneralTextFile.h"
#include "core/Seams.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "world/WorldLog.h"

namespace {

// All table state lives in one function-local static: the 256 records, the count from the text's
// first number, the loaded flag, the stop position and the formula engine.
struct MovingEffectState {
  MovingEffectRecord records[MovingEffectTable::kRecordCount];
  int32_t count = 0;
  bool loaded = false;
  int32_t stopPosition = -1;
  ExpressionGenerator* formulas = nullptr;
  // The reader while a formula is compiled (the engine's token callback
  // takes no context).
  GeneralTextFile* reader = nullptr;
  // This is set when a token handed to the engine ended its line, so the formula stops there.
  bool formulaLineEnded = false;
};

MovingEffectState& MovingEffects() {
  static MovingEffectState state;
  return state;
}

constexpr int32_t kMovingTokenSize = 256;

// Only the leading decimal digits are read, saturating at 0x7FFFFFFF. So "12ab" gives 12, while
// "-5" and "x" give 0.
int32_t MovingEffectNumber(const char* token) {
  if (token[0] < '0' || token[0] > '9') return 0;
  long long value = 0;
  for (const char* p = token; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > 0x7FFFFFFF) return 0x7FFFFFFF;
  }
  return static_cast<int32_t>(value);
}

// The formula's tokens: up to the next "%" (taken with it) or through the
// last token of the line.
bool ReadFormulaToken(char* buffer, size_t capacity) {
  MovingEffectState& s = MovingEffects();
  // Returning false ends the formula for the engine.
  if (!s.reader || s.formulaLineEnded || capacity == 0) return false;
  char token[kMovingTokenSize];
  const int r = s.reader->ReadToken(token, kMovingTokenSize - 1);
  if (r == GeneralTextFile::kNoToken) return false;
  // The line end is recorded before the "%" test, so a closing "%" at the end of a line also ends
  // that line.
  if (r == GeneralTextFile::kTokenEndsLine) s.formulaLineEnded = true;
  // A closing "%" is consumed and is not passed to the engine.
  if (std::strcmp(token, "%") == 0) return false;
  std::snprintf(buffer, capacity, "%s", token);
  return true;
}

void ParseMovingEffects(GeneralTextFile& text) {
  MovingEffectState& s = MovingEffects();
  for (MovingEffectRecord& r : s.records) r = MovingEffectRecord{};
  s.count = 0;
  s.stopPosition = -1;
  char token[kMovingTokenSize];
  int r = text.ReadToken(token, kMovingTokenSize - 1);
  if (r == GeneralTextFile::kNoToken) return;
  // A first number of 0 or less leaves the count at 0, and then every record is read into scratch.
  if (const int32_t count = MovingEffectNumber(token); count > 0) s.count = count;
  MovingEffectRecord scratch;
  for (;;) {
    r = text.ReadToken(token, kMovingTokenSize - 1);
    if (r == GeneralTextFile::kNoToken) return;
    const int32_t index = MovingEffectNumber(token);
    MovingEffectRecord* rec = &scratch;
    // A record whose index is at or beyond the count, or beyond 256, is parsed into scratch and
    // discarded, so its fields are still stepped over.
    if (index < s.count && index < MovingEffectTable::kRecordCount) rec = &s.records[index];
    *rec = MovingEffectRecord{};
    // A record is marked defined even if its line holds no fields; IsUsable judges it later.
    rec->valid = 1;
    bool lineEnded = r == GeneralTextFile::kTokenEndsLine;
    // Fields are numbered from 1 after the index and read until the line ends. If the text ends
    // mid-record, reading stops and the record keeps what it already has.
    for (int32_t field = 1; !lineEnded; ++field) {
      r = text.ReadToken(token, kMovingTokenSize - 1);
      if (r == GeneralTextFile::kNoToken) return;
      lineEnded = r == GeneralTextFile::kTokenEndsLine;
      // In time mode every field from 5 on is a formula opened by "%", running to the next "%" or
      // the end of the line.
      if (rec->mode == MovingEffectRecord::kTime && field >= 5) {
        if (std::strcmp(token, "%") != 0 || !s.formulas) {
          s.stopPosition = text.Position();
          WorldLog(WorldLogLevel::Warning, "meffect.tbl: reading stopped at byte %d, where a formula's %% was expected",
                   static_cast<int>(s.stopPosition));
          return;
        }
        s.reader = &text;
        s.formulaLineEnded = lineEnded;
        int32_t handle = -1;
        try {
          // Compile pulls its tokens through ReadFormulaToken, which reads from s.reader; an
          // engine exception counts as a failed compile.
          handle = s.formulas->Compile(ReadFormulaToken);
        } catch (const DAZExpressionException&) {
          handle = -1;
        }
        s.reader = nullptr;
        if (handle < 0) {
          s.stopPosition = text.Position();
          WorldLog(WorldLogLevel::Warning, "meffect.tbl: a formula that cannot be read stops the table at byte %d",
                   static_cast<int>(s.stopPosition));
          return;
        }
        // The token after a formula is the record's next field, whatever
        // line it stands on.
        lineEnded = false;
        // Formulas come in groups of four: time, sideways, forward and height. Field 9 is group 1
        // slot 0, and field 12 completes group 1, making groupCount 2. Formulas past five groups
        // are compiled but not stored.
        const int32_t group = (field - 5) / 4, slot = (field - 5) % 4;
        if (group < MovingEffectRecord::kMaxGroups) {
          int32_t* slots[] = {rec->timeFormulas, rec->sidewaysFormulas, rec->forwardFormulas, rec->heightFormulas};
          slots[slot][group] = handle;
          if (slot == 3) rec->groupCount = group + 1;
        }
        continue;
      }
      const int32_t value = MovingEffectNumber(token);
      switch (field) {
        case 1:
          rec->directional = value;
          break;
        case 2:
          rec->framesPerCycle = value;
          break;
        case 3:
          // Any word other than "distance" or "time" leaves the mode as it was, which is distance
          // by default.
          if (std::strcmp(token, "distance") == 0) {
            rec->mode = MovingEffectRecord::kDistance;
          } else if (std::strcmp(token, "time") == 0) {
            rec->mode = MovingEffectRecord::kTime;
            rec->groupCount = 0;
          }
          break;
        case 4:
          // In time mode field 4 is the step interval; in distance mode it is the step length in
          // pixels.
          if (rec->mode == MovingEffectRecord::kTime)
            rec->stepInterval = value;
          else
            rec->stepLength = value;
          break;
        // Only distance mode reaches fields 5 to 8 here. Field 7 is skipped, and field 8 is the
        // arc's denominator.
        case 5:
          rec->stepInterval = value;
          break;
        case 6:
          rec->arcNumerator = value;
          break;
        case 8:
          rec->arcDenominator = value;
          break;
        default:
          break;
      }
    }
  }
}

}  // namespace

bool MovingEffectRecord::IsUsable() const {
  return valid != 0 && framesPerCycle > 0 && stepInterval > 0 && (mode != kTime || groupCount > 0);
}

void MovingEffectTable::LoadText(const uint8_t* text, size_t size) {
  MovingEffectState& s = MovingEffects();
  // Setting the flag here means a later Load does not read over text loaded directly.
  s.loaded = true;
  GeneralTextFile reader =
      GeneralTextFile::FromBuffer(text, static_cast<int32_t>(size > kMaxLooseBytes ? kMaxLooseBytes : size));
  ParseMovingEffects(reader);
}

void MovingEffectTable::Load() {
  MovingEffectState& s = MovingEffects();
  if (s.loaded) return;
  s.loaded = true;
  std::vector<uint8_t> bytes;
  // A loose file is preferred; a loose file that is found but cannot be read falls through to the
  // archive.
  if (const auto path = plat::FindFile(kFileName); path && plat::ReadFilePrefix(*path, kMaxLooseBytes, bytes)) {
    LoadText(bytes.data(), bytes.size());
    return;
  }
  uint32_t size = 0;
  FastFile* roh = GetRohArchive();
  const uint8_t* data = roh ? roh->FindEntryData(kFileName, &size) : nullptr;
  if (data && size > 0) LoadText(data, size);
}

void MovingEffectTable::Reset() {
  MovingEffectState& s = MovingEffects();
  // The formula engine, and any formulas already compiled into it, are left alone.
  for (MovingEffectRecord& r : s.records) r = MovingEffectRecord{};
  s.count = 0;
  s.loaded = false;
  s.stopPosition = -1;
}

int32_t MovingEffectTable::GetCount() { return MovingEffects().count; }

int32_t MovingEffectTable::GetStopPosition() { return MovingEffects().stopPosition; }

const MovingEffectRecord& MovingEffectTable::GetRecord(int32_t index) {
  Load();
  const MovingEffectState& s = MovingEffects();
  // Record 0 is returned whatever its state. After a reset it is the default: distance mode,
  // 40-pixel steps, 50 ms, one frame.
  if (index >= 0 && index < s.count && index < kRecordCount && s.records[index].IsUsable()) return s.records[index];
  return s.records[0];
}

bool MovingEffectTable::GetInfo(int32_t index, int32_t* directional, int32_t* stepLength, int32_t* stepInterval,
                                int32_t* framesPerCycle) {
  Load();
  const MovingEffectState& s = MovingEffects();
  if (index < 0 || index >= s.count || index >= kRecordCount || !s.records[index].IsUsable()) return false;
  const MovingEffectRecord& r = s.records[index];
  if (directional) *directional = r.directional;
  if (stepLength) *stepLength = r.stepLength;
  if (stepInterval) *stepInterval = r.stepInterval;
  if (framesPerCycle) *framesPerCycle = r.framesPerCycle;
  return true;
}

ExpressionGenerator* MovingEffectTable::GetFormulas() { return MovingEffects().formulas; }

void MovingEffectTable::SetFormulas(ExpressionGenerator* formulas) { MovingEffects().formulas = formulas; }

bool FuzzMovingEffectTable(const uint8_t* data, size_t size) {
  ExpressionGenerator formulas("tTd", "");
  ExpressionGenerator* previous = MovingEffectTable::GetFormulas();
  MovingEffectTable::SetFormulas(&formulas);
  MovingEffectTable::Reset();
  MovingEffectTable::LoadText(data, size);
  int32_t usable = 0;
  // Indices from -1 to 256 also exercise both out-of-range sides.
  for (int32_t i = -1; i <= MovingEffectTable::kRecordCount; ++i)
    usable += MovingEffectTable::GetInfo(i, nullptr, nullptr, nullptr, nullptr) ? 1 : 0;
  MovingEffectTable::Reset();
  MovingEffectTable::SetFormulas(previous);
  return usable >= 0;
}

QV_SEAM("MovingEffectTable.Formulas", [] { return MovingEffects().formulas != nullptr; });
