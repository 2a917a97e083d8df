#pragma once
// The cast delay: every spell cast passes through here. The character first
// says the spell's cast lines from the spell book, one a second, then its
// base name, and only then does the cast request go to the server. A new
// cast replaces a pending one; the server's cancel (0x48) stops a pending
// cast, after which no line and no cast request goes out. One instance,
// registered for input under the game screen to read the cancel, never
// attached (it draws nothing).
#include <cstdint>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "panes/Pane.h"

class SpellDelayControlPane : public Pane, public Singleton<SpellDelayControlPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kMaxCastLines = 10;
  static constexpr uint32_t kStepTimer = 0;
  static constexpr uint32_t kStepMs = 1000;
  static constexpr int32_t kMaxPacket = 32768;

  SpellDelayControlPane();
  ~SpellDelayControlPane() override;

  // The one instance; made, registered under the game screen's root and
  // recorded with the game screen when none exists.
  static SpellDelayControlPane* EnsureExists();

  // Takes over a whole cast request (opcode included). A count above ten
  // says ten lines. A null or empty packet, or one longer than kMaxPacket,
  // is refused and leaves a pending cast as it was.
  void Cast(const uint8_t* packet, int32_t length, uint16_t icon, uint8_t castLineCount, const char* name);
  // Drops the pending cast and its steps.
  void Cancel();

  bool HandlePacket(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override {}

  bool IsPending() const { return pending_; }
  uint8_t GetCastLineCount() const { return castLineCount_; }
  uint8_t GetLineIndex() const { return lineIndex_; }
  const std::vector<std::string>& GetCastLines() const { return castLines_; }
  const std::string& GetBaseName() const { return baseName_; }
  uint16_t GetIcon() const { return icon_; }

 private:
  void LoadCastLines();
  // Says line lineIndex_, or the base name once the index reaches the count.
  void SayLine();
  void SendPending();

  uint8_t castLineCount_ = 0;
  uint8_t lineIndex_ = 0;
  std::vector<std::string> castLines_;
  std::vector<uint8_t> packet_;
  std::string baseName_;
  uint16_t icon_ = 0;
  bool pending_ = false;
};
