/*
 * Reads monster sprite files in place and turns their frames into PixMaps. LoadMemory checks the
 * header, the optional motion block and the frame table against the data size, and keeps pointers
 * into the caller's bytes. Those bytes must therefore outlive the image. The frame accessors look
 * up 16-byte table entries, and GetFramePixMap checks each frame's pixel span against the pixel
 * area before returning it. MonsterImageLib maps a monster number, motion, facing and step to a
 * file and a frame index. FuzzMpf drives every accessor over arbitrary bytes.
 */
#include "display/MpfImage.h"

#include <cstdio>

#include "core/ByteOrder.h"
#include "core/FastFile.h"
#include "display/ImageLib.h"

const ClassInfo MonsterImageLib::classInfo{nullptr, &LObject::classInfo};

namespace {
int16_t I16(const uint8_t* p) { return static_cast<int16_t>(LoadLE16(p)); }
}  // namespace

// A signed 16-bit word at offset 1, right after the frame-count byte.
int16_t MpfImage::GetHeaderWord() const { return header_ ? I16(header_ + 1) : 0; }

bool MpfImage::Load(FastFile* archive, const char* name, int32_t* paletteId) {
  uint32_t size = 0;
  const uint8_t* data = archive && name ? archive->FindEntryData(name, &size) : nullptr;
  return LoadMemory(data, size, paletteId);
}

// The image is emptied first, so a failed load leaves nothing usable behind. Byte offsets 11 and
// 12 lie inside the 17-byte header that has just been checked.
bool MpfImage::LoadMemory(const uint8_t* data, size_t size, int32_t* paletteId) {
  *this = MpfImage{};
  if (!data || size < kHeaderSize) return false;
  size_t at = kHeaderSize;
  uint8_t starts[3], lengths[3];
  // With the mark, three start/length pairs follow the header. Without it, all three motions share
  // the header's start and length bytes.
  if (data[11] == kMotionBlockMark) {
    if (size < kHeaderSize + kMotionBlockSize) return false;
    for (int i = 0; i < 3; ++i) {
      starts[i] = data[at + 2 * i];
      lengths[i] = data[at + 2 * i + 1];
    }
    at += kMotionBlockSize;
  } else {
    for (int i = 0; i < 3; ++i) {
      starts[i] = data[11];
      lengths[i] = data[12];
    }
  }
  const size_t count = data[0];
  // at <= size at this point, so the subtraction cannot wrap. For example, 10 frames need 160
  // table bytes after at.
  if (size - at < count * kEntrySize) return false;
  header_ = data;
  table_ = data + at;
  pixels_ = table_ + count * kEntrySize;
  pixelBytes_ = size - at - count * kEntrySize;
  for (int i = 0; i < 3; ++i) {
    motionStart_[i] = starts[i];
    motionLength_[i] = lengths[i];
  }
  // A last entry whose four bounds words are all 0xFFFF gives its u32 as the palette number. That
  // entry still counts as a frame; without it the palette number stays 0.
  if (count > 0) {
    const uint8_t* last = table_ + (count - 1) * kEntrySize;
    if (LoadLE16(last) == 0xFFFF && LoadLE16(last + 2) == 0xFFFF && LoadLE16(last + 4) == 0xFFFF && LoadLE16(last + 6) == 0xFFFF)
      paletteNumber_ = static_cast<int32_t>(LoadLE32(last + 12));
  }
  const int32_t id = GetImageServices()->MonsterPaletteId(paletteNumber_);
  paletteId_ = static_cast<uint32_t>(id);
  if (paletteId) *paletteId = id;
  return true;
}

const uint8_t* MpfImage::Entry(int32_t f) const {
  if (!table_ || f < 0 || f >= GetFrameCount()) return nullptr;
  return table_ + static_cast<size_t>(f) * kEntrySize;
}

void MpfImage::GetFrameRect(int32_t f, Rect* out) const {
  const uint8_t* e = Entry(f);
  *out = e ? Rect{I16(e + 2), I16(e), I16(e + 6), I16(e + 4)} : Rect{};
}

void MpfImage::GetFrameOrigin(int32_t f, Point* out) const {
  const uint8_t* e = Entry(f);
  *out = e ? Point{I16(e + 10), I16(e + 8)} : Point{};
}

// pBaseAddr is cleared first, so every false return leaves it null. The span check is done in 64
// bits; for example, a 20×30 frame at offset 1000 needs at least 1,600 pixel bytes. Rows are
// packed, so rowBytes equals the width.
bool MpfImage::GetFramePixMap(int32_t f, PixMap* out) const {
  out->pBaseAddr = nullptr;
  const uint8_t* e = Entry(f);
  if (!e) return false;
  Rect r;
  GetFrameRect(f, &r);
  // Zero-width or zero-height frames pass; inverted rectangles are refused.
  if (r.bottom < r.top || r.right < r.left) return false;
  const uint64_t offset = LoadLE32(e + 12);
  if (offset + static_cast<uint64_t>(r.Width()) * static_cast<uint64_t>(r.Height()) > pixelBytes_) return false;
  out->pBaseAddr = const_cast<uint8_t*>(pixels_ + offset);
  out->rowBytes = r.Width();
  out->bounds = r;
  out->maskSize = 0;
  out->pMask = nullptr;
  out->hotSpotH = I16(e + 8);
  out->hotSpotV = I16(e + 10);
  return true;
}

// Motions 0 and 2 show the idle range, or the walk start without stepping when no idle range
// exists. Motion 1 is walk and motion 3 is the first motion range. The step wraps modulo the range
// length. Facings 1 and 2 take the block right after the range, unless that passes the frame
// count. For example, walk start 4 and length 6 at step 8 give 6; facing 1 gives 12, or 6 again
// when there are 12 frames or fewer.
int32_t MonsterImageLib::FrameIndex(const MpfImage& mpf, int32_t motion, int32_t facing, int32_t step) {
  if (step < 0 || facing < 0 || facing > 3) return -1;
  const bool alternate = facing == 1 || facing == 2;
  int32_t start, length;
  switch (motion) {
    case 0:
    case 2:
      if (mpf.GetIdleLength() > 0) {
        start = mpf.GetIdleStart() + step % mpf.GetIdleLength();
        length = mpf.GetIdleLength();
      } else {
        start = mpf.GetWalkStart();
        length = mpf.GetWalkLength();
      }
      break;
    case 1:
      if (mpf.GetWalkLength() == 0) return -1;
      start = mpf.GetWalkStart() + step % mpf.GetWalkLength();
      length = mpf.GetWalkLength();
      break;
    case 3:
      if (mpf.GetMotionLength(0) == 0) return -1;
      start = mpf.GetMotionStart(0) + step % mpf.GetMotionLength(0);
      length = mpf.GetMotionLength(0);
      break;
    default: return -1;
  }
  int32_t f = start;
  if (alternate) {
    f += length;
    if (f >= mpf.GetFrameCount()) f -= length;
  }
  return f;
}

// Numbers 0x4000 to 0x4000+999 map to files mns000 to mns999. The file is loaded on each call, and
// its palette id is written into out->paletteId.
void MonsterImageLib::GetFrame(int32_t number, int32_t motion, int32_t facing, int32_t step, PixMap* out) {
  const int32_t kind = number - kFirstMonster;
  MpfImage mpf;
  char name[32];
  if (kind < 0 || kind > 999) {
    out->pBaseAddr = nullptr;
    return;
  }
  std::snprintf(name, sizeof name, "mns%03d.mpf", kind);
  if (!mpf.Load(GetHadesArchive(), name, &out->paletteId)) {
    out->pBaseAddr = nullptr;
    return;
  }
  const int32_t f = FrameIndex(mpf, motion, facing, step);
  if (!mpf.GetFramePixMap(f, out)) {
    out->pBaseAddr = nullptr;
    out->rowBytes = 0;
    out->bounds = Rect{};
  }
}

// Rejected input counts as passing. Frames -1 and GetFrameCount() probe the out-of-range paths.
// Every returned span must lie inside data, and the volatile sink forces each pixel to be read.
bool FuzzMpf(const uint8_t* data, size_t size) {
  MpfImage mpf;
  int32_t id = 0;
  if (!mpf.LoadMemory(data, size, &id)) return true;
  volatile uint8_t sink = 0;
  for (int32_t f = -1; f <= mpf.GetFrameCount(); ++f) {
    PixMap map;
    Rect r;
    Point p;
    mpf.GetFrameRect(f, &r);
    mpf.GetFrameOrigin(f, &p);
    if (!mpf.GetFramePixMap(f, &map)) continue;
    const uint8_t* last = map.pBaseAddr + static_cast<size_t>(map.rowBytes) * map.bounds.Height();
    if (map.pBaseAddr < data || last > data + size) return false;
    for (const uint8_t* q = map.pBaseAddr; q < last; ++q) sink = sink ^ *q;
  }
  // Motions -1 and 4 exercise the unknown-motion path.
  for (int32_t motion = -1; motion <= 4; ++motion)
    for (int32_t facing = 0; facing < 4; ++facing)
      for (int32_t step = 0; step < 8; ++step) {
        const int32_t f = MonsterImageLib::FrameIndex(mpf, motion, facing, step);
        PixMap map;
        mpf.GetFramePixMap(f, &map);
      }
  return true;
}
