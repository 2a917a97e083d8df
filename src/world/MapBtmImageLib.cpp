// The bottom layer's picture library: lookup by number, the archive and the
// loose-file loaders, and the PCX decoding into owned 16-bit pictures.
#include "world/MapBtmImageLib.h"

#include <cstdio>
#include <limits>
#include <new>

#include "core/FastFile.h"
#include "display/pcxutil.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace {
// A bottom picture is a whole-map decoration, not a whole archive.
constexpr size_t kBtmLooseFileLimit = 16u << 20;
}  // namespace

// Only the first count_ slots were filled by Store, so only those are freed; shrink_to_fit gives
// back the vectors' memory, matching a capacity of 0.
MapBtmImageLib::~MapBtmImageLib() { Clear(); }

void MapBtmImageLib::Clear() {
  for (int32_t i = 0; i < count_; ++i) pictures_[static_cast<size_t>(i)].Free();
  numbers_.clear();
  pictures_.clear();
  indexByNumber_.clear();
  numbers_.shrink_to_fit();
  pictures_.shrink_to_fit();
  count_ = 0;
  capacity_ = 0;
}

// Clearing comes first, so the old pictures are freed even when the new size is refused; the upper
// bound is the largest value the int16_t capacity_ can hold, 32767.
bool MapBtmImageLib::Reserve(int32_t n) {
  Clear();
  if (n < 0 || n > std::numeric_limits<int16_t>::max()) return false;
  try {
    numbers_.assign(static_cast<size_t>(n), 0);
    pictures_.assign(static_cast<size_t>(n), PixMap{});
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  // Empty slots carry the same palette id -1 that Store gives each decoded picture.
  for (PixMap& p : pictures_) p.paletteId = -1;
  capacity_ = static_cast<int16_t>(n);
  return true;
}

const PixMap* MapBtmImageLib::Picture(int32_t index) const {
  return index >= 0 && index < count_ ? &pictures_[static_cast<size_t>(index)] : nullptr;
}

int16_t MapBtmImageLib::Number(int32_t index) const {
  return index >= 0 && index < count_ ? numbers_[static_cast<size_t>(index)] : 0;
}

int32_t MapBtmImageLib::Find(int16_t number) const {
  const auto found = indexByNumber_.find(number);
  return found == indexByNumber_.end() ? -1 : found->second;
}

// Slots fill strictly in order, so the new index equals count_ before the call; a full library or
// a failed decode leaves count_ and the number map unchanged.
int32_t MapBtmImageLib::Store(int16_t number, const uint8_t* data, size_t size) {
  if (count_ >= capacity_) return -1;
  uint16_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  if (DecodePcx16(data, size, &pixels, &width, &height, -1, nullptr, nullptr) < 0) return -1;
  const int32_t index = count_;
  PixMap& p = pictures_[static_cast<size_t>(index)];
  p = PixMap{};
  p.pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
  // Two bytes per 16-bit pixel: a 100-pixel-wide picture gets rowBytes 200; bounds are {top 0,
  // left 0, bottom height, right width}.
  p.rowBytes = 2 * width;
  p.bounds = Rect{0, 0, height, width};
  p.paletteId = -1;
  numbers_[static_cast<size_t>(index)] = number;
  indexByNumber_[number] = index;
  ++count_;
  return index;
}

int32_t MapBtmImageLib::LoadFromArchive(int16_t number) {
  // A number already stored returns its old index without touching the archive, so each picture is
  // decoded once however many records name it.
  const int32_t found = Find(number);
  if (found >= 0) return found;
  FastFile* seo = GetSeoArchive();
  if (!seo) return -1;
  char name[32];
  std::snprintf(name, sizeof name, "btm%05d.pcx", static_cast<int>(number));
  FastFileHandle* entry = seo->OpenEntry(name);
  if (!entry) return -1;
  const int32_t size = FastFile::GetSize(entry);
  const uint8_t* data = seo->GetData(entry);
  const int32_t index = data && size > 0 ? Store(number, data, static_cast<size_t>(size)) : -1;
  // The entry is closed only after Store has decoded its bytes.
  FastFile::CloseEntry(entry);
  return index;
}

int32_t MapBtmImageLib::LoadFromFile(int16_t number) {
  const int32_t found = Find(number);
  if (found >= 0) return found;
  char name[40];
  std::snprintf(name, sizeof name, ".\\bottom\\btm%05d.pcx", static_cast<int>(number));
  const auto path = plat::FindFile(name);
  std::vector<uint8_t> bytes;
  // A file that is not found, not read or empty gives -1 and uses no slot.
  if (!path || !plat::ReadFileUpTo(*path, kBtmLooseFileLimit, bytes) || bytes.empty()) return -1;
  return Store(number, bytes.data(), bytes.size());
}
