#pragma once
// The pictures of the NPC item, spell and skill lists: one cache for the
// whole program, made by the first row drawn and kept, so that a redraw, or
// the next list, draws what is shown without loading it again. Each picture
// kind keeps 36 slots, replaced in the order they were loaded.
#include <cstdint>
#include <functional>
#include <memory>

#include "display/GrafPort.h"

enum RowPictureKind : uint32_t {
  kRowPictureNone = 0,
  kRowPictureItem = 1,
  kRowPictureSpell = 2,
  kRowPictureSkill = 3,
  kRowPictureCreature = 4,
};

class RowPictureCache {
 public:
  static constexpr uint32_t kKinds = 5;
  static constexpr int32_t kSlots = 36;
  // Item pictures above this value name item icon (picture - 0x8001).
  static constexpr uint16_t kItemPictureBase = 0x8000;
  // The pose a creature row shows.
  static constexpr int32_t kCreatureFacing = 5;

  // Fills out with a row's picture (an empty picture when it has none).
  using Loader = std::function<void(uint32_t kind, uint16_t picture, PixMap* out)>;

  // The program's cache, made on first use.
  static RowPictureCache& Get();
  static bool Exists();
  // Forgets every picture (the pictures point into the archives, which a
  // test may take away).
  static void Reset();
  // Null goes back to the image libraries.
  static void SetLoader(Loader loader);
  // The image libraries' answer.
  static void LoadFromLibraries(uint32_t kind, uint16_t picture, PixMap* out);

  // The cached picture of a row, loaded on a miss; null for kind 0 and
  // kinds above 4.
  const PixMap* Find(uint32_t kind, uint16_t picture);
  // The key a row is cached under: item pictures less 0x8000 (16-bit).
  static uint16_t KeyOf(uint32_t kind, uint16_t picture);
  int32_t NextSlot(uint32_t kind) const { return kind < kKinds ? next_[kind] : 0; }
  bool SlotLoaded(uint32_t kind, int32_t slot) const;
  uint16_t SlotKey(uint32_t kind, int32_t slot) const;

 private:
  struct Slot {
    PixMap picture{};
    uint16_t key = 0;
    // A slot never loaded matches no key, not even 0.
    bool loaded = false;
  };
  Slot slots_[kKinds][kSlots];
  int32_t next_[kKinds] = {};
};
