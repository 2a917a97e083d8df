#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The screenshot album: up to 100 small titled pictures of one player, kept
// in "album.dat" of the player's folder. The file holds a 64-byte header,
// one 96-byte record per slot and the zlib streams of the used slots' RGB565
// pictures, back to back. An open album holds every picture twice: the
// stored stream and, decoded, in the display's pixel format, ready to draw.
// AlbumFile is the one reader and writer of the file; it keeps the file open
// only inside Open, Create and Save.

// The header as on disk (little-endian u32 fields, then reserved bytes that
// are carried through as read).
struct AlbumHeader {
  uint32_t slotCount = 0;
  uint32_t lastSnapshot = 0;  // seconds since 1970 UTC of the last automatic picture; 0 = none
  uint32_t recordOffset = 0;  // of the first slot record
  uint32_t dataOffset = 0;    // of the picture data area
  uint8_t reserved[48] = {};
};

// One slot: the fields of its 96-byte record, its stored stream and its
// decoded picture. A used slot (flags bit 0) has a nonzero width, height and
// size and holds its stream; its picture is empty when the stream would not
// decode. A free slot holds nothing; its offset and title mean nothing.
class AlbumSlot {
 public:
  static constexpr uint32_t kUsed = 1;
  static constexpr size_t kRecordSize = 96;
  static constexpr size_t kTitleSize = 76;  // 75 bytes and the zero

  bool IsUsed() const { return (flags & kUsed) != 0; }
  // Replaces the slot's content with a copy of a stream of the given
  // picture size, decoded for the pixel format (2: RGB555); no bytes or a
  // zero size, width or height leave the slot free.
  void Fill(const uint8_t* bytes, uint32_t byteCount, uint32_t pictureWidth, uint32_t pictureHeight,
            int32_t pixelFormat);
  // Frees both blocks and leaves the slot free; offset and title stay.
  void Empty();

  uint32_t flags = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t offset = 0;  // of the stream, from the start of the data area
  uint32_t size = 0;    // of the stream in bytes
  char title[kTitleSize] = {};
  std::vector<uint8_t> compressed;
  std::vector<uint16_t> picture;  // width x height pixels, or empty
};

class AlbumFile {
 public:
  static constexpr uint32_t kSlotCount = 100;  // of every album made here; a file may hold 1 to 100
  static constexpr uint32_t kHeaderSize = 64;
  static constexpr uint32_t kNewFileSize = kHeaderSize + kSlotCount * AlbumSlot::kRecordSize;  // 9,664
  static constexpr int32_t kMaxSide = 256;        // pictures are at most 256 x 256
  static constexpr size_t kMaxTitleBytes = AlbumSlot::kTitleSize - 1;
  static constexpr size_t kPathBytes = 128;       // the path with its terminating zero

  AlbumFile() = default;
  // Closes without saving.
  virtual ~AlbumFile();
  AlbumFile(const AlbumFile&) = delete;
  AlbumFile& operator=(const AlbumFile&) = delete;

  // Reads ".\<folder>\album.dat" whole: 1, or 0 with the album closed. The
  // folder is one path component (the player's name); separators, ':' and
  // ".." are refused, and so is a path of 128 bytes or more.
  uint32_t Open(std::string_view folder);
  // Reads an album from bytes in memory, as Open reads the file (checks and
  // fuzzing); such an album has no file, so Save returns 0.
  uint32_t OpenBytes(const uint8_t* data, size_t size);
  // Writes a new empty album (creating the folder) and opens it; the result
  // of that open. An existing file that does not read is first kept as
  // "album.bad" (replacing an older one); when it cannot be kept, nothing
  // is written and the result is 0.
  uint32_t Create(std::string_view folder);
  // Writes the whole file atomically when something changed: 1 when written
  // or nothing to write; 0 when closed or the file could not be written (the
  // old file stays and the album stays dirty).
  uint32_t Save();
  // 1 when it was open (changes not saved are dropped); 0 when closed.
  uint32_t Close();

  // Stores width x height pixels of the display's format in the lowest free
  // slot: the slot, or -1 (closed, a side of 0 or above 256, no free slot, a
  // compression failure). On an RGB555 display the caller's pixels are
  // converted to RGB565 in place, unless the size is refused. A nonzero stamp
  // sets the last-snapshot time to now. The title is left as it was.
  int32_t StoreImage(uint16_t* pixels, int32_t width, int32_t height, uint32_t stamp);
  // The decoded picture of a used slot with its size written; null otherwise
  // (outputs untouched). Valid until the slot changes or the album closes.
  const uint16_t* GetSlotPicture(int32_t slot, int32_t* width, int32_t* height) const;
  // The title of a used slot, or null.
  const char* GetSlotTitle(int32_t slot) const;
  // Sets a used slot's title, cut to 75 bytes on a character boundary.
  void SetSlotTitle(int32_t slot, const char* text);
  // 1 when a used slot was emptied; 0 otherwise.
  uint32_t DeleteSlot(int32_t slot);
  // Moves a used slot's picture and title onto another slot (whose picture
  // is dropped) and empties the first: 1, or 0 (also when both are one).
  uint32_t MoveSlot(int32_t from, int32_t to);

  bool IsOpen() const { return open_ != 0; }
  bool IsDirty() const { return dirty_ != 0; }
  const AlbumHeader& Header() const { return header_; }
  uint32_t LastSnapshotTime() const { return header_.lastSnapshot; }
  uint32_t SlotCount() const { return static_cast<uint32_t>(slots_.size()); }
  // The slot, or null when closed or out of range.
  const AlbumSlot* Slot(int32_t slot) const;

  // ".\<folder>\<file>", or empty when the folder is refused or the path
  // would not fit in 128 bytes with its zero.
  static std::string PathFor(std::string_view folder, std::string_view file);

 private:
  AlbumSlot* UsedSlot(int32_t slot);
  const AlbumSlot* UsedSlot(int32_t slot) const;
  // Reads the host file into this closed album; false leaves it closed.
  bool ReadFrom(const std::string& hostPath);
  bool Load(const uint8_t* data, size_t size);
  // The whole file as Save writes it; false when it cannot be laid out.
  bool Serialise(std::vector<uint8_t>& out);
  bool WriteFile(bool createFolder);
  void Discard();

  uint32_t open_ = 0;
  std::string path_;  // the system path, ".\<folder>\album.dat"
  AlbumHeader header_;
  std::vector<AlbumSlot> slots_;
  uint32_t dirty_ = 0;
};
