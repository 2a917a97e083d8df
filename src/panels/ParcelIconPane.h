#pragma once
// The small two-part notice in the bottom bar: its right half shows that a
// parcel waits, its left half that mail waits; both blink while a notice
// stands. The status packet brings the flags; a click on the parcel half, or
// the parcel key, asks the server for the parcel, and a click on the mail
// half carries out the window row's board button. Nothing in the game
// screen creates it; it can be created once under the game screen's root.
#include <cstdint>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"

class ParcelIconPane : public Pane, public Singleton<ParcelIconPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr Rect kFrame{462, 93, 476, 137};
  static constexpr Rect kMailHalf{0, 0, 14, 22};
  static constexpr Rect kParcelHalf{0, 22, 14, 44};
  static constexpr const char* kImage = "mail.epf";
  static constexpr int32_t kMailFrame = 0;
  static constexpr int32_t kParcelFrame = 1;
  static constexpr uint32_t kBlinkTimer = 0;
  static constexpr uint32_t kBlinkMs = 500;
  static constexpr uint8_t kParcelKey = 0x6D;
  static constexpr uint8_t kOutlineColour = 151;
  static constexpr int8_t kBoardButton = 1;

  // Attached at its frame under parent (the game screen's root when null)
  // and registered there.
  explicit ParcelIconPane(Pane* parent = nullptr);
  ~ParcelIconPane() override;

  // A status payload updates the flags; never handled.
  bool HandlePacket(Event& event) override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;

  // Where a status payload carries the parcel and mail byte: after the
  // flags, the parts 0x20 (32 bytes), 0x10 (8) and 0x08 (24) that come
  // before it, then 5 bytes into part 0x04; -1 unless flags 0x01 and 0x04
  // are both set. The offset may lie past the payload's end.
  static int32_t NoticeOffset(uint8_t sectionFlags);

  bool HasParcel() const { return parcel_ != 0; }
  bool HasMail() const { return mail_ != 0; }
  uint8_t BlinkPhase() const { return phase_; }

 private:
  void OnStatus(const uint8_t* payload, uint32_t length);
  // Client 0x41; the parcel half goes dark.
  void TakeParcel();
  void DrawHalf(int32_t frame, const Rect& half);

  uint8_t parcel_ = 0;
  uint8_t mail_ = 0;
  uint8_t phase_ = 0;
};
