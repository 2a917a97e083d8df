/*
 * Plays a MIDI file through a platform MIDI stream fed from two alternating buffers. One static
 * PlayerState, shared by the caller's thread and the stream callback, holds everything.
 * PrimeStream converts and queues up to two buffers, and Play restarts the stream. Callback
 * refills each returned buffer and sets the state to kEndReached at the end of the data. Stop sets
 * kStopRequested, halts and resets the stream, then waits on the event until the callback reports
 * every buffer back. After that it closes the stream and primes it again unless kUnload is set.
 */
#include "panes/MidiPlayer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

const ClassInfo MidiPlayer::classInfo(nullptr, &Pane::classInfo);

namespace {

// An auto-reset event: a wait consumes the signal.
class BufferEvent {
 public:
  // The flag stays set until a Wait consumes it, so a signal sent before anyone waits is not lost.
  void Signal() {
    std::lock_guard<std::mutex> l(m_);
    set_ = true;
    cv_.notify_all();
  }
  void Reset() {
    std::lock_guard<std::mutex> l(m_);
    set_ = false;
  }
  // Returns true at once if a signal is already pending, else waits up to ms; the flag is cleared
  // whether or not the wait timed out.
  bool Wait(uint32_t ms) {
    std::unique_lock<std::mutex> l(m_);
    const bool got = cv_.wait_for(l, std::chrono::milliseconds(ms), [this] { return set_; });
    set_ = false;
    return got;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool set_ = false;
};

// The player's state, one set per process. The stream's callback thread
// shares it with the caller's thread; the flags it reads are atomic.
struct PlayerState {
  std::string fileName;
  plat::midi::StreamHandle stream = 0;
  std::atomic<bool> loaded{false};
  std::atomic<bool> playing{false};
  std::atomic<bool> paused{false};
  // Headers are prepared on the first PrimeStream only; FreeBuffers unprepares them and clears
  // this.
  bool prepared = false;
  bool deviceOpened = false;
  const bool looping = true;
  int32_t masterVolume = MidiPlayer::kMasterVolume;
  std::atomic<int32_t> channelVolume[16];
  // Index of the buffer the callback refills next; it alternates 0, 1, 0, ... in the order the
  // buffers were queued.
  int32_t current = 0;
  // Incremented by each returned buffer and decremented again when that buffer is queued anew.
  std::atomic<int32_t> returned{0};
  std::atomic<int32_t> inFlight{0};  // buffers sent and not yet back
  std::atomic<int32_t> state{MidiPlayer::kPlaying};
  BufferEvent bufferReturned;
  MidiStrConverter::StreamBuffer buffers[2];
  std::vector<uint8_t> blocks[2];
};

// A function-local static, so it is built on first use; every MidiPlayer member works on this one
// set.
PlayerState& P() {
  static PlayerState p;
  return p;
}

MidiStrConverter& Converter() { return MidiStrConverter::Instance(); }

}  // namespace

MidiPlayer::MidiPlayer() : Pane(0, 0) {
  for (auto& v : P().channelVolume) v = 100;
}

MidiPlayer::~MidiPlayer() { Close(); }

bool MidiPlayer::IsLoaded() { return P().loaded; }
bool MidiPlayer::IsPlaying() { return P().playing; }
bool MidiPlayer::IsPaused() { return P().paused; }
int32_t MidiPlayer::CallbackState() { return P().state; }
int32_t MidiPlayer::ChannelVolume(int channel) { return P().channelVolume[channel & 15]; }
plat::midi::StreamHandle MidiPlayer::Stream() { return P().stream; }

bool MidiPlayer::OpenDevice() {
  PlayerState& p = P();
  // On failure the handle is cleared, so PrimeStream tries to open the device again on its next
  // call.
  if (plat::midi::StreamOpen(&p.stream, -1, Callback, 0) != 0) {
    p.stream = 0;
    return false;
  }
  p.deviceOpened = true;
  return true;
}

void MidiPlayer::CreateBufferEvent() { P().bufferReturned.Reset(); }

void MidiPlayer::Load(const char* name) {
  PlayerState& p = P();
  p.fileName = name ? name : "";
  // Unloading closes the stream without priming it again; PrimeStream below reopens the device.
  if (p.loaded) Stop(kUnload);
  // A file that could not be primed is not loaded.
  if (PrimeStream() == 0) p.loaded = true;
}

int32_t MidiPlayer::PrimeStream() {
  PlayerState& p = P();
  if (!p.stream && !OpenDevice()) return 1;
  for (int i = 0; i < 2; ++i) {
    // Blocks are reallocated only when their size differs, for example after FreeBuffers emptied
    // them.
    if (p.blocks[i].size() != MidiStrConverter::kBufferSize) p.blocks[i].assign(MidiStrConverter::kBufferSize, 0);
    p.buffers[i].header.data = p.blocks[i].data();
    p.buffers[i].header.bufferLength = MidiStrConverter::kBufferSize;
  }
  if (Converter().Init(p.fileName.c_str()) != 0) return 1;
  for (auto& v : p.channelVolume) v = 100;
  if (plat::midi::StreamSetTimeDivision(p.stream, Converter().TimeDivision()) != 0) {
    Converter().Cleanup();
    return 1;
  }
  p.returned = 0;
  p.inFlight = 0;
  for (int i = 0; i < 2; ++i) {
    MidiStrConverter::StreamBuffer& b = p.buffers[i];
    b.ResetConversion();
    // Only the first buffer carries the reset flag, and priming never loops. If the file fits in
    // buffer 0, the result is kDone: one buffer is queued and inFlight is 1.
    const int32_t r = Converter().ConvertToBuffer(i == 0 ? MidiStrConverter::kResetFlag : 0, &b, false);
    const bool last = r == MidiStrConverter::kDone;
    if (r != 0 && !last) {
      Converter().Cleanup();
      return 1;
    }
    b.header.bytesRecorded = static_cast<uint32_t>(b.bytesRecorded);
    // After the first priming the headers are still prepared, so a reprime reuses them.
    if (!p.prepared && plat::midi::PrepareHeader(p.stream, &b.header) != 0) {
      Converter().Cleanup();
      return 1;
    }
    // A refused StreamOut ends the loop but is not an error; fewer buffers are then in flight.
    if (plat::midi::StreamOut(p.stream, &b.header) != 0) break;
    ++p.inFlight;
    if (last) break;
  }
  p.prepared = true;
  p.current = 0;
  return 0;
}

void MidiPlayer::Play() {
  PlayerState& p = P();
  // Resumes from the paused position instead of starting over.
  if (p.paused) {
    plat::midi::StreamRestart(p.stream);
    p.paused = false;
    return;
  }
  // Stop(0) primes the stream again, so a second Play starts from the beginning.
  if (p.playing) Stop(0);
  if (!p.loaded) {
    p.playing = false;
    return;
  }
  p.state = kPlaying;
  // The stream counts as playing only if the restart succeeded.
  p.playing = plat::midi::StreamRestart(p.stream) == 0;
}

// Returns the previous paused flag. When neither paused nor playing, only the flag flips.
bool MidiPlayer::TogglePause() {
  PlayerState& p = P();
  const bool was = p.paused;
  if (p.paused) {
    plat::midi::StreamRestart(p.stream);
  } else if (p.playing) {
    plat::midi::StreamPause(p.stream);
  }
  p.paused = !p.paused;
  return was;
}

void MidiPlayer::Stop(uint32_t flags) {
  PlayerState& p = P();
  if (p.loaded || p.playing || p.state != kStopped) {
    p.paused = false;
    p.playing = false;
    // kStopped and kEndReached are kept, so the callback goes on handling them as they are.
    if (p.state != kStopped && p.state != kEndReached) p.state = kStopRequested;
    // If either call fails, Stop returns with nothing closed and the state left as set above.
    if (plat::midi::StreamStop(p.stream) != 0 || plat::midi::OutReset(p.stream) != 0) return;
    // With no buffer out there is nothing to wait for.
    if (p.inFlight > 0 && p.state != kStopped) {
      if (!p.bufferReturned.Wait(kStopWaitMs)) p.state = kStopped;
    } else {
      // Discards any stale signal so that a later Wait does not return early.
      p.bufferReturned.Reset();
      p.state = kStopped;
    }
  }
  if (p.state == kStopped) {
    p.state = kPlaying;
    // The stream is closed entirely, so the next PrimeStream reopens it and converts from the
    // start.
    if (p.loaded) {
      Converter().Cleanup();
      FreeBuffers();
      plat::midi::StreamClose(p.stream);
      p.stream = 0;
      p.deviceOpened = false;
      p.loaded = false;
    }
    // Load and Close pass kUnload; without it the file is primed again, ready for the next Play.
    if (!(flags & kUnload) && PrimeStream() == 0) p.loaded = true;
  }
}

void MidiPlayer::FreeBuffers() {
  PlayerState& p = P();
  if (p.prepared) {
    for (auto& b : p.buffers) plat::midi::UnprepareHeader(p.stream, &b.header);
    p.prepared = false;
  }
  for (int i = 0; i < 2; ++i) {
    p.buffers[i].header = {};
    // Swapping with an empty vector releases the memory; PrimeStream allocates it again.
    std::vector<uint8_t>().swap(p.blocks[i]);
  }
}

void MidiPlayer::Close() {
  PlayerState& p = P();
  if (p.stream) Stop(kUnload);
  FreeBuffers();
  if (p.stream) plat::midi::StreamClose(p.stream);
  p.stream = 0;
  p.deviceOpened = false;
}

void MidiPlayer::SendChannelVolume(int channel, int32_t master) {
  PlayerState& p = P();
  if (!p.playing) return;
  // Master volume is per mille. Example: master 500 and channel volume 100 give 500*100/1000 = 50,
  // clamped to 0..127.
  const int32_t value = std::clamp(master * p.channelVolume[channel & 15] / 1000, 0, 127);
  // Packs a MIDI control-change message: status 0xB0 with the channel, controller 7, then the
  // value in the third byte.
  plat::midi::OutShortMsg(p.stream, static_cast<uint32_t>(0xB0 | (channel & 15) | 7 << 8 | value << 16));
}

void MidiPlayer::Callback(plat::midi::StreamHandle, uint32_t message, uintptr_t, plat::midi::StreamHeader* header) {
  PlayerState& p = P();
  if (message == plat::midi::kMsgDone) {
    // Decremented before the kStopped check, so the count stays correct for buffers returning
    // after a stop.
    --p.inFlight;
    if (p.state == kStopped) return;
    const int32_t back = ++p.returned;
    // All buffers are back once two have returned, or once none is left outstanding, for example
    // when priming queued only one.
    const bool allBack = back >= 2 || p.inFlight <= 0;
    if (p.state == kEndReached) {
      // The end without looping: the rewind is left to the next Play or
      // Stop on the caller's thread, which may close the stream.
      if (allBack) {
        p.state = kStopped;
        p.bufferReturned.Signal();
      }
    } else if (p.state == kStopRequested) {
      if (allBack) {
        p.state = kStopped;
        p.bufferReturned.Signal();
      }
    } else if (p.state == kPlaying && p.playing) {
      MidiStrConverter::StreamBuffer& b = p.buffers[p.current];
      const int32_t r = Converter().ConvertToBuffer(0, &b, p.looping);
      // At the end of the data the buffer is not queued again; the remaining returns then move the
      // state to kStopped.
      if (r == MidiStrConverter::kDone) {
        p.state = kEndReached;
      } else if (r != 0) {
        // On a conversion error the buffer is not queued again and the state stays kPlaying.
        Converter().Cleanup();
      } else {
        b.header.bytesRecorded = static_cast<uint32_t>(b.bytesRecorded);
        if (plat::midi::StreamOut(p.stream, &b.header) == 0) ++p.inFlight;
        p.current ^= 1;
        // Undoes this buffer's increment, since it is out again.
        --p.returned;
      }
    }
  } else if (message == plat::midi::kMsgPosition && header) {
    uint32_t delta, event;
    // Example: event 0x6407B3 has status 0xB3 (control change, channel 3), controller 7 and value
    // 0x64. That sets channelVolume[3] to 100 and sends 100 at master 1000.
    if (!plat::midi::ReadStreamEvent(*header, header->offset, &delta, &event)) return;
    const uint32_t status = event & 0xFF;
    if ((status & 0xF0) == 0xB0 && ((event >> 8) & 0xFF) == 7) {
      const int ch = status & 0x0F;
      p.channelVolume[ch] = (event >> 16) & 0x7F;
      SendChannelVolume(ch, p.masterVolume);
    }
  }
}
