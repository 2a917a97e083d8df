#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/LObject.h"
#include "core/List.h"
#include "core/TimerHandler.h"

class FastFile;

// 256 pixels of the display's format; entry 0 is 0, the transparent key.
using PALETTE256 = std::array<uint16_t, 256>;

// A list of i32.
class intList : public List {
 public:
  intList() : List(sizeof(int32_t), 16) {}
  int32_t Add(int32_t value) { return Append(1, &value); }
  const int32_t* Values() const { return static_cast<const int32_t*>(List::GetData()); }
};

struct FastFileHandle;

// A reader of one number table of the palette manager. A line ends at a
// line feed; an empty line ends the table. A digit after any other
// character starts a field (at most three); "//" after nothing but digits
// since the first '/' starts a comment; lines with fewer than two fields
// are skipped. Two fields (a, b) read as (a, a, b).
class BiRPaletteTable : public LObject {
 public:
  BiRPaletteTable() = default;
  BiRPaletteTable(FastFile* archive, const char* name);
  ~BiRPaletteTable() override;
  BiRPaletteTable(const BiRPaletteTable&) = delete;
  BiRPaletteTable& operator=(const BiRPaletteTable&) = delete;

  // False, and nothing to read, when the entry is missing.
  bool Open(FastFile* archive, const char* name);
  void Close();
  bool IsOpen() const { return p_ != nullptr; }
  void Rewind() { p_ = start_; }
  // The next line's fields, first and last lowered by one; false at the end.
  bool ReadLine(int32_t* first, int32_t* last, int32_t* value);
  // The same as they stand.
  bool ReadFields(int32_t fields[3]);

 private:
  FastFile* archive_ = nullptr;
  FastFileHandle* handle_ = nullptr;
  const uint8_t* start_ = nullptr;
  const uint8_t* p_ = nullptr;
  const uint8_t* end_ = nullptr;
};

// One bank of palettes, indexed by the id's low 24 bits.
class PaletteArray {
 public:
  // Indices at or past this are refused (they could only come from a bad
  // id, and would otherwise size the bank's array).
  static constexpr int32_t kMaxIndex = 1 << 16;

  // The slot, made on demand; null for an index outside 0..kMaxIndex-1.
  PALETTE256* Get(int32_t index);
  int32_t Count() const { return count_; }
  size_t Capacity() const { return slots_.size(); }

 private:
  std::vector<std::unique_ptr<PALETTE256>> slots_;
  int32_t count_ = 0;
};

// One cycled palette of map tiles or static objects.
struct PaletteCycleRange {
  int32_t first = 0, last = 0, period = 0, counter = 0;
};
struct PaletteCycle {
  static constexpr int kMaxRanges = 10;
  PaletteCycleRange ranges[kMaxRanges];
  int32_t rangeCount = 0;
  std::unique_ptr<intList> members;
  int32_t paletteId = 0;
  uint8_t active = 0;
};

// What the palette manager asks of the world view; set by it (the flag
// functions before the palette manager is built). An unset function is
// a world view part that does not exist.
struct PaletteWorldHooks {
  std::function<void(int32_t record)> postGroundAnimation;
  std::function<void(int32_t record)> postStaticAnimation;
  std::function<void(int32_t tile, uint32_t flags)> addGroundTileFlags;
  std::function<void(int32_t object, uint32_t flags)> addStaticTileFlags;
};

// Every palette of the program, under 32-bit ids (bank << 24 | index), read
// from the archives once; the number tables that give pictures their
// palettes; and the 100 ms cycling of map-tile and static-object palettes.
class PaletteMan : public TimerHandler, public Singleton<PaletteMan> {
 public:
  static constexpr int32_t kBankCount = 21;
  static constexpr int32_t kPaletteBytes = 768;
  static constexpr int32_t kCycleInterval = 100;
  static constexpr int32_t kPartRows = 13;
  static constexpr int32_t kPartColumns = 1000;
  // Number tables longer than this are cut: no family has more pictures.
  static constexpr int32_t kMaxTableLength = 1 << 16;
  static constexpr const char* kPartLetters = "SBNLHUDCAWPEF";

  enum Bank : int32_t {
    kDefault = 0,
    kMonsters = 1,
    kEffects = 2,
    kTiles = 3,
    kStatics = 4,
    kGui = 5,
    kItems = 6,
    kDynamic = 7,
    kFirstPart = 8,
  };

  PaletteMan();
  ~PaletteMan() override;

  static void SetWorldHooks(PaletteWorldHooks hooks);
  static const PaletteWorldHooks& GetWorldHooks();

  // Never null: a missing bank, or an index no bank can hold, gives the
  // shared palette whose entries are all 0.
  uint16_t* GetPalette(int32_t id);
  // Null (and nothing written) for an id without a bank slot.
  uint16_t* SetPalette(int32_t id, const uint8_t* rgb);
  uint16_t* SetGuiPalette(int32_t id, const uint8_t* rgb);
  // False, the palette unchanged, when the entry is missing or shorter than
  // a palette.
  bool LoadPalette(int32_t id, const char* name, FastFile* archive);
  int32_t AllocPaletteId();

  int32_t GetMonsterPaletteId(int32_t n) const;
  int32_t GetEffectPaletteId(int32_t n) const;
  int32_t GetEffectPaletteKind(int32_t n) const;
  int32_t GetItemPaletteId(int32_t n) const;
  int32_t GetStaticPaletteId(int32_t n, int32_t alternate) const;
  int32_t GetTilePaletteId(int32_t tile, int32_t alternate) const;
  int32_t GetGuiPaletteId(int32_t n) const;
  int32_t GetAvatarPaletteId(int32_t n) const { return avatarBase_ + n; }
  int32_t GetPartPaletteId(int32_t kind, int32_t n) const;
  int32_t GetBankCount(int32_t bank) const;
  int32_t GetBaseId(int32_t bank) const { return bank >= 0 && bank < kBankCount ? base_[bank] : 0; }

  void LoadEffectPalettes(int32_t count);

  void DeactivateAnimations();
  void ActivateTileAnimation(int32_t tile);
  void ActivateObjectAnimation(int32_t n);
  const int32_t* GetTileAnimation(int32_t i, int32_t* count) const;
  const int32_t* GetObjectAnimation(int32_t i, int32_t* count) const;
  int32_t GetTileCycleCount() const { return static_cast<int32_t>(tileCycles_.size()); }
  int32_t GetObjectCycleCount() const { return static_cast<int32_t>(staticCycles_.size()); }
  const PaletteCycle* GetTileCycle(int32_t i) const;
  const PaletteCycle* GetObjectCycle(int32_t i) const;

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  static uint16_t RotatePaletteRange(uint16_t* palette, int32_t first, int32_t last, bool upward);

 private:
  struct Family;
  PALETTE256* Slot(int32_t id);
  bool LoadBankPalette(int32_t id, FastFile* archive, const char* name, bool gui);
  int32_t LoadNumbered(int32_t bank, FastFile* archive, const char* pattern, int32_t firstIndex, bool gui);
  int32_t LoadRun(int32_t bank, FastFile* archive, const char* single, const char* pattern);
  void LoadCycleTables(std::vector<PaletteCycle>& cycles, int32_t found, int32_t base, FastFile* archive,
                       const char* pattern);
  void LoadRangeTable(std::vector<int32_t>& table, int32_t bank, FastFile* archive, const char* name,
                      std::vector<PaletteCycle>* cycles, bool tiles);
  void LoadPartTables();
  void Tick(std::vector<PaletteCycle>& cycles, bool tiles);

  std::unique_ptr<PaletteArray> banks_[256];
  int32_t base_[kBankCount] = {};
  int32_t dynamicCounter_ = 0;
  int32_t avatarBase_ = 0;
  bool effectsLoaded_ = false;
  std::vector<int32_t> effectIds_, effectKinds_;
  std::vector<int32_t> partTable_;  // kPartRows x kPartColumns
  std::vector<int32_t> itemTable_, tileTable_, staticTable_;
  std::vector<PaletteCycle> tileCycles_, staticCycles_;
};

// The palette manager's palettes by id; false or null without one.
bool LoadPaletteFile(int32_t id, const char* name, FastFile* archive);
uint16_t* SetPaletteColours(int32_t id, const uint8_t* rgb);
