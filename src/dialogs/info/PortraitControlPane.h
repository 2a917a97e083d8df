#pragma once
// The portrait picture of the record-of-deeds page: a picture control that
// shows the character's portrait opaquely, or nothing (colour-keyed, so
// that the page's frame image shows through).
#include "panes/ControlPane.h"

class PortraitControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()
  explicit PortraitControlPane(const Rect* rect);

  // A picture with pixels is shown; null or an empty one shows none. The
  // pixels stay the caller's and must outlive the control or the next call.
  void SetPicture(const PixMap* picture);
  bool HasPicture() const { return hasPicture_; }

  void Draw() override;

 private:
  bool hasPicture_ = false;
  PixMap picture_;
};
