#pragma once
// The help page's keyboard guide: a picture of the keyboard with twelve
// keys to click, each showing its own description picture. Everything it
// shows comes from "lkey.txt".
#include <array>
#include <cstdint>

#include "dialogs/info/InfoHint.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class KeyboardInfoPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kKeys = 12;
  static constexpr int32_t kNoKey = -1;
  // The text shown while no key is chosen.
  static constexpr int kHintMessage = 90;
  static constexpr uint8_t kHintColour = 255;

  KeyboardInfoPane();

  // The first key (0 to 11) whose rectangle holds the point (page
  // coordinates) and whose picture is not transparent there; -1 for none.
  int32_t KeyAtPoint(int32_t v, int32_t h) const;
  int32_t SelectedKey() const { return selectedKey_; }
  const Rect& KeyRect(int32_t key) const { return keyRect_[static_cast<size_t>(key)]; }
  const Rect& ContentRect() const { return contentRect_; }
  const Rect& HotkeyRect() const { return hotkeyRect_; }

  bool OnMouseEvent(Event& event) override;
  void Draw() override;

 private:
  PixMap background_;
  Rect contentRect_;
  Rect hotkeyRect_;
  PixMap hotkeyImage_;
  int32_t selectedKey_ = kNoKey;
  std::array<Rect, kKeys> keyRect_{};
  std::array<PixMap, kKeys> keyImage_{};
  std::array<PixMap, kKeys> descImage_{};
  InfoHint hint_{kHintMessage, kHintColour};
};

// Whether a picture has a pixel other than 0 at column h, row v of its
// bounds; false outside it and for a picture without pixels.
bool InfoPictureOpaqueAt(const PixMap& picture, int32_t v, int32_t h);
