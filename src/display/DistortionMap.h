#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "display/GrafPort.h"

class FastFile;

// One step of a distortion animation: a horizontal displacement per row, in
// pixels, negative to the left.
class DistortionFrame {
 public:
  // Marker values of the authored frames.
  static constexpr uint8_t kReferenceMarker = 10;
  static constexpr uint8_t kDisplacedMarker = 11;

  int32_t ElementAt(int32_t i) const {
    return i >= 0 && i < static_cast<int32_t>(rows_.size()) ? rows_[static_cast<size_t>(i)] : 0;
  }
  int32_t GetCount() const { return static_cast<int32_t>(rows_.size()); }
  // Rebuilds the displacements from an 8-bit marker image: the reference
  // column (the first marker 10 found while it is still 0, kept from row to
  // row) and each row's last marker 11 give the row's displacement.
  void BuildFromPixMap(const PixMap& pixmap);
  void CopyFrom(const DistortionFrame& other) { rows_ = other.rows_; }
  void Clear() { rows_.clear(); }

 private:
  std::vector<int32_t> rows_;
};

// The frames of one distortion map, by frame number.
class DistortionMap {
 public:
  static constexpr int32_t kGrowStep = 128;

  DistortionMap() = default;
  ~DistortionMap();
  DistortionMap(const DistortionMap&) = delete;
  DistortionMap& operator=(const DistortionMap&) = delete;

  void SetFrame(int32_t f, const PixMap& pixmap);
  DistortionFrame* GetFrame(int32_t f) const;
  int32_t GetFrameCount() const { return highest_ + 1; }
  int32_t GetCapacity() const { return static_cast<int32_t>(frames_.size()); }

 private:
  std::vector<DistortionFrame*> frames_;
  int32_t highest_ = -1;
};

// Every distortion map of the national archive ("dist%03d.epf"), loaded at
// start-up and read-only afterwards.
class DistortionMapMan {
 public:
  static constexpr int32_t kGrowStep = 128;
  static constexpr int32_t kMaxMaps = 1000;  // three-digit file names

  DistortionMapMan();
  ~DistortionMapMan();
  DistortionMapMan(const DistortionMapMan&) = delete;
  DistortionMapMan& operator=(const DistortionMapMan&) = delete;

  static DistortionMapMan* GetInstance() { return instance_; }
  // Creates the manager (once) and loads maps 0, 1, 2, ... until one fails.
  static void Create();

  // The reader of the marker images: frame count and size of an EPF file,
  // and one frame as an 8-bit pixel map. The image library provides it.
  struct Hooks {
    // False when the file is missing.
    std::function<bool(const char* name, FastFile* archive, int32_t* width, int32_t* height, int32_t* frameCount)>
        readHeader;
    // The pixel map stays valid until the next call.
    std::function<bool(const char* name, int32_t frame, FastFile* archive, PixMap* out)> loadFrame;
  };
  static void SetHooks(Hooks hooks);
  static const Hooks& GetHooks();

  int32_t Load(int32_t n, const char* name, FastFile* archive);
  DistortionFrame* GetFrame(int32_t m, int32_t f) const;
  int32_t GetFrameCount(int32_t m) const;
  int32_t GetMapCapacity() const { return static_cast<int32_t>(maps_.size()); }

 private:
  static inline DistortionMapMan* instance_ = nullptr;
  std::vector<DistortionMap*> maps_;
};
