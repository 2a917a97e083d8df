#pragma once
#include <cstdint>
#include <string>

class pck_reader;

// What one use of a skill or spell aims at, as the player's client chose it
// (read from the cast request) or as the server sets it. Each kind reads its
// own layout; the base aims at nothing and answers the defaults.
class ZA_ActionArg {
 public:
  static constexpr int8_t kText = 1;
  static constexpr int8_t kTarget = 2;
  static constexpr int8_t kFourDigits = 3;
  static constexpr int8_t kThreeDigits = 4;
  static constexpr int8_t kNone = 5;
  static constexpr int8_t kTwoDigits = 6;
  static constexpr int8_t kOneDigit = 7;
  static constexpr int8_t kSlot = 8;
  static constexpr uint8_t kNoSlot = 255;

  explicit ZA_ActionArg(int8_t kind) : kind_(kind) {}
  virtual ~ZA_ActionArg() = default;
  ZA_ActionArg(const ZA_ActionArg&) = delete;
  ZA_ActionArg& operator=(const ZA_ActionArg&) = delete;

  virtual void SetText(const std::string& text) { (void)text; }
  virtual void SetTarget(uint32_t id, uint16_t x, uint16_t y) {
    (void)id;
    (void)x;
    (void)y;
  }
  virtual void SetDigit(int8_t index, uint8_t value) {
    (void)index;
    (void)value;
  }
  virtual void SetSlot(uint8_t slot) { (void)slot; }
  // Null when the argument holds no text.
  virtual const char* GetText() const { return nullptr; }
  virtual uint32_t GetTargetId() const { return 0; }
  virtual uint16_t GetTargetX() const { return 0; }
  virtual uint16_t GetTargetY() const { return 0; }
  virtual uint8_t GetDigit(int8_t index) const {
    (void)index;
    return 0;
  }
  virtual uint8_t GetSlot() const { return kNoSlot; }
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

// A text the player typed.
class ZA_StringActionArg : public ZA_ActionArg {
 public:
  static constexpr size_t kMaxTextBytes = 255;

  ZA_StringActionArg() : ZA_ActionArg(kText) {}

  // The text up to its first zero byte, at most 255 bytes of it.
  void SetText(const std::string& text) override;
  const char* GetText() const override { return text_.c_str(); }
  // The text up to a zero byte or the end of the request, whichever comes
  // first.
  bool ReadFromPacket(pck_reader& reader) override;

 private:
  std::string text_;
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

// A number of one to four digits.
class ZA_NumberActionArg : public ZA_ActionArg {
 public:
  // 4 digits kind 3, 3 kind 4, 2 kind 6, anything else one digit (kind 7).
  explicit ZA_NumberActionArg(int8_t digitCount);

  // An index outside 0 to 3 sets nothing and reads 0.
  void SetDigit(int8_t index, uint8_t value) override;
  uint8_t GetDigit(int8_t index) const override;
  // One big-endian u16 per digit, its low byte kept.
  bool ReadFromPacket(pck_reader& reader) override;

  int8_t GetDigitCount() const { return digitCount_; }

 private:
  int8_t digitCount_;
  uint8_t digits_[4] = {0, 0, 0, 0};
};

// No target: skills, and spells that need nothing chosen.
class ZA_NoActionArg : public ZA_ActionArg {
 public:
  ZA_NoActionArg() : ZA_ActionArg(kNone) {}
};

// An inventory slot; the request carries nothing for it, so it stays as
// made.
class ZA_SlotActionArg : public ZA_ActionArg {
 public:
  ZA_SlotActionArg() : ZA_ActionArg(kSlot) {}

  void SetSlot(uint8_t slot) override { itemSlot_ = slot; }
  uint8_t GetSlot() const override { return itemSlot_; }

 private:
  uint8_t itemSlot_ = 0;
};
