// The screenshot album file "album.dat": reading it whole with every offset
// and size checked against the file, the slot operations, and writing it
// back atomically.
#include "display/AlbumFile.h"

#include <zlib.h>

#include <cstring>
#include <optional>
#include <utility>

#include "core/ByteCursor.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/LocalTime.h"
#include "platform/Path.h"

namespace {

constexpr std::string_view kAlbumFileName = "album.dat";
constexpr std::string_view kAlbumBadName = "album.bad";

template <class T>
void AlbumFree(std::vector<T>& block) {
  // Swapping with an empty vector also releases the capacity, which clear() would keep.
  std::vector<T>().swap(block);
}

// A player's folder is one component of the program's folder.
bool AlbumFolderIsPlain(std::string_view folder) {
  // A ".." anywhere is refused, so a name such as "a..b" is refused too, not only the parent
  // component.
  if (folder.empty() || folder == "." || folder.find("..") != std::string_view::npos) return false;
  // '/', ':' and NUL are never part of a character; a backslash may be the
  // trail byte of a double-byte one, so characters are walked for it.
  for (char c : folder)
    if (c == '/' || c == ':' || c == '\0') return false;
  // The trail byte of each double-byte character is skipped, so a backslash is refused only where
  // it stands as a character of its own.
  for (size_t i = 0; i < folder.size(); ++i) {
    if (plat::IsDoubleByteAt(folder, i))
      ++i;
    else if (folder[i] == '\\')
      return false;
  }
  return true;
}

int32_t AlbumPixelFormat() { return VideoSystem::GetPixelFormat(); }

}  // namespace

void AlbumSlot::Empty() {
  AlbumFree(compressed);
  AlbumFree(picture);
  // Other flag bits, the offset and the title are kept. Width, height and size go to zero.
  flags &= ~kUsed;
  width = height = size = 0;
}

void AlbumSlot::Fill(const uint8_t* bytes, uint32_t byteCount, uint32_t pictureWidth, uint32_t pictureHeight,
                     int32_t pixelFormat) {
  Empty();
  // Because Empty runs first, refused input leaves the slot free rather than holding its old
  // picture.
  if (!bytes || byteCount == 0 || pictureWidth == 0 || pictureHeight == 0) return;
  flags |= kUsed;
  size = byteCount;
  width = pictureWidth;
  height = pictureHeight;
  // The stream is copied before decoding. A stream that fails to decode is still kept and written
  // back on save.
  compressed.assign(bytes, bytes + byteCount);
  // A size beyond what any picture here has is not decoded (no block of a
  // size the file chose is made); the slot keeps its stream.
  if (width > static_cast<uint32_t>(AlbumFile::kMaxSide) || height > static_cast<uint32_t>(AlbumFile::kMaxSide)) return;
  const size_t pixels = static_cast<size_t>(width) * height;
  // The stream holds two bytes per pixel, so a 256x256 picture expects 131,072 bytes. Any other
  // decoded size leaves the picture empty while the slot stays used.
  std::vector<uint8_t> raw(pixels * 2);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, compressed.data(), static_cast<uLong>(size)) != Z_OK || rawSize != raw.size())
    return;
  picture.resize(pixels);
  const bool to555 = pixelFormat == kPixelFormat555;
  for (size_t i = 0; i < pixels; ++i) {
    const uint16_t p = LoadLE16(raw.data() + 2 * i);
    // Streams are always RGB565. Only an RGB555 display converts each pixel; any other format
    // keeps the value as stored.
    picture[i] = to555 ? Pixel565To555(p) : p;
  }
}

AlbumFile::~AlbumFile() { Close(); }

std::string AlbumFile::PathFor(std::string_view folder, std::string_view file) {
  if (!AlbumFolderIsPlain(folder)) return {};
  std::string path = ".\\";
  path.append(folder);
  path += '\\';
  path.append(file);
  // ".\" (2 bytes), the folder, "\" and "album.dat" (9 bytes) give 12 bytes plus the folder. A
  // 115-byte folder gives 127 and fits; 116 gives 128 and is refused.
  if (path.size() >= kPathBytes) return {};
  return path;
}

void AlbumFile::Discard() {
  open_ = 0;
  dirty_ = 0;
  header_ = AlbumHeader{};
  // path_ is kept; only the album's state goes.
  std::vector<AlbumSlot>().swap(slots_);
}

uint32_t AlbumFile::Close() {
  const uint32_t was = open_;
  Discard();
  return was ? 1 : 0;
}

uint32_t AlbumFile::Open(std::string_view folder) {
  // Closing first means a failed open leaves the album closed. Changes not saved are dropped.
  Close();
  path_ = PathFor(folder, kAlbumFileName);
  if (path_.empty()) return 0;
  const std::optional<std::string> host = plat::FindFile(path_);
  if (!host || !ReadFrom(*host)) return 0;
  return 1;
}

uint32_t AlbumFile::OpenBytes(const uint8_t* data, size_t size) {
  Close();
  path_.clear();
  if (!Load(data, size)) {
    Discard();
    return 0;
  }
  open_ = 1;
  return 1;
}

bool AlbumFile::ReadFrom(const std::string& hostPath) {
  plat::MappedFile file;
  // Fill copies each stream, so nothing refers to the file's bytes once Load returns.
  if (!file.Open(hostPath) || !Load(file.Data(), file.Size())) {
    Discard();
    return false;
  }
  open_ = 1;
  dirty_ = 0;
  return true;
}

bool AlbumFile::Load(const uint8_t* data, size_t size) {
  LEReader r(data, size);
  AlbumHeader h;
  h.slotCount = r.ReadU32();
  h.lastSnapshot = r.ReadU32();
  h.recordOffset = r.ReadU32();
  h.dataOffset = r.ReadU32();
  r.CopyTo(h.reserved, sizeof h.reserved);
  // The fixed fields and reserved bytes make up the 64-byte header. A slot count of 0 or above
  // 100, or a data area starting past the end, refuses the whole file.
  if (!r.Ok() || h.slotCount < 1 || h.slotCount > kSlotCount || h.dataOffset > size) return false;
  // Records may sit anywhere in the file; an offset past the end refuses it.
  if (!r.Seek(h.recordOffset)) return false;
  // Slots are built in a local vector, so the album's state changes only when the whole file has
  // passed.
  std::vector<AlbumSlot> slots(h.slotCount);
  for (AlbumSlot& s : slots) {
    s.flags = r.ReadU32();
    s.width = r.ReadU32();
    s.height = r.ReadU32();
    s.offset = r.ReadU32();
    s.size = r.ReadU32();
    r.CopyTo(s.title, sizeof s.title);
    // The last title byte is forced to zero whatever the file holds.
    s.title[kMaxTitleBytes] = '\0';
  }
  if (!r.Ok()) return false;
  const int32_t format = AlbumPixelFormat();
  for (AlbumSlot& s : slots) {
    if (!s.IsUsed()) continue;
    // The sum is taken in 64 bits so it cannot wrap. A data offset of 0xFFFFFF00 plus a slot
    // offset of 0x200 would give 0x100 in 32 bits.
    const uint64_t at = uint64_t{h.dataOffset} + s.offset;
    // Testing against size - at avoids overflow. One used slot with no bytes, or one that runs
    // past the end, refuses the whole file.
    if (s.size == 0 || at > size || s.size > size - at) return false;
    const uint32_t byteCount = s.size;
    // A used record with a zero width or height becomes a free slot here, since Fill clears its
    // used bit.
    s.Fill(data + at, byteCount, s.width, s.height, format);
  }
  header_ = h;
  slots_ = std::move(slots);
  return true;
}

bool AlbumFile::Serialise(std::vector<uint8_t>& out) {
  const auto count = static_cast<uint32_t>(slots_.size());
  uint64_t data = 0;
  // Offsets are recomputed in slot order, packing the used streams back to back. This rewrites
  // each used slot's offset field.
  for (AlbumSlot& s : slots_) {
    if (!s.IsUsed()) continue;
    if (data > UINT32_MAX) return false;
    s.offset = static_cast<uint32_t>(data);
    data += s.compressed.size();
  }
  // Records always follow the header directly. For 100 slots the data area starts at 64 + 9,600 =
  // 9,664, whatever offsets were read.
  const uint64_t dataOffset = kHeaderSize + uint64_t{count} * AlbumSlot::kRecordSize;
  if (dataOffset + data > UINT32_MAX) return false;
  out.clear();
  out.reserve(static_cast<size_t>(dataOffset + data));
  LEWriter w(out, static_cast<size_t>(dataOffset + data));
  w.PutU32(count);
  w.PutU32(header_.lastSnapshot);
  w.PutU32(kHeaderSize);
  w.PutU32(static_cast<uint32_t>(dataOffset));
  w.PutBytes(header_.reserved, sizeof header_.reserved);
  for (const AlbumSlot& s : slots_) {
    w.PutU32(s.flags);
    w.PutU32(s.width);
    w.PutU32(s.height);
    w.PutU32(s.offset);
    w.PutU32(s.size);
    w.PutBytes(s.title, sizeof s.title);
  }
  // Streams are written in the same order their offsets were given out.
  for (const AlbumSlot& s : slots_)
    if (s.IsUsed() && !s.compressed.empty()) w.PutBytes(s.compressed.data(), s.compressed.size());
  return w.Ok();
}

bool AlbumFile::WriteFile(bool createFolder) {
  std::vector<uint8_t> bytes;
  if (path_.empty() || !Serialise(bytes)) return false;
  const std::string host = plat::PathForWrite(path_, createFolder);
  if (host.empty() || !plat::AtomicWriteFile(host, bytes.data(), bytes.size())) return false;
  // The header's offsets are updated only after a successful write, so they match the file now on
  // disk.
  header_.recordOffset = kHeaderSize;
  header_.dataOffset = kHeaderSize + static_cast<uint32_t>(slots_.size() * AlbumSlot::kRecordSize);
  dirty_ = 0;
  return true;
}

uint32_t AlbumFile::Save() {
  if (!open_) return 0;
  // A clean album reports success without touching the file.
  if (!dirty_) return 1;
  return WriteFile(false) ? 1 : 0;
}

uint32_t AlbumFile::Create(std::string_view folder) {
  Close();
  path_ = PathFor(folder, kAlbumFileName);
  if (path_.empty()) return 0;
  // One damaged byte must not cost every picture: a file that does not read
  // is set aside before the new one takes its name.
  if (const std::optional<std::string> existing = plat::FindFile(path_)) {
    // The probe is a separate album, so the check leaves this one's state alone. A file that reads
    // is replaced by the new empty album without being kept.
    AlbumFile probe;
    if (!probe.ReadFrom(*existing)) {
      const std::string bad = plat::PathForWrite(PathFor(folder, kAlbumBadName), false);
      // When the unreadable file cannot be moved aside, the result is 0 with this album closed and
      // nothing written.
      if (bad.empty() || !plat::RenameFile(*existing, bad)) return 0;
    }
  }
  open_ = 1;
  header_ = AlbumHeader{};
  header_.slotCount = kSlotCount;
  header_.recordOffset = kHeaderSize;
  // A new file has 100 empty records and no streams, so its data area begins at its end.
  header_.dataOffset = kNewFileSize;
  slots_.assign(kSlotCount, AlbumSlot{});
  dirty_ = 1;
  WriteFile(true);  // a failed write shows in the open that follows
  // Open closes and rereads, so the album's state comes only from what is on disk.
  return Open(folder);
}

const AlbumSlot* AlbumFile::Slot(int32_t slot) const {
  if (!open_ || slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return nullptr;
  return &slots_[static_cast<size_t>(slot)];
}

const AlbumSlot* AlbumFile::UsedSlot(int32_t slot) const {
  const AlbumSlot* s = Slot(slot);
  return s && s->IsUsed() ? s : nullptr;
}

// The non-const overload reuses the const checks.
AlbumSlot* AlbumFile::UsedSlot(int32_t slot) { return const_cast<AlbumSlot*>(std::as_const(*this).UsedSlot(slot)); }

int32_t AlbumFile::StoreImage(uint16_t* pixels, int32_t width, int32_t height, uint32_t stamp) {
  if (!open_) return -1;
  // Sizes are checked before any conversion, so refused sizes leave the caller's pixels as they
  // were.
  if (!pixels || width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return -1;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  const int32_t format = AlbumPixelFormat();
  if (format == kPixelFormat555)
    for (size_t i = 0; i < count; ++i) pixels[i] = Pixel555To565(pixels[i]);
  size_t free = 0;
  while (free < slots_.size() && slots_[free].IsUsed()) ++free;
  if (free == slots_.size()) return -1;
  std::vector<uint8_t> raw(count * 2);
  for (size_t i = 0; i < count; ++i) StoreLE16(raw.data() + 2 * i, pixels[i]);
  // compressBound gives the worst-case size. compress writes the actual size back into packedSize.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return -1;
  // Fill decodes the new stream again for the display, so the slot's picture comes from the stored
  // stream, not from the caller's pixels.
  slots_[free].Fill(packed.data(), static_cast<uint32_t>(packedSize), static_cast<uint32_t>(width),
                    static_cast<uint32_t>(height), format);
  dirty_ = 1;
  // The wall-clock seconds are cut to 32 bits.
  if (stamp) header_.lastSnapshot = static_cast<uint32_t>(plat::WallClockSeconds());
  return static_cast<int32_t>(free);
}

const uint16_t* AlbumFile::GetSlotPicture(int32_t slot, int32_t* width, int32_t* height) const {
  const AlbumSlot* s = UsedSlot(slot);
  if (!s || s->picture.empty()) return nullptr;
  if (width) *width = static_cast<int32_t>(s->width);
  if (height) *height = static_cast<int32_t>(s->height);
  return s->picture.data();
}

const char* AlbumFile::GetSlotTitle(int32_t slot) const {
  const AlbumSlot* s = UsedSlot(slot);
  return s ? s->title : nullptr;
}

void AlbumFile::SetSlotTitle(int32_t slot, const char* text) {
  AlbumSlot* s = UsedSlot(slot);
  if (!s || !text) return;
  const std::string_view cut = plat::CutText(text, kMaxTitleBytes);
  // The cut is at most 75 bytes, so the zero lands within the 76-byte title.
  std::memcpy(s->title, cut.data(), cut.size());
  s->title[cut.size()] = '\0';
  dirty_ = 1;
}

uint32_t AlbumFile::DeleteSlot(int32_t slot) {
  AlbumSlot* s = UsedSlot(slot);
  if (!s) return 0;
  s->Empty();
  dirty_ = 1;
  return 1;
}

uint32_t AlbumFile::MoveSlot(int32_t from, int32_t to) {
  // A move onto itself would drop the very picture it is to copy.
  if (from == to || !Slot(to)) return 0;
  AlbumSlot* source = UsedSlot(from);
  if (!source) return 0;
  AlbumSlot& target = slots_[static_cast<size_t>(to)];
  // The target copies the source's stream before the source is emptied, since Empty frees that
  // stream.
  target.Fill(source->compressed.data(), source->size, source->width, source->height, AlbumPixelFormat());
  // All 76 title bytes are copied, including the zero.
  std::memcpy(target.title, source->title, sizeof target.title);
  source->Empty();
  dirty_ = 1;
  return 1;
}
