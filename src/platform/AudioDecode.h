#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Decoders behind the audio layer: WAV (own parser) and MP3 (libmpg123), read
// from memory or through caller-supplied file callbacks, converted to the
// mixer's format (22,050 Hz, 16-bit, interleaved stereo) by a linear
// resampler. Every length and offset in a file is checked against what is
// actually there: malformed input is refused, never read past.
namespace plat::audio {

constexpr int kMixRate = 22050;

// Where a decoder reads its bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes; 0 at the end or on failure.
  virtual size_t Read(void* buffer, size_t n) = 0;
  // Position from the start after the move (whence 0 start, 1 current,
  // 2 end); -1 on failure.
  virtual int64_t Seek(int64_t offset, int whence) = 0;
};

// A source over bytes the caller keeps alive.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t Read(void* buffer, size_t n) override;
  int64_t Seek(int64_t offset, int whence) override;

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Produces interleaved stereo 16-bit frames at the file's own rate.
class PcmDecoder {
 public:
  virtual ~PcmDecoder() = default;
  // Frames decoded into out (at most maxFrames); 0 at the end of the data,
  // -1 on a decoding error.
  virtual long Read(int16_t* out, size_t maxFrames) = 0;
  // Back to the first frame; false when the source cannot seek.
  virtual bool Rewind() = 0;
  virtual int Rate() const = 0;
};

// The WAV reader: RIFF/WAVE with a PCM "fmt " chunk (1 or 2 channels, 8 or
// 16 bits, a rate of 1,000 to 192,000 Hz) and a "data" chunk. Null (and why
// in *error) for anything else.
std::unique_ptr<PcmDecoder> OpenWav(std::unique_ptr<ByteSource> source, std::string* error);
// The MP3 reader; null when no frame can be found.
std::unique_ptr<PcmDecoder> OpenMp3(std::unique_ptr<ByteSource> source, std::string* error);
// Chooses by content: "RIFF" is WAV, anything else is tried as MP3.
std::unique_ptr<PcmDecoder> OpenAny(std::unique_ptr<ByteSource> source, std::string* error);

// Converts a decoder's frames to kMixRate.
class Resampler {
 public:
  explicit Resampler(std::unique_ptr<PcmDecoder> decoder) : decoder_(std::move(decoder)) {}
  // Frames written (at most frames); fewer only at the end of the data (or
  // on a decoding error, which ends the data).
  size_t Pull(int16_t* out, size_t frames);
  bool Rewind();
  bool Failed() const { return failed_; }

 private:
  bool Fill();

  std::unique_ptr<PcmDecoder> decoder_;
  std::vector<int16_t> buffer_;  // source frames not yet passed
  double pos_ = 0;               // in source frames, from buffer_'s start
  bool ended_ = false;
  bool failed_ = false;
};

// A whole sound decoded at once (sound effects). The longest accepted is
// ten minutes; longer data is refused.
bool DecodeWhole(std::unique_ptr<PcmDecoder> decoder, std::vector<int16_t>& frames, std::string* error);

}  // namespace plat::audio
