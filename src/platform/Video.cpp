/*
 * Decodes a video held in memory with libavformat and libavcodec, reading the caller's bytes
 * through a custom I/O context. OpenVideo hands the bytes to a test factory when one is set;
 * otherwise it builds a LibavDecoder, whose Open sets up the demuxer, the video codec and, when
 * sound is wanted, a resampler and a mixer source. The caller then paces with Wait, decodes with
 * DoFrame, scales with CopyToBuffer and advances with NextFrame. Sound packets met during DoFrame
 * fill a queue that the audio layer's callback drains under that queue's mutex. One file-wide
 * mutex guards the factory and the last error text.
 */
#include "platform/Video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/Audio.h"
#include "platform/AudioDecode.h"
#include "platform/Clock.h"

namespace plat::video {
namespace {

// Guards g_factory and g_error only; the decoders share nothing through it.
std::mutex g_lock;
DecoderFactory g_factory;
std::string g_error;

void SetError(const std::string& e) {
  std::lock_guard<std::mutex> l(g_lock);
  g_error = e;
}

// A read cursor over bytes the caller keeps alive. Its pos never passes size, because SeekMemory
// refuses any such target.
struct Memory {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
};

// Copies what is left up to n bytes. Once the cursor sits at the end it reports AVERROR_EOF
// instead of 0, which is how libavformat expects the end to be signalled.
int ReadMemory(void* opaque, uint8_t* buf, int n) {
  Memory* m = static_cast<Memory*>(opaque);
  const size_t left = m->size - m->pos;
  const size_t take = std::min(left, static_cast<size_t>(std::max(n, 0)));
  if (take == 0) return AVERROR_EOF;
  std::memcpy(buf, m->data + m->pos, take);
  m->pos += take;
  return static_cast<int>(take);
}

// AVSEEK_SIZE asks for the total length, not a move. AVSEEK_FORCE is masked off so that a forced
// seek is handled like a plain one. A target before 0 or past the end fails with -1 and leaves the
// cursor where it was.
int64_t SeekMemory(void* opaque, int64_t offset, int whence) {
  Memory* m = static_cast<Memory*>(opaque);
  if (whence & AVSEEK_SIZE) return static_cast<int64_t>(m->size);
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = static_cast<int64_t>(m->pos); break;
    case SEEK_END: base = static_cast<int64_t>(m->size); break;
    default: return -1;
  }
  const int64_t to = base + offset;
  if (to < 0 || to > static_cast<int64_t>(m->size)) return -1;
  m->pos = static_cast<size_t>(to);
  return to;
}

// The video packets of a file, counted by a context of its own.
int64_t CountPackets(const uint8_t* data, size_t size) {
  // This is a separate cursor, context and buffer, so counting never moves the decoder's own read
  // position. The loop also stops at 1 << 24 packets, the same ceiling that Open clamps to.
  Memory mem{data, size};
  constexpr int kIoSize = 32768;
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoSize));
  if (!buffer) return 0;
  AVIOContext* io = avio_alloc_context(buffer, kIoSize, 0, &mem, ReadMemory, nullptr, SeekMemory);
  if (!io) {
    av_free(buffer);
    return 0;
  }
  int64_t count = 0;
  AVFormatContext* fmt = avformat_alloc_context();
  if (fmt) {
    fmt->pb = io;
    fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&fmt, nullptr, nullptr, nullptr) == 0) {
      const int video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
      AVPacket* pkt = av_packet_alloc();
      while (pkt && video >= 0 && count < (1 << 24) && av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == video) ++count;
        av_packet_unref(pkt);
      }
      av_packet_free(&pkt);
      avformat_close_input(&fmt);
    } else {
      // A failed avformat_open_input frees the context itself, so it is only forgotten here.
      fmt = nullptr;
    }
  }
  // With AVFMT_FLAG_CUSTOM_IO, closing the input leaves pb alone, so it is freed here. The freed
  // buffer is io->buffer, not the local one, because libavformat may have replaced it.
  av_freep(&io->buffer);
  avio_context_free(&io);
  return count;
}

// Decoded sound waiting for the mixer, 22,050 Hz stereo.
struct SoundQueue {
  std::mutex lock;
  std::deque<int16_t> samples;
  bool on = false;
};

// Each decoder owns its whole libav chain and its sound queue. The mixer callback points into
// sound_, so the source is removed before anything else in the destructor.
class LibavDecoder : public VideoDecoder {
 public:
  LibavDecoder(const uint8_t* data, size_t size) : mem_{data, size} {}

  ~LibavDecoder() override {
    if (source_) audio::RemoveSource(source_);
    if (sws_) sws_freeContext(sws_);
    if (swr_) swr_free(&swr_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    avformat_close_input(&fmt_);
    if (io_) {
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
  }

  bool Open(bool sound, std::string* error) {
    constexpr int kIoSize = 32768;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoSize));
    if (!buffer) return Fail(error, "out of memory");
    io_ = avio_alloc_context(buffer, kIoSize, 0, &mem_, ReadMemory, nullptr, SeekMemory);
    if (!io_) {
      av_free(buffer);
      return Fail(error, "out of memory");
    }
    fmt_ = avformat_alloc_context();
    if (!fmt_) return Fail(error, "out of memory");
    fmt_->pb = io_;
    fmt_->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&fmt_, nullptr, nullptr, nullptr) < 0) {
      fmt_ = nullptr;  // freed by the failed open
      return Fail(error, "not a video this system can read");
    }
    if (avformat_find_stream_info(fmt_, nullptr) < 0) return Fail(error, "no stream information");
    videoIndex_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex_ < 0 || !OpenCodec(videoIndex_, &video_)) return Fail(error, "no video stream that can be decoded");
    AVStream* vs = fmt_->streams[videoIndex_];
    // avg_frame_rate is preferred, and r_frame_rate is used when it is unset. Any rate that is
    // missing or above 240 becomes 15 fps. For example, 30000/1001 gives about 29.97.
    AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    fps_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 15.0;
    if (fps_ <= 0 || fps_ > 240) fps_ = 15.0;
    // Containers that do not record the count get it from a demuxing pass
    // of their own (packets only, nothing decoded).
    frameCount_ = vs->nb_frames > 0 ? vs->nb_frames : CountPackets(mem_.data, mem_.size);
    frameCount_ = std::clamp<int64_t>(frameCount_, 0, 1 << 24);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return Fail(error, "out of memory");

    // The video stream is passed as the related stream, so the sound chosen belongs with that
    // picture. A sound stream that cannot be opened or resampled only drops the sound; the video
    // still opens.
    audioIndex_ = sound ? av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, nullptr, 0) : -1;
    if (audioIndex_ >= 0 && OpenCodec(audioIndex_, &audio_)) {
      AVChannelLayout out;
      av_channel_layout_default(&out, 2);
      // The resampler turns any layout, format and rate into stereo signed 16-bit at the mixer's
      // rate, the form the queue holds.
      if (swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, audio::kMixRate, &audio_->ch_layout,
                              audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0 ||
          swr_init(swr_) < 0) {
        audioIndex_ = -1;
      } else {
        // This runs on the audio layer's side. frames counts stereo frames, so twice as many
        // samples are added into the 32-bit mix and then dropped from the front of the queue.
        // While sound is off, nothing is taken.
        source_ = audio::AddSource([q = &sound_](int32_t* mix, size_t frames) {
          std::lock_guard<std::mutex> l(q->lock);
          if (!q->on) return;
          const size_t n = std::min(frames * 2, q->samples.size());
          for (size_t i = 0; i < n; ++i) mix[i] += q->samples[i];
          q->samples.erase(q->samples.begin(), q->samples.begin() + static_cast<long>(n));
        });
      }
    } else {
      audioIndex_ = -1;
    }
    return true;
  }

  int32_t FrameCount() const override { return static_cast<int32_t>(frameCount_); }

  bool Wait() override {
    const uint32_t now = plat::TickCount();
    if (!started_) {
      started_ = true;
      start_ = now;
    }
    // Frame n is due n * 1000 / fps ms after the first Wait. At 15 fps, frame 3 is due at 200 ms,
    // so Wait keeps returning true until 200 ms have passed.
    const auto due = static_cast<uint32_t>(std::llround(static_cast<double>(current_) * 1000.0 / fps_));
    return plat::TimeDiff(start_, now) < static_cast<int32_t>(due);
  }

  bool DoFrame() override {
    // Packets are read until the video decoder gives a frame; sound packets
    // met on the way are decoded into the sound queue.
    for (int guard = 0; guard < 4096; ++guard) {
      int r = avcodec_receive_frame(video_, frame_);
      if (r == 0) {
        haveFrame_ = true;
        return true;
      }
      if (r != AVERROR(EAGAIN)) return false;
      if (av_read_frame(fmt_, packet_) < 0) {
        // At the end of the file a null packet puts the decoder into draining mode, so frames it
        // still holds come out one per call until none are left.
        avcodec_send_packet(video_, nullptr);  // drain what is left
        if (avcodec_receive_frame(video_, frame_) == 0) {
          haveFrame_ = true;
          return true;
        }
        return false;
      }
      if (packet_->stream_index == videoIndex_) {
        avcodec_send_packet(video_, packet_);
      } else if (packet_->stream_index == audioIndex_) {
        DecodeSound();
      }
      av_packet_unref(packet_);
    }
    return false;
  }

  void CopyToBuffer(uint16_t* dest, int32_t pitch, int32_t width, int32_t height, PixelFormat format) override {
    // pitch is in bytes and must hold width 16-bit pixels. No frame is copied before DoFrame has
    // succeeded once.
    if (!haveFrame_ || !dest || width <= 0 || height <= 0 || pitch < width * 2) return;
    const AVPixelFormat out = format == PixelFormat::Rgb555 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB565LE;
    // The cached context is reused while the source and target sizes and formats stay the same;
    // any change builds a new one.
    sws_ = sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                width, height, out, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) return;
    // The 16-bit output formats are packed, so one plane at dest with the caller's pitch is all
    // sws_scale writes.
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(dest), nullptr, nullptr, nullptr};
    int strides[4] = {pitch, 0, 0, 0};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
  }

  void NextFrame() override { ++current_; }

  void SetSoundOnOff(bool on) override {
    std::lock_guard<std::mutex> l(sound_.lock);
    sound_.on = on;
    // Turning sound off drops what is queued, so it does not play stale sound when turned back on.
    // The queue starts off, so DecodeSound keeps nothing until SetSoundOnOff(true).
    if (!on) sound_.samples.clear();
  }

 private:
  bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
  }

  bool OpenCodec(int index, AVCodecContext** ctx) {
    const AVCodecParameters* par = fmt_->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return false;
    *ctx = avcodec_alloc_context3(codec);
    if (!*ctx || avcodec_parameters_to_context(*ctx, par) < 0 || avcodec_open2(*ctx, codec, nullptr) < 0) {
      avcodec_free_context(ctx);
      return false;
    }
    return true;
  }

  void DecodeSound() {
    if (avcodec_send_packet(audio_, packet_) < 0) return;
    AVFrame* f = av_frame_alloc();
    if (!f) return;
    while (avcodec_receive_frame(audio_, f) == 0) {
      // The bound is an upper estimate of the output frames, including what the resampler buffers.
      // got is the number of stereo frames it wrote, so got * 2 samples are queued.
      const int max = swr_get_out_samples(swr_, f->nb_samples);
      if (max > 0 && max < (1 << 20)) {
        std::vector<int16_t> pcm(static_cast<size_t>(max) * 2);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcm.data())};
        const int got = swr_convert(swr_, out, max, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        std::lock_guard<std::mutex> l(sound_.lock);
        // At most ten seconds are kept: a video without a device to drain
        // its sound must not grow without end.
        if (got > 0 && sound_.on && sound_.samples.size() < static_cast<size_t>(audio::kMixRate) * 20)
          sound_.samples.insert(sound_.samples.end(), pcm.begin(), pcm.begin() + got * 2);
      }
      av_frame_unref(f);
    }
    av_frame_free(&f);
  }

  Memory mem_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* audio_ = nullptr;
  SwsContext* sws_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
  double fps_ = 15.0;
  int64_t frameCount_ = 0;
  int64_t current_ = 0;
  bool started_ = false;
  uint32_t start_ = 0;
  bool haveFrame_ = false;
  SoundQueue sound_;
  uint32_t source_ = 0;
};

}  // namespace

// The factory is copied under the lock and called outside it, so a test factory may itself call
// SetError or LastError. Empty data fails before any factory is consulted.
std::unique_ptr<VideoDecoder> OpenVideo(const uint8_t* data, size_t size, bool sound) {
  DecoderFactory factory;
  {
    std::lock_guard<std::mutex> l(g_lock);
    factory = g_factory;
  }
  if (!data || size == 0) {
    SetError("no video data");
    return nullptr;
  }
  if (factory) return factory(data, size, sound);
  av_log_set_level(AV_LOG_QUIET);
  auto d = std::make_unique<LibavDecoder>(data, size);
  std::string error;
  // Sound is asked for only while the audio layer reports an open driver; otherwise the decoder
  // never opens an audio codec.
  if (!d->Open(sound && audio::CurrentDriver() != 0, &error)) {
    SetError(error);
    return nullptr;
  }
  return d;
}

std::string LastError() {
  std::lock_guard<std::mutex> l(g_lock);
  return g_error;
}

void SetDecoderFactory(DecoderFactory factory) {
  std::lock_guard<std::mutex> l(g_lock);
  g_factory = std::move(factory);
}

}  // namespace plat::video
