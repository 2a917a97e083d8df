// The field map definitions and the world-map table.
#include "dialogs/FieldMapInfo.h"

#include <cstring>

#include "core/FastFile.h"
#include "core/GeneralTextFile.h"
#include "display/PaletteMan.h"
#include "panes/MetaTable.h"

namespace {

// Token buffers hold 255 characters and a terminator, because every ReadToken call here is passed
// one less than this size.
constexpr int32_t kFieldMapTokenBytes = 256;

// Leading decimal digits; anything else reads as 0, and a value too large
// for an i32 stops growing instead of wrapping.
int32_t FieldMapDecimal(const std::string& text) {
  // The sum is kept in 64 bits and stops growing once it reaches the i32 limit, so the multiply
  // below cannot overflow. For example, "99999999999" ends clamped to 0x7FFFFFFF, and "12ab" reads
  // as 12.
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    if (value < 0x7FFFFFFF) value = value * 10 + (c - '0');
  }
  return value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(value);
}

// One record of the points section: its first 16 tokens, and how many the
// line held.
struct FieldMapRecord {
  std::vector<std::string> tokens;
  size_t count = 0;
};

// False when the text held no further token.
bool ReadFieldMapRecord(GeneralTextFile& reader, FieldMapRecord& record) {
  // The record is reused across lines, so it is emptied first; otherwise a short line would keep
  // tokens from the line before.
  record.tokens.clear();
  record.count = 0;
  char token[kFieldMapTokenBytes];
  for (;;) {
    const int result = reader.ReadToken(token, kFieldMapTokenBytes - 1);
    // If the text ends partway through a line, the tokens already read still form a record. Only a
    // call that finds no token at all returns false.
    if (result == GeneralTextFile::kNoToken) return record.count > 0;
    // Tokens past the sixteenth are read and counted so that the whole line is consumed, but they
    // are not stored.
    if (record.tokens.size() < FieldMapInfo::kMaxRecordTokens) record.tokens.emplace_back(token);
    ++record.count;
    if (result == GeneralTextFile::kTokenEndsLine) return true;
  }
}

void AddFieldMapPoint(FieldMapInfo& info, const FieldMapRecord& record) {
  // A short record is skipped whole: it never borrows tokens of an
  // earlier one.
  const std::vector<std::string>& t = record.tokens;
  // Both the name and the picture, plus the x and y positions, are required, so at least 4 tokens.
  // Once 256 points exist, every later record is dropped.
  if (t.size() < 4 || info.points.size() >= FieldMapInfo::kMaxPoints) return;
  FieldMapPointDef def;
  def.name = t[0];
  def.pictureName = t[1];
  def.x = FieldMapDecimal(t[2]);
  def.y = FieldMapDecimal(t[3]);
  size_t animation = 4;
  // The EX block needs at least the marker and two values (7 tokens). A line of exactly 7 tokens
  // leaves extraValue at 0, and the animation block still starts at index 8.
  if (t.size() > 6 && t[4] == "EX") {
    // A block cut short leaves its missing values 0.
    def.extraX = FieldMapDecimal(t[5]);
    def.extraY = FieldMapDecimal(t[6]);
    def.extraValue = t.size() > 7 ? FieldMapDecimal(t[7]) : 0;
    animation = 8;
  }
  // The five animation values need indices animation..animation+4. Without EX that takes 9 tokens;
  // with EX it takes 13.
  if (t.size() > animation + 4) {
    def.animationName = t[animation];
    def.animationX = FieldMapDecimal(t[animation + 1]);
    def.animationY = FieldMapDecimal(t[animation + 2]);
    def.frameInterval = FieldMapDecimal(t[animation + 3]);
    def.paletteSlot = FieldMapDecimal(t[animation + 4]);
    def.startFrame = -2;
  }
  info.points.push_back(std::move(def));
}

// The caller keeps slot below kPaletteSlots. A slot gets a palette id the first time it is used
// and keeps reusing it on later loads.
void LoadFieldMapPalette(FieldMapInfo& info, int32_t slot, const char* file, FastFile* archive) {
  PaletteMan* palettes = PaletteMan::GetInstance();
  if (!palettes) return;
  if (info.paletteIds[slot] == -1) info.paletteIds[slot] = palettes->AllocPaletteId();
  // A missing file leaves the slot's earlier palette.
  palettes->LoadPalette(info.paletteIds[slot], file, archive);
}

// The text is read in three stages: palette file names up to ENDOFPALETTE, then two marker names
// and the frames-per-direction number, then one point per line. If the text ends in an earlier
// stage, the later ones stay as they were cleared.
void ReadFieldMapInfo(FieldMapInfo& info, GeneralTextFile& reader, FastFile* archive) {
  char token[kFieldMapTokenBytes];
  int32_t slot = 0;
  for (;;) {
    if (reader.ReadToken(token, kFieldMapTokenBytes - 1) == GeneralTextFile::kNoToken) return;
    if (std::strcmp(token, "ENDOFPALETTE") == 0) break;
    // Palette names past the sixteenth are still read so that the ENDOFPALETTE search goes on, but
    // they load nothing.
    if (slot < FieldMapInfo::kPaletteSlots) LoadFieldMapPalette(info, slot, token, archive);
    ++slot;
  }
  for (int marker = 0; marker < 3; ++marker) {
    if (reader.ReadToken(token, kFieldMapTokenBytes - 1) == GeneralTextFile::kNoToken) return;
    if (marker < 2) info.markerNames[marker] = token;
    else info.framesPerDirection = FieldMapDecimal(token);
  }
  FieldMapRecord record;
  while (ReadFieldMapRecord(reader, record)) AddFieldMapPoint(info, record);
}

}  // namespace

// This is a linear scan in file order, so when two points share a name, the earlier one wins.
const FieldMapPointDef* FieldMapInfo::Find(const std::string& name) const {
  for (const FieldMapPointDef& def : points)
    if (def.name == name) return &def;
  return nullptr;
}

FieldMapInfo& CurrentFieldMapInfo() {
  // A function-local static is built on first use and lives for the whole run.
  static FieldMapInfo info;
  return info;
}

// This assigns a fresh default object, which also sets every paletteIds entry back to -1.
void ResetFieldMapInfo() { CurrentFieldMapInfo() = FieldMapInfo{}; }

bool LoadFieldMapInfo(const char* name) {
  FieldMapInfo& info = CurrentFieldMapInfo();
  const std::string wanted = name ? name : "";
  // Asking again for the current map reads nothing and does not count a file read. A null or empty
  // name never matches here, because lastName must be non-empty.
  if (!info.lastName.empty() && wanted == info.lastName) return true;
  info.markerNames[0].clear();
  info.markerNames[1].clear();
  info.framesPerDirection = 0;
  // The picture name is set even when the load fails below.
  info.pictureName = wanted + ".pcx";
  info.points.clear();
  // Forgetting the name keeps a later call for the earlier map from
  // finding these empty definitions current.
  info.lastName.clear();
  FastFile* archive = GetAdvGArchive();
  // A missing archive or an empty name returns false with the definitions already cleared and no
  // current name.
  if (!archive || wanted.empty()) return false;
  const std::string file = wanted + ".txt";
  FastFileHandle* entry = archive->OpenEntry(file.c_str());
  if (!entry) return false;
  // fileReads counts each entry that was opened, including one whose data turns out empty.
  ++info.fileReads;
  const uint8_t* data = archive->GetData(entry);
  const int32_t size = FastFile::GetSize(entry);
  // An empty or unreadable entry still counts as a successful load. The map becomes current with
  // no definitions.
  if (data && size > 0) {
    GeneralTextFile reader = GeneralTextFile::FromBuffer(data, size);
    ReadFieldMapInfo(info, reader, archive);
  }
  FastFile::CloseEntry(entry);
  info.lastName = wanted;
  return true;
}

// This is one table for the whole run, built on first use.
WorldMapTable& GetWorldMapTable() {
  static WorldMapTable table;
  return table;
}

void ResetWorldMapTable() { GetWorldMapTable() = WorldMapTable{}; }

bool LoadWorldMapTable(const MetaTable* table, int32_t side) {
  // An out-of-range side, a null table or a table with no rows returns false and leaves the side
  // untouched.
  if (side < 0 || side >= WorldMapTable::kSides || !table || table->GetRowCount() == 0) return false;
  std::vector<WorldMapEntry>& entries = GetWorldMapTable().sides[side];
  // A side that already holds entries is never refilled; ResetWorldMapTable is the only way to
  // empty it.
  if (!entries.empty()) return true;
  // A missing field becomes an empty string, so FieldMapDecimal reads it as 0.
  const auto field = [](const MetaRow& row, int32_t i) {
    const char* text = row.GetField(i);
    return std::string(text ? text : "");
  };
  // At most 256 entries are kept per side. Rows that are skipped do not count toward that cap.
  for (uint32_t i = 0; i < table->GetRowCount() && entries.size() < WorldMapTable::kEntriesPerSide; ++i) {
    const MetaRow* row = table->GetRow(static_cast<int32_t>(i));
    if (!row || row->GetFieldCount() < 5) continue;
    WorldMapEntry entry;
    entry.key = row->GetKey() ? row->GetKey() : "";
    entry.name = field(*row, 0);
    entry.value1 = FieldMapDecimal(field(*row, 1));
    entry.value2 = FieldMapDecimal(field(*row, 2));
    entry.value3 = FieldMapDecimal(field(*row, 3));
    entry.text = field(*row, 4);
    entries.push_back(std::move(entry));
  }
  return true;
}
