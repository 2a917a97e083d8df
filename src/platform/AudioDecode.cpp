/*
 * Turns encoded sound bytes into 16-bit stereo frames at kMixRate. A ByteSource feeds OpenAny,
 * which picks the WAV parser or the libmpg123 wrapper. The resulting PcmDecoder yields frames at
 * the file's own rate. Resampler pulls blocks from it and interpolates to the mix rate, and
 * DecodeWhole drains a Resampler into one buffer for sound effects. Each decoder owns its
 * ByteSource, so the source lives exactly as long as the decoder reading it.
 */
#include "platform/AudioDecode.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace plat::audio {

size_t MemorySource::Read(void* buffer, size_t n) {
  size_t left = size_ - pos_;
  size_t take = std::min(n, left);
  if (take) std::memcpy(buffer, data_ + pos_, take);
  pos_ += take;
  return take;
}

// Whence 0, 1 and 2 measure from the start, the current position and the end; any other value
// fails. A target before 0 or past size_ fails and leaves pos_ unchanged, while the end itself (to
// == size_) is allowed.
int64_t MemorySource::Seek(int64_t offset, int whence) {
  int64_t base = whence == 0 ? 0 : whence == 1 ? static_cast<int64_t>(pos_) : whence == 2 ? static_cast<int64_t>(size_) : -1;
  if (base < 0) return -1;
  int64_t to = base + offset;
  if (to < 0 || to > static_cast<int64_t>(size_)) return -1;
  pos_ = static_cast<size_t>(to);
  return to;
}

namespace {

// Little-endian readers for the RIFF headers. The top byte is widened before shifting so that a
// byte of 0x80 or more does not shift into an int's sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool ReadExact(ByteSource& s, void* buffer, size_t n) { return s.Read(buffer, n) == n; }

void SetError(std::string* error, const char* text) {
  if (error) *error = text;
}

class WavDecoder : public PcmDecoder {
 public:
  WavDecoder(std::unique_ptr<ByteSource> src, int rate, int channels, int bits, int64_t start, int64_t size)
      : src_(std::move(src)), rate_(rate), channels_(channels), bits_(bits), start_(start), size_(size) {}

  // Each call yields at most 4096 frames, since raw holds 4096 blocks of at most 4 bytes (stereo,
  // 16 bits). done_ counts the data chunk's bytes already consumed.
  long Read(int16_t* out, size_t maxFrames) override {
    const size_t block = static_cast<size_t>(channels_ * bits_ / 8);
    // For example, 10 bytes left of 16-bit stereo (block 4) gives 2 frames; a trailing partial
    // block is never read.
    size_t frames = std::min<size_t>(maxFrames, static_cast<size_t>(size_ - done_) / block);
    frames = std::min<size_t>(frames, 4096);
    if (frames == 0) return 0;
    uint8_t raw[4096 * 4];
    size_t got = src_->Read(raw, frames * block) / block;
    for (size_t i = 0; i < got; ++i) {
      const uint8_t* p = raw + i * block;
      int16_t l, r;
      if (bits_ == 8) {
        // 8-bit WAV is unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512. Mono sources are copied to both channels.
        l = static_cast<int16_t>((p[0] - 128) << 8);
        r = channels_ == 2 ? static_cast<int16_t>((p[1] - 128) << 8) : l;
      } else {
        l = static_cast<int16_t>(Le16(p));
        r = channels_ == 2 ? static_cast<int16_t>(Le16(p + 2)) : l;
      }
      out[2 * i] = l;
      out[2 * i + 1] = r;
    }
    done_ += static_cast<int64_t>(got * block);
    if (got < frames) done_ = size_;  // the source came up short: that is the end
    return static_cast<long>(got);
  }

  // Returns to the data chunk's first byte, not to the file's start.
  bool Rewind() override {
    if (src_->Seek(start_, 0) != start_) return false;
    done_ = 0;
    return true;
  }

  int Rate() const override { return rate_; }

 private:
  std::unique_ptr<ByteSource> src_;
  int rate_, channels_, bits_;
  int64_t start_, size_;
  int64_t done_ = 0;
};

// mpg123 reads through these, with the ByteSource as its handle.
mpg123_ssize_t Mp3Read(void* handle, void* buffer, size_t n) {
  return static_cast<mpg123_ssize_t>(static_cast<ByteSource*>(handle)->Read(buffer, n));
}
// The offset and whence pass straight to ByteSource::Seek, and any failure becomes -1 for mpg123.
off_t Mp3Seek(void* handle, off_t offset, int whence) {
  int64_t r = static_cast<ByteSource*>(handle)->Seek(offset, whence);
  return r < 0 ? static_cast<off_t>(-1) : static_cast<off_t>(r);
}

class Mp3Decoder : public PcmDecoder {
 public:
  Mp3Decoder(std::unique_ptr<ByteSource> src, mpg123_handle* mh) : src_(std::move(src)), mh_(mh) {}
  ~Mp3Decoder() override {
    mpg123_close(mh_);
    mpg123_delete(mh_);
  }

  // Registers the reader callbacks and opens the handle on the ByteSource pointer, which src_
  // keeps alive for the handle's lifetime.
  bool Start(std::string* error) {
    if (mpg123_replace_reader_handle(mh_, Mp3Read, Mp3Seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(mh_, src_.get()) != MPG123_OK) {
      SetError(error, "mp3: cannot open");
      return false;
    }
    // Allows only signed 16-bit mono or stereo output, at every rate the library supports, so Read
    // always receives int16 samples.
    mpg123_format_none(mh_);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(mh_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The format is known once the first frame has been found.
    int ch = 0, enc = 0;
    long rate = 0;
    int r = mpg123_getformat(mh_, &rate, &ch, &enc);
    if (r != MPG123_OK || rate <= 0 || (ch != 1 && ch != 2)) {
      SetError(error, "mp3: no audio frame");
      return false;
    }
    rate_ = static_cast<int>(rate);
    channels_ = ch;
    return true;
  }

  long Read(int16_t* out, size_t maxFrames) override {
    maxFrames = std::min<size_t>(maxFrames, 4096);
    int16_t raw[4096 * 2];
    size_t done = 0;
    // The request is in bytes, so mono asks for half the stereo size and still fits in raw.
    int r = mpg123_read(mh_, reinterpret_cast<unsigned char*>(raw), maxFrames * channels_ * sizeof(int16_t), &done);
    // After a format change, the new rate and channel count apply from here on, provided they are
    // usable. An error is reported as -1 only when no bytes came with it.
    if (r == MPG123_NEW_FORMAT) {
      long rate = 0;
      int ch = 0, enc = 0;
      mpg123_getformat(mh_, &rate, &ch, &enc);
      if (rate > 0 && (ch == 1 || ch == 2)) {
        rate_ = static_cast<int>(rate);
        channels_ = ch;
      }
    } else if (r != MPG123_OK && r != MPG123_DONE && done == 0) {
      return -1;
    }
    size_t frames = done / (channels_ * sizeof(int16_t));
    for (size_t i = 0; i < frames; ++i) {
      if (channels_ == 2) {
        out[2 * i] = raw[2 * i];
        out[2 * i + 1] = raw[2 * i + 1];
      } else {
        out[2 * i] = out[2 * i + 1] = raw[i];
      }
    }
    // A format change that delivered no frames is retried at once, so 0 still means only the end
    // of the data.
    if (frames == 0 && r == MPG123_NEW_FORMAT) return Read(out, maxFrames);
    return static_cast<long>(frames);
  }

  bool Rewind() override { return mpg123_seek(mh_, 0, SEEK_SET) >= 0; }
  int Rate() const override { return rate_; }

 private:
  std::unique_ptr<ByteSource> src_;
  mpg123_handle* mh_;
  int rate_ = kMixRate;
  int channels_ = 2;
};

}  // namespace

// Walks the RIFF chunks, checking each declared size against the file length before using it, and
// stops as soon as both "fmt " and "data" have been seen, in either order.
std::unique_ptr<PcmDecoder> OpenWav(std::unique_ptr<ByteSource> src, std::string* error) {
  if (!src) return nullptr;
  const int64_t total = src->Seek(0, 2);
  if (total < 12 || src->Seek(0, 0) != 0) {
    SetError(error, "wav: too short");
    return nullptr;
  }
  uint8_t head[12];
  if (!ReadExact(*src, head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
    SetError(error, "wav: not a RIFF/WAVE file");
    return nullptr;
  }
  int64_t pos = 12;
  int rate = 0, channels = 0, bits = 0;
  int64_t dataStart = -1, dataSize = 0;
  // Capped at 256 chunks so that a file of many tiny chunks cannot loop for long.
  for (int chunk = 0; chunk < 256 && pos + 8 <= total; ++chunk) {
    uint8_t ch[8];
    if (src->Seek(pos, 0) != pos || !ReadExact(*src, ch, 8)) break;
    const int64_t size = Le32(ch + 4);
    const int64_t body = pos + 8;
    if (size > total - body) {
      SetError(error, "wav: chunk runs past the end of the file");
      return nullptr;
    }
    if (std::memcmp(ch, "fmt ", 4) == 0) {
      uint8_t f[16];
      if (size < 16 || !ReadExact(*src, f, 16)) {
        SetError(error, "wav: format chunk too short");
        return nullptr;
      }
      const int format = Le16(f);
      channels = Le16(f + 2);
      rate = static_cast<int>(Le32(f + 4));
      bits = Le16(f + 14);
      if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 1000 ||
          rate > 192000) {
        SetError(error, "wav: unsupported format");
        return nullptr;
      }
    } else if (std::memcmp(ch, "data", 4) == 0) {
      dataStart = body;
      dataSize = size;
    }
    if (rate && dataStart >= 0) break;
    // RIFF chunk bodies are padded to an even length, so a 7-byte body is followed by one pad byte
    // and the next header starts at body + 8.
    pos = body + size + (size & 1);
  }
  if (!rate || dataStart < 0) {
    SetError(error, "wav: format or data chunk missing");
    return nullptr;
  }
  if (src->Seek(dataStart, 0) != dataStart) {
    SetError(error, "wav: cannot seek to the data");
    return nullptr;
  }
  return std::make_unique<WavDecoder>(std::move(src), rate, channels, bits, dataStart, dataSize);
}

std::unique_ptr<PcmDecoder> OpenMp3(std::unique_ptr<ByteSource> src, std::string* error) {
  static std::once_flag once;
  // The library is initialised once per process, even when several threads open MP3s at the same
  // time.
  std::call_once(once, [] { mpg123_init(); });
  if (!src) return nullptr;
  int err = 0;
  mpg123_handle* mh = mpg123_new(nullptr, &err);
  if (!mh) {
    SetError(error, "mp3: decoder unavailable");
    return nullptr;
  }
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  auto dec = std::make_unique<Mp3Decoder>(std::move(src), mh);
  // On failure, dec's destructor closes and deletes the handle.
  if (!dec->Start(error)) return nullptr;
  return dec;
}

// The first four bytes are read to choose a decoder, then the source is rewound so that the chosen
// decoder starts at byte 0. A source shorter than four bytes is tried as MP3.
std::unique_ptr<PcmDecoder> OpenAny(std::unique_ptr<ByteSource> src, std::string* error) {
  if (!src) return nullptr;
  uint8_t magic[4] = {};
  size_t got = src->Read(magic, 4);
  if (src->Seek(0, 0) != 0) {
    SetError(error, "cannot seek");
    return nullptr;
  }
  if (got == 4 && std::memcmp(magic, "RIFF", 4) == 0) return OpenWav(std::move(src), error);
  return OpenMp3(std::move(src), error);
}

// Discards the frames wholly before floor(pos_) and appends up to 1024 decoded frames. For
// example, with pos_ = 1024.5 in 1025 buffered frames, 1024 are dropped and pos_ becomes 0.5. Once
// ended_ is set, a 0 or -1 read is not repeated.
bool Resampler::Fill() {
  if (ended_) return false;
  // Drop the frames already passed, keeping the one under pos_.
  size_t keep = static_cast<size_t>(pos_);
  size_t frames = buffer_.size() / 2;
  keep = std::min(keep, frames);
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<long>(keep * 2));
  pos_ -= static_cast<double>(keep);
  int16_t block[1024 * 2];
  long got = decoder_->Read(block, 1024);
  if (got <= 0) {
    if (got < 0) failed_ = true;
    ended_ = true;
    return false;
  }
  buffer_.insert(buffer_.end(), block, block + got * 2);
  return true;
}

size_t Resampler::Pull(int16_t* out, size_t frames) {
  size_t n = 0;
  while (n < frames) {
    const int rate = decoder_->Rate();
    // step is source frames per output frame: a 44,100 Hz file gives 2.0 and an 11,025 Hz file
    // gives 0.5. A rate of 0 or less is treated as the mix rate.
    const double step = static_cast<double>(rate > 0 ? rate : kMixRate) / kMixRate;
    size_t i = static_cast<size_t>(pos_);
    const size_t have = buffer_.size() / 2;
    // Interpolating needs both frame i and frame i + 1, so the buffer is refilled first.
    if (i + 1 >= have) {
      if (Fill()) continue;
      // At the end of the data there is no frame i + 1, so frame i is emitted as it stands. With
      // step 0.5 it is emitted twice before pos_ moves past it.
      if (i < have) {  // the very last frame, held
        out[2 * n] = buffer_[2 * i];
        out[2 * n + 1] = buffer_[2 * i + 1];
        ++n;
        pos_ += step;
        continue;
      }
      break;
    }
    // For example, t = 0.25 between samples 100 and 200 gives lround(125.0) = 125.
    const double t = pos_ - static_cast<double>(i);
    for (int c = 0; c < 2; ++c) {
      double a = buffer_[2 * i + c], b = buffer_[2 * (i + 1) + c];
      out[2 * n + c] = static_cast<int16_t>(std::lround(a + (b - a) * t));
    }
    ++n;
    pos_ += step;
  }
  return n;
}

// Clears the buffer only after the decoder has seeked, so a failed rewind leaves the current
// position intact.
bool Resampler::Rewind() {
  if (!decoder_->Rewind()) return false;
  buffer_.clear();
  pos_ = 0;
  ended_ = false;
  return true;
}

bool DecodeWhole(std::unique_ptr<PcmDecoder> decoder, std::vector<int16_t>& frames, std::string* error) {
  // 22,050 × 600 = 13,230,000 frames, which is ten minutes at the mix rate.
  constexpr size_t kMaxFrames = static_cast<size_t>(kMixRate) * 600;
  frames.clear();
  if (!decoder) return false;
  Resampler rs(std::move(decoder));
  int16_t block[1024 * 2];
  for (;;) {
    size_t got = rs.Pull(block, 1024);
    frames.insert(frames.end(), block, block + got * 2);
    if (frames.size() / 2 > kMaxFrames) {
      SetError(error, "sound too long");
      frames.clear();
      return false;
    }
    // Pull returns fewer than it was asked for only at the end of the data, which ends the loop.
    if (got < 1024) break;
  }
  // A decoding error after some frames keeps those frames and succeeds; it fails only when nothing
  // was decoded.
  if (rs.Failed() && frames.empty()) {
    SetError(error, "decoding failed");
    return false;
  }
  if (frames.empty()) {
    SetError(error, "no sound data");
    return false;
  }
  return true;
}

}  // namespace plat::audio
