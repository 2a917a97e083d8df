#pragma once
// The short text menus (at most 8 entries): the speaker's text and one
// text button per entry on the stacked pictures of "lmerc.txt"; a click on
// an entry answers at once and closes. TextMenuDialogEx answers with the
// entry id (type 0), ArgumentedTextMenuDialogEx adds the menu's argument
// (type 1).
#include <cstdint>
#include <string>

#include "dialogs/MerchantDialogPane.h"
#include "dialogs/TextMenuPacket.h"

class TextMenuDialogEx : public MerchantDialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kFrameStyle = 3;
  static constexpr int32_t kReturnControl = 2;
  static constexpr int32_t kCloseControl = 3;
  static constexpr int32_t kFirstEntry = 4;
  static constexpr int32_t kMaxEntries = 30;
  // The pen colour a repaint leaves set on the menu's canvas.
  static constexpr uint8_t kPenColour = 31;

  explicit TextMenuDialogEx(const TextMenuPacket& packet);
  ~TextMenuDialogEx() override;

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t EntryCount() const { return count_; }
  uint16_t EntryId(int32_t i) const { return i >= 0 && i < count_ ? ids_[i] : 0; }

 protected:
  struct Bare {};
  explicit TextMenuDialogEx(Bare) : MerchantDialogPane(kFrameStyle) {}
  // shown: how many of the packet's entries get a button.
  void Build(const TextMenuPacket& packet, uint32_t shown);
  void AddEntry(const char* text, int32_t index);
  virtual void SendReply(int32_t index);

 private:
  int16_t width_ = 0;
  int16_t height_ = 0;
  int16_t count_ = 0;
  uint16_t ids_[kMaxEntries] = {};
};

class ArgumentedTextMenuDialogEx : public TextMenuDialogEx {
 public:
  DECLARE_CLASSINFO()

  explicit ArgumentedTextMenuDialogEx(const TextMenuPacket& packet);
  const std::string& Argument() const { return argument_; }

 protected:
  void SendReply(int32_t index) override;

 private:
  std::string argument_;
};
