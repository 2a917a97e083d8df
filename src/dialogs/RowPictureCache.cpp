// The NPC lists' picture cache.
#include "dialogs/RowPictureCache.h"

#include "core/ArchiveCaches.h"
#include "display/ImageLib.h"
#include "display/MpfImage.h"

namespace {

// The cache and the loader are function-local statics, so each exists from its first call
// regardless of the order in which files are initialised.
std::unique_ptr<RowPictureCache>& RowPictureCacheInstance() {
  static std::unique_ptr<RowPictureCache> cache;
  return cache;
}

RowPictureCache::Loader& RowPictureCacheLoader() {
  static RowPictureCache::Loader loader;
  return loader;
}

}  // namespace

QV_ARCHIVE_CACHE("NPC lists' pictures", &RowPictureCache::Reset, &RowPictureCache::Exists);

// The cache is made on demand, so the first Get after Reset builds a fresh cache with every slot
// unloaded and every kind's replacement cursor at 0.
RowPictureCache& RowPictureCache::Get() {
  std::unique_ptr<RowPictureCache>& cache = RowPictureCacheInstance();
  if (!cache) cache = std::make_unique<RowPictureCache>();
  return *cache;
}

bool RowPictureCache::Exists() { return RowPictureCacheInstance() != nullptr; }

void RowPictureCache::Reset() { RowPictureCacheInstance().reset(); }

void RowPictureCache::SetLoader(Loader loader) { RowPictureCacheLoader() = std::move(loader); }

// Item pictures above 0x8000 name the item icon picture - 0x8001, so 0x8001 gives icon 0; a
// picture of 0x8000 or below also falls back to icon 0. Kind 0 and unknown kinds leave the empty
// picture.
void RowPictureCache::LoadFromLibraries(uint32_t kind, uint16_t picture, PixMap* out) {
  *out = PixMap{};
  switch (kind) {
    case kRowPictureItem:
      IconImageLib::GetIcon(IconImageLib::kItem, picture > kItemPictureBase ? picture - kItemPictureBase - 1 : 0, out);
      break;
    case kRowPictureSpell:
      IconImageLib::GetIcon(IconImageLib::kSpell, picture, out);
      break;
    case kRowPictureSkill:
      IconImageLib::GetIcon(IconImageLib::kSkill, picture, out);
      break;
    case kRowPictureCreature:
      MonsterImageLib::GetFrame(picture, 0, kCreatureFacing, 0, out);
      break;
    default:
      break;
  }
}

// The subtraction wraps in 16 bits: item picture 0x8005 is keyed 5, while item picture 0x0005 is
// keyed 0x8005. Other kinds are keyed by the picture unchanged.
uint16_t RowPictureCache::KeyOf(uint32_t kind, uint16_t picture) {
  return kind == kRowPictureItem ? static_cast<uint16_t>(picture - kItemPictureBase) : picture;
}

bool RowPictureCache::SlotLoaded(uint32_t kind, int32_t slot) const {
  return kind < kKinds && slot >= 0 && slot < kSlots && slots_[kind][slot].loaded;
}

uint16_t RowPictureCache::SlotKey(uint32_t kind, int32_t slot) const {
  return kind < kKinds && slot >= 0 && slot < kSlots ? slots_[kind][slot].key : 0;
}

// Only loaded slots can match. On a miss, the slot at next_[kind] is overwritten whether or not it
// is loaded, and the cursor moves on modulo 36, so slot 35 is followed by slot 0. A hit does not
// refresh a slot, so the oldest load is always replaced first.
const PixMap* RowPictureCache::Find(uint32_t kind, uint16_t picture) {
  if (kind == kRowPictureNone || kind >= kKinds) return nullptr;
  const uint16_t key = KeyOf(kind, picture);
  Slot* slots = slots_[kind];
  for (int32_t i = 0; i < kSlots; ++i)
    if (slots[i].loaded && slots[i].key == key) return &slots[i].picture;
  Slot& slot = slots[next_[kind]];
  next_[kind] = (next_[kind] + 1) % kSlots;
  // The pictures are views into the mapped archives: replacing one frees
  // nothing, the old view is simply dropped.
  slot.picture = PixMap{};
  // A loader that has been set takes the place of the image libraries. It gets the raw picture
  // number, not the key.
  if (const Loader& loader = RowPictureCacheLoader()) {
    loader(kind, picture, &slot.picture);
  } else {
    LoadFromLibraries(kind, picture, &slot.picture);
  }
  slot.key = key;
  // The slot is marked loaded even when the loader left an empty picture, so a missing picture is
  // not retried until its slot is reused.
  slot.loaded = true;
  return &slot.picture;
}
