/*
 * Tests the MP3 reader. libavcodec encodes half a second of a 440 Hz mono tone, which is decoded
 * back through OpenMp3 and DecodeWhole. The result is checked for length, identical left and right
 * samples and loudness, and then cut copies of the stream are fed in. The test is skipped when
 * libavcodec offers no MP3 encoder.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioDecode.h"

using namespace plat::audio;

namespace {

// An MP3 stream (bare frames) of a 440 Hz tone, made with the system's
// encoder; empty when none is installed.
std::vector<uint8_t> EncodeMp3(int rate, int ms) {
  std::vector<uint8_t> out;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (!codec) return out;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_rate = rate;
  c->sample_fmt = AV_SAMPLE_FMT_S16P;
  av_channel_layout_default(&c->ch_layout, 1);
  c->bit_rate = 64000;
  if (avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return out;
  }
  AVPacket* pkt = av_packet_alloc();
  auto drain = [&] {
    while (avcodec_receive_packet(c, pkt) == 0) {
      out.insert(out.end(), pkt->data, pkt->data + pkt->size);
      av_packet_unref(pkt);
    }
  };
  // For example, 44100 × 500 / 1000 = 22050 samples. The loop steps by the encoder's frame size,
  // so the last frame is filled with zeros past total.
  const int total = rate * ms / 1000;
  for (int done = 0; done < total; done += c->frame_size) {
    AVFrame* f = av_frame_alloc();
    f->format = c->sample_fmt;
    f->nb_samples = c->frame_size;
    av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
    f->sample_rate = rate;
    av_frame_get_buffer(f, 0);
    auto* s = reinterpret_cast<int16_t*>(f->data[0]);
    for (int i = 0; i < c->frame_size; ++i)
      s[i] = static_cast<int16_t>(done + i < total ? 12000 * std::sin(2 * M_PI * 440.0 * (done + i) / rate) : 0);
    f->pts = done;
    avcodec_send_frame(c, f);
    drain();
    av_frame_free(&f);
  }
  // Sending a null frame flushes the encoder, so its last buffered packets are drained.
  avcodec_send_frame(c, nullptr);
  drain();
  av_packet_free(&pkt);
  avcodec_free_context(&c);
  return out;
}

TEST(Mp3Reader, DecodesAndResamplesAnEncodedTone) {
  const auto mp3 = EncodeMp3(44100, 500);
  if (mp3.empty()) GTEST_SKIP() << "no MP3 encoder on this machine";
  std::vector<int16_t> frames;
  std::string error;
  ASSERT_TRUE(DecodeWhole(OpenMp3(std::make_unique<MemorySource>(mp3.data(), mp3.size()), &error), frames, &error))
      << error;
  // frames holds interleaved stereo pairs at kMixRate, so half its size is the sample count. The
  // 0.45 to 0.65 s bounds allow for encoder padding around the 0.5 s tone.
  const double seconds = static_cast<double>(frames.size() / 2) / kMixRate;
  EXPECT_GT(seconds, 0.45);
  EXPECT_LT(seconds, 0.65);
  int peak = 0;
  for (size_t i = 0; i < frames.size(); i += 2) {
    EXPECT_EQ(frames[i], frames[i + 1]);  // mono on both sides
    peak = std::max(peak, std::abs(int(frames[i])));
  }
  EXPECT_GT(peak, 9000);
  // Cut anywhere, it still decodes what is there, or refuses; never more.
  for (size_t cut : {mp3.size() / 2, size_t{5}}) {
    std::vector<uint8_t> part(mp3.begin(), mp3.begin() + static_cast<long>(cut));
    auto d = OpenMp3(std::make_unique<MemorySource>(part.data(), part.size()), nullptr);
    std::vector<int16_t> some;
    if (d && DecodeWhole(std::move(d), some, nullptr)) {
      EXPECT_LT(some.size(), frames.size());
    }
  }
}

}  // namespace
