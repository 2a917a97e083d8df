#pragma once
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"
#include "display/GrafPort.h"

class FastFile;

// A monster sprite file read in place (pointers into the archive mapping).
//
// Layout (little-endian): u8 frameCount, i16 word, 6 bytes, u8 walkStart,
// walkLength, motionStart (255: a motion block follows), motionLength,
// idleStart, idleAltLength, idleLength, idleRate; the motion block of three
// {u8 start, u8 length} pairs when byte 11 is 255; frameCount entries of 16
// bytes {i16 left, top, right, bottom, originX, originY; u32 pixelOffset};
// then the 8-bit pixels. A last entry of four 0xFFFF words names the
// monster palette in its u32.
//
// Load checks the header and the table against the entry's size; each frame
// is checked against the pixel data before a PixMap is made of it.
class MpfImage {
 public:
  static constexpr size_t kHeaderSize = 17;
  static constexpr size_t kMotionBlockSize = 6;
  static constexpr size_t kEntrySize = 16;
  static constexpr uint8_t kMotionBlockMark = 255;

  MpfImage() = default;

  // False (and the image emptied) when the entry is missing or malformed.
  bool Load(FastFile* archive, const char* name, int32_t* paletteId);
  bool LoadMemory(const uint8_t* data, size_t size, int32_t* paletteId);
  bool IsLoaded() const { return header_ != nullptr; }

  int32_t GetFrameCount() const { return header_ ? header_[0] : 0; }
  int16_t GetHeaderWord() const;
  int32_t GetWalkStart() const { return Byte(9); }
  int32_t GetWalkLength() const { return Byte(10); }
  int32_t GetIdleStart() const { return Byte(13); }
  int32_t GetIdleAltLength() const { return Byte(14); }
  int32_t GetIdleLength() const { return Byte(15); }
  int32_t GetIdleRate() const { return Byte(16); }
  int32_t GetMotionStart(int i) const { return i >= 0 && i < 3 ? motionStart_[i] : 0; }
  int32_t GetMotionLength(int i) const { return i >= 0 && i < 3 ? motionLength_[i] : 0; }
  int32_t GetPaletteNumber() const { return paletteNumber_; }

  // Zeros for a frame outside the table.
  void GetFrameRect(int32_t f, Rect* out) const;
  void GetFrameOrigin(int32_t f, Point* out) const;
  // Fills pBaseAddr, rowBytes, bounds and the hot spot; false, pBaseAddr
  // null, for a frame outside the table or whose pixels lie outside the
  // pixel data.
  bool GetFramePixMap(int32_t f, PixMap* out) const;

 private:
  int32_t Byte(size_t i) const { return header_ ? header_[i] : 0; }
  const uint8_t* Entry(int32_t f) const;

  const uint8_t* header_ = nullptr;
  const uint8_t* table_ = nullptr;
  const uint8_t* pixels_ = nullptr;
  size_t pixelBytes_ = 0;
  uint8_t motionStart_[3] = {};
  uint8_t motionLength_[3] = {};
  int32_t paletteNumber_ = 0;
  uint32_t paletteId_ = 0;
};

// Monster frames from "mns%03d.mpf" of "hades.dat" (monster numbers start
// at 0x4000).
class MonsterImageLib : public LObject, public Singleton<MonsterImageLib> {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kFirstMonster = 0x4000;

  MonsterImageLib() = default;
  ~MonsterImageLib() override = default;

  // The frame index a motion, facing and step show; -1 when the motion is
  // unknown or its range is empty.
  static int32_t FrameIndex(const MpfImage& mpf, int32_t motion, int32_t facing, int32_t step);
  // pBaseAddr 0 when the file is missing or the frame cannot be shown.
  static void GetFrame(int32_t number, int32_t motion, int32_t facing, int32_t step, PixMap* out);
};

// Fuzz entry: loads the data and reads every frame and every motion;
// false only on an internal contradiction.
bool FuzzMpf(const uint8_t* data, size_t size);
