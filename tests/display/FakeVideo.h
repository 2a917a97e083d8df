#pragma once
// A stand-in video decoder: the first byte of the data is the frame count
// ('X' = data it refuses). It fills the frame with the number of the frame
// and logs what it is asked.
#include <memory>
#include <string>
#include <vector>

#include "platform/Video.h"

struct FakeVideoLog {
  std::vector<std::string> calls;
  int waitsLeft = 0;  // Wait answers "not yet" this many times
};

inline FakeVideoLog& FakeVideo() {
  static FakeVideoLog log;
  return log;
}

class FakeDecoder : public plat::video::VideoDecoder {
 public:
  FakeDecoder(int32_t frames, bool sound) : frames_(frames) {
    FakeVideo().calls.push_back("open " + std::to_string(frames) + (sound ? " sound" : ""));
  }
  ~FakeDecoder() override { FakeVideo().calls.push_back("close"); }
  int32_t FrameCount() const override { return frames_; }
  bool Wait() override {
    if (FakeVideo().waitsLeft > 0) {
      --FakeVideo().waitsLeft;
      return true;
    }
    return false;
  }
  bool DoFrame() override {
    FakeVideo().calls.push_back("frame " + std::to_string(current_));
    return true;
  }
  void CopyToBuffer(uint16_t* dest, int32_t pitch, int32_t width, int32_t height, plat::PixelFormat) override {
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) dest[y * (pitch / 2) + x] = static_cast<uint16_t>(current_ + 1);
  }
  void NextFrame() override { ++current_; }
  void SetSoundOnOff(bool on) override { FakeVideo().calls.push_back(on ? "sound on" : "sound off"); }

  static void Install() {
    FakeVideo() = {};
    plat::video::SetDecoderFactory([](const uint8_t* data, size_t, bool sound) -> std::unique_ptr<VideoDecoder> {
      if (data[0] == 'X') return nullptr;
      return std::make_unique<FakeDecoder>(data[0], sound);
    });
  }

 private:
  int32_t frames_;
  int32_t current_ = 0;
};
