#pragma once
#include <cstdint>

class pck_reader;

// What one use of a skill or spell aims at, as the player's client chose it
// (read from the cast request) or as the server sets it. Each kind reads its
// own layout; the base aims at nothing.
class ZA_ActionArg {
 public:
  static constexpr int8_t kTarget = 2;
  static constexpr int8_t kNone = 5;

  explicit ZA_ActionArg(int8_t kind) : kind_(kind) {}
  virtual ~ZA_ActionArg() = default;
  ZA_ActionArg(const ZA_ActionArg&) = delete;
  ZA_ActionArg& operator=(const ZA_ActionArg&) = delete;

  virtual void SetTarget(uint32_t id, uint16_t x, uint16_t y) {
    (void)id;
    (void)x;
    (void)y;
  }
  virtual uint32_t GetTargetId() const { return 0; }
  virtual uint16_t GetTargetX() const { return 0; }
  virtual uint16_t GetTargetY() const { return 0; }
  // Reads the argument from the bytes after the spell slot of a cast
  // request; false when they are too short for it (the cast is refused).
  virtual bool ReadFromPacket(pck_reader& reader) {
    (void)reader;
    return true;
  }

  int8_t GetKind() const { return kind_; }

 private:
  int8_t kind_;
};

// No target: skills, and spells that need nothing chosen.
class ZA_NoActionArg : public ZA_ActionArg {
 public:
  ZA_NoActionArg() : ZA_ActionArg(kNone) {}
};

// An object and its cell.
class ZA_TargetActionArg : public ZA_ActionArg {
 public:
  ZA_TargetActionArg() : ZA_ActionArg(kTarget) {}

  void SetTarget(uint32_t id, uint16_t x, uint16_t y) override;
  uint32_t GetTargetId() const override { return targetId_; }
  uint16_t GetTargetX() const override { return targetX_; }
  uint16_t GetTargetY() const override { return targetY_; }
  // u32 id, u16 x, u16 y, big-endian.
  bool ReadFromPacket(pck_reader& reader) override;

 private:
  uint32_t targetId_ = 0;
  uint16_t targetX_ = 0;
  uint16_t targetY_ = 0;
};
