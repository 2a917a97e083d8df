#pragma once
// The small window from which the player picks one of the eight emoticons:
// a click or the emoticon's digit sends the choice (client 0x79) and closes
// the window; the hovered emoticon's name shows in the caption. Built once
// from "lemot.txt" by the window button row, which opens it again and
// again; closing only hides it.
#include <cstdint>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class EmoticonSelectPane : public Pane, public Singleton<EmoticonSelectPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kEmoticonCount = 8;
  static constexpr int32_t kStates = 3;  // normal, hovered, current
  static constexpr int32_t kCaptionBytes = 128;
  static constexpr int32_t kCaptionColour = 20;
  static constexpr int32_t kCaptionBackColour = 0;
  static constexpr int32_t kCaptionCharWidth = 6;

  // Reads the layout; a missing file or control is thrown by the layout
  // manager.
  EmoticonSelectPane();
  ~EmoticonSelectPane() override;

  // Shows the window at the main screen layout's "EmoticonDialog" frame on
  // the bottom bar and takes input.
  void Open();
  void Close();
  // i outside 0..7 marks emoticon 0.
  void SetCurrent(int32_t i);

  void Draw() override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;

  int32_t GetCurrent() const { return current_; }
  int32_t GetHovered() const { return hovered_; }
  const char* GetCaption() const { return caption_; }
  const Rect& GetEmoticonRect(int32_t i) const { return rects_[i]; }
  const Rect& GetCaptionRect() const { return captionRect_; }
  const PixMap& GetImage(int32_t i, int32_t state) const { return images_[i][state]; }
  // The emoticon under the point, -1 for none.
  int32_t EmoticonAt(int32_t v, int32_t h) const;

 private:
  void Choose(int32_t i);
  void SetCaption(const char* text);

  PixMap background_;
  PixMap images_[kEmoticonCount][kStates];
  Rect rects_[kEmoticonCount];
  Rect captionRect_;
  char caption_[kCaptionBytes] = {};
  int32_t hovered_ = -1;
  int32_t current_ = 0;
};
