#pragma once
// The town card of the world page: a town's name, its description and a
// picture (the town map on the common town background, one of the layout's
// six pictures, or a notice when there is no town), centred on the screen.
// A left or right release or Escape closes it.
#include <cstdint>
#include <string>

#include "display/GrafPort.h"
#include "panes/ControlPane.h"
#include "panes/DialogPane.h"

// The card's picture control: shows what the card last drew into it.
class TownPictureControl : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  enum class Shows : uint8_t { kNothing, kText, kTown, kPicture };
  static constexpr int32_t kTextColour = 18;

  explicit TownPictureControl(const Rect* rect);

  void ShowText(const std::string& text);
  // The background at its own bounds, the town with its top-left at (top,
  // left) drawn with colour key.
  void ShowTown(const PixMap& background, const PixMap& town, int32_t top, int32_t left);
  void ShowPicture(const PixMap& picture);
  void Draw() override;

  Shows What() const { return shows_; }
  const std::string& Text() const { return text_; }

 private:
  Shows shows_ = Shows::kNothing;
  std::string text_;
  PixMap first_;
  PixMap second_;
  int32_t top_ = 0;
  int32_t left_ = 0;
};

class TownInfoPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "llmi.txt";
  static constexpr int32_t kNoTownMessage = 86;
  static constexpr int32_t kCellWidth = 6;
  static constexpr int32_t kPictures = 6;
  static constexpr const char* kTownBackground = "tmap0.epf";

  // Builds the card from "llmi.txt", centred on the screen under the root
  // pane, and takes input.
  TownInfoPane(const char* name, const char* description);

  // Draws into the picture control; true when it drew something. n below
  // 0: the notice of message 86. Mode 0: town n of the town table on the
  // town background. Mode 1: picture n (1 to 6) of the layout's "MAP".
  bool DrawMap(int32_t mode, int32_t n);
  // Leaves both trees and goes to the bin.
  void Close();

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;

  TownPictureControl* Picture() const;
  // The text every card shows for no town.
  static const std::string& NoTownText();
  // The name's rectangle: the layout's narrowed on both sides so that the
  // name stands in the middle at 6 pixels a byte, never narrower than 0.
  static Rect NameRect(const Rect& area, size_t nameBytes);

 private:
  bool closed_ = false;
};
