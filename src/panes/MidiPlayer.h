#pragma once
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "display/MidiStrConverter.h"
#include "panes/Pane.h"
#include "platform/Midi.h"

// Plays a standard MIDI file from the main archive through a MIDI stream,
// looping without end, fed from two alternating buffers that the stream's
// callback refills as they come back. The player's state is one set per
// process: one player exists at a time.
//
// It is a pane that draws nothing and takes no input: it is never attached
// to the pane tree and exists for its timers.
class MidiPlayer : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kUnload = 0x10000;
  static constexpr int32_t kMasterVolume = 1000;  // per mille
  static constexpr uint32_t kStopWaitMs = 2000;

  // Callback states.
  static constexpr int32_t kPlaying = 0;
  static constexpr int32_t kStopRequested = 100;
  static constexpr int32_t kStopped = 200;
  static constexpr int32_t kEndReached = 300;

  MidiPlayer();
  ~MidiPlayer() override;

  void Load(const char* name);
  int32_t PrimeStream();
  void Play();
  bool TogglePause();
  void Stop(uint32_t flags);
  bool OpenDevice();
  void CreateBufferEvent();
  void Close();
  void FreeBuffers();
  static void SendChannelVolume(int channel, int32_t master);

  bool HandlePacket(Event&) override { return false; }

  // State, for tests.
  static bool IsLoaded();
  static bool IsPlaying();
  static bool IsPaused();
  static int32_t CallbackState();
  static int32_t ChannelVolume(int channel);
  static plat::midi::StreamHandle Stream();

 private:
  static void Callback(plat::midi::StreamHandle stream, uint32_t message, uintptr_t instance,
                       plat::midi::StreamHeader* header);
};
