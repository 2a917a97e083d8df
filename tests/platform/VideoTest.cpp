/*
 * Builds a short raw-video clip in memory with libavformat and feeds it to plat::video::OpenVideo,
 * with the fake clock driving frame pacing so no test waits in real time. The decode test runs
 * Wait, DoFrame, CopyToBuffer and NextFrame once per frame and reads a corner pixel's green to
 * check that the brightness ramp survives decoding and scaling. A second test hands the decoder
 * junk bytes, a null pointer and a clip cut down to its header.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>
#include <vector>

#include "platform/Clock.h"
#include "platform/Video.h"

namespace {

// A short grey-ramp video (raw frames in a NUT container) made in memory,
// frame i of brightness 16 + 100 * i / (frames - 1), 25 frames a second.
std::vector<uint8_t> MakeVideo(int frames, int w, int h) {
  std::vector<uint8_t> out;
  AVFormatContext* oc = nullptr;
  if (avformat_alloc_output_context2(&oc, nullptr, "nut", nullptr) < 0) return out;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_RAWVIDEO);
  AVStream* st = avformat_new_stream(oc, nullptr);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->width = w;
  c->height = h;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1, 25};
  st->time_base = c->time_base;
  st->avg_frame_rate = AVRational{25, 1};
  // The stream's codec parameters come from the opened encoder context, and the dynamic buffer
  // must be in place as oc->pb before the header is written into it.
  if (avcodec_open2(c, codec, nullptr) < 0 || avcodec_parameters_from_context(st->codecpar, c) < 0 ||
      avio_open_dyn_buf(&oc->pb) < 0 || avformat_write_header(oc, nullptr) < 0) {
    avcodec_free_context(&c);
    avformat_free_context(oc);
    return out;
  }
  AVPacket* pkt = av_packet_alloc();
  // Moves every packet the encoder has ready into the container, rescaling timestamps from the
  // 1/25 codec base to the stream's base, which the muxer may change while writing the header.
  auto drain = [&] {
    while (avcodec_receive_packet(c, pkt) == 0) {
      av_packet_rescale_ts(pkt, c->time_base, st->time_base);
      pkt->stream_index = st->index;
      av_interleaved_write_frame(oc, pkt);
    }
  };
  for (int i = 0; i < frames; ++i) {
    AVFrame* f = av_frame_alloc();
    f->format = c->pix_fmt;
    f->width = w;
    f->height = h;
    av_frame_get_buffer(f, 0);
    // With 3 frames, i=0 gives 16, i=1 gives 16+100/2=66 and i=2 gives 116; with a single frame
    // the divisor is 1, which avoids dividing by zero.
    const int y = 16 + 100 * i / (frames > 1 ? frames - 1 : 1);
    for (int r = 0; r < h; ++r) std::memset(f->data[0] + r * f->linesize[0], y, w);
    for (int p = 1; p < 3; ++p)
      for (int r = 0; r < h / 2; ++r) std::memset(f->data[p] + r * f->linesize[p], 128, w / 2);
    f->pts = i;
    avcodec_send_frame(c, f);
    drain();
    av_frame_free(&f);
  }
  // A null frame flushes the encoder, so its last packets reach the container before the trailer
  // is written.
  avcodec_send_frame(c, nullptr);
  drain();
  av_write_trailer(oc);
  uint8_t* buf = nullptr;
  // Closing the dynamic buffer hands over its bytes and length, and oc->pb is cleared so that
  // freeing the context does not touch the buffer again.
  const int len = avio_close_dyn_buf(oc->pb, &buf);
  oc->pb = nullptr;
  out.assign(buf, buf + len);
  av_free(buf);
  av_packet_free(&pkt);
  avcodec_free_context(&c);
  avformat_free_context(oc);
  return out;
}

// Returns bits 5 to 10 of an RGB565 pixel, the six green bits, so a brighter grey gives a larger
// value.
int Green565(uint16_t p) { return (p >> 5) & 0x3F; }

TEST(VideoDecoder, DecodesPacesAndScalesFramesFromMemory) {
  const auto bytes = MakeVideo(3, 32, 16);
  ASSERT_FALSE(bytes.empty());
  // The fake clock starts at 5000 ms; at 25 frames a second each frame is due 40 ms after the
  // last, which AdvanceFakeClock(40) supplies.
  plat::UseFakeClock(5000);
  auto v = plat::video::OpenVideo(bytes.data(), bytes.size(), false);
  ASSERT_NE(v, nullptr) << plat::video::LastError();
  EXPECT_EQ(v->FrameCount(), 3);
  // A 64x32 target at 2 bytes a pixel, plus 8 sentinel pixels of 0xFFFF that catch any write past
  // the end; the 32x16 clip is scaled up into it.
  std::vector<uint16_t> screen(64 * 32 + 8, 0xFFFF);
  std::vector<int> greens;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(v->Wait()) << i;  // due now
    ASSERT_TRUE(v->DoFrame()) << i;
    v->CopyToBuffer(screen.data(), 64 * 2, 64, 32, plat::PixelFormat::Rgb565);
    greens.push_back(Green565(screen[64 * 31 + 63]));
    v->NextFrame();
    EXPECT_TRUE(v->Wait()) << i;  // the next is 40 ms away
    plat::AdvanceFakeClock(40);
  }
  EXPECT_EQ(screen[64 * 32], 0xFFFF);  // nothing past the buffer
  EXPECT_LT(greens[0], greens[1]);
  EXPECT_LT(greens[1], greens[2]);
  EXPECT_FALSE(v->DoFrame());  // the end
  plat::UseFakeClock(0);
}

TEST(VideoDecoder, RefusesWhatIsNoVideo) {
  const std::vector<uint8_t> junk(3000, 0x33);
  EXPECT_EQ(plat::video::OpenVideo(junk.data(), junk.size(), true), nullptr);
  EXPECT_FALSE(plat::video::LastError().empty());
  // A null data pointer is refused even when a nonzero size comes with it.
  EXPECT_EQ(plat::video::OpenVideo(nullptr, 10, false), nullptr);
  auto cut = MakeVideo(3, 32, 16);
  ASSERT_GT(cut.size(), 40u);
  cut.resize(40);  // the header only: opens or not, but never reads past
  auto v = plat::video::OpenVideo(cut.data(), cut.size(), false);
  if (v) {
    EXPECT_FALSE(v->DoFrame());
  }
}

}  // namespace
