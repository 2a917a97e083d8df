#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Display.h"

// The video layer: a video opened from bytes in memory (the archive's
// mapping, kept alive by the caller), decoded frame by frame with the file's
// own pacing, each frame scaled into a 16-bit buffer, its sound played
// through the audio layer.
//
// The real decoder is libavformat/libavcodec over a custom I/O context that
// reads the memory; tests install a fake through SetDecoderFactory.
namespace plat::video {

class VideoDecoder {
 public:
  virtual ~VideoDecoder() = default;
  virtual int32_t FrameCount() const = 0;
  // True while the next frame is not due yet.
  virtual bool Wait() = 0;
  // Decodes the current frame; false when it could not be decoded.
  virtual bool DoFrame() = 0;
  // Writes the decoded frame, scaled to width x height, into a 16-bit
  // buffer of the given pitch (bytes) and pixel format.
  virtual void CopyToBuffer(uint16_t* dest, int32_t pitch, int32_t width, int32_t height, PixelFormat format) = 0;
  virtual void NextFrame() = 0;
  virtual void SetSoundOnOff(bool on) = 0;
};

using DecoderFactory = std::function<std::unique_ptr<VideoDecoder>(const uint8_t* data, size_t size, bool sound)>;

// Null when the data is not a video that can be decoded here (the reason in
// LastError). With sound, the video's sound goes to the audio layer's open
// driver (none: no sound).
std::unique_ptr<VideoDecoder> OpenVideo(const uint8_t* data, size_t size, bool sound);
std::string LastError();

// Replaces the decoder (tests); an empty factory restores the real one.
void SetDecoderFactory(DecoderFactory factory);

}  // namespace plat::video
