#pragma once
// A large picture behind the isometric map that scrolls with the map at half
// its speed: the map's whole pixel range is mapped onto the picture's scroll
// range. Two kinds: the segmented one repeats one PCX picture; the composed
// one repeats a cell of one colour decorated with placed PCX parts. A
// description text (an archive entry) chooses the kind and names the
// picture files, which are loose files of the program's folder:
//   Type S  <picture>
//   Type C  <cell width> <cell height> <red> <green> <blue> <part count>
//           <part names...> <placement count> <part index> <x> <y> ...
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class FastFile;
class GeneralTextFile;

class MapBackImagePane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kDivisor = 2;
  // The window drawn: 616 x 308 pixels around its centre.
  static constexpr int32_t kWindowAbove = 196, kWindowBelow = 112, kWindowSide = 308;
  // Longest name and number tokens of a description.
  static constexpr int32_t kNameLength = 128;
  static constexpr int32_t kNumberLength = 129;
  // Picture files hold at most this many bytes.
  static constexpr size_t kPictureFileLimit = 16u << 20;

  // The pane the description names, loaded; null when the description is
  // missing, names no known kind or does not load.
  static MapBackImagePane* Create(const char* entryName, FastFile* archive);
  static MapBackImagePane* CreateFromText(GeneralTextFile& text);

  ~MapBackImagePane() override;

  // Reads the rest of the kind's description; false refuses it whole.
  virtual bool Load(GeneralTextFile& text) = 0;
  // Paints that window of the picture into the whole pane.
  virtual void DrawPicture(const Rect& window) = 0;
  void Draw() override;

  void SetMapSize(int32_t width, int32_t height);
  void SetPictureSize(int32_t width, int32_t height);
  void SetDivisor(int32_t divisor);
  // The player's cell and a pixel offset.
  void SetView(int32_t cellY, int32_t cellX, int32_t offsetY, int32_t offsetX);
  void SetViewRect(const Rect& window);
  Rect GetViewRect(int32_t cellY, int32_t cellX, int32_t offsetY, int32_t offsetX) const;

  int32_t PictureWidth() const { return pictureWidth_; }
  int32_t PictureHeight() const { return pictureHeight_; }
  int32_t GetDivisor() const { return divisor_; }
  Rect CentreLimits() const { return Rect{minCentreY_, minCentreX_, maxCentreY_, maxCentreX_}; }
  const Rect& WindowToDraw() const { return windowToDraw_; }
  const Rect& LastDrawnWindow() const { return lastDrawn_; }

  // A whole loose picture file decoded to 16-bit pixels; false when the
  // name is refused, the file is missing, empty or does not decode.
  static bool LoadPicture(const char* name, PixMap* out);

 protected:
  MapBackImagePane();
  // A number token of the description, with a sign token before it; false
  // at the end of the text or for a token that is not a number.
  static bool ReadNumber(GeneralTextFile& text, int32_t* out);
  static bool ReadName(GeneralTextFile& text, char (&name)[kNameLength + 1]);

 private:
  int32_t pictureWidth_ = 0, pictureHeight_ = 0;
  int32_t mapWidth_ = 0, mapHeight_ = 0;
  int32_t divisor_ = -1;
  int32_t minCentreY_ = 0, minCentreX_ = 0, maxCentreY_ = 0, maxCentreX_ = 0;
  int32_t minMapY_ = 0, minMapX_ = 0, maxMapY_ = 0, maxMapX_ = 0;
  int32_t offsetY_ = 0, offsetX_ = 0;
  Rect windowToDraw_;
  Rect lastDrawn_;
};

class MapBackImagePaneSegmented : public MapBackImagePane {
 public:
  DECLARE_CLASSINFO()

  MapBackImagePaneSegmented() = default;
  ~MapBackImagePaneSegmented() override;
  bool Load(GeneralTextFile& text) override;
  void DrawPicture(const Rect& window) override;
  const PixMap& Picture() const { return picture_; }

 private:
  PixMap picture_;
};

class MapBackImagePaneComposed : public MapBackImagePane {
 public:
  DECLARE_CLASSINFO()

  // Limits of a description; beyond them it is refused whole.
  static constexpr int32_t kMaxCellSize = 4096;
  static constexpr int32_t kMaxParts = 256;
  static constexpr int32_t kMaxPlacements = 4096;
  // Part tests one repaint may cost: cells of a window times placements.
  static constexpr int64_t kMaxPartTests = int64_t{1} << 20;

  struct Placement {
    int32_t part = 0;
    int32_t x = 0;
    int32_t y = 0;
  };

  MapBackImagePaneComposed() = default;
  ~MapBackImagePaneComposed() override;
  bool Load(GeneralTextFile& text) override;
  void DrawPicture(const Rect& window) override;

  const Rect& CellRect() const { return cell_; }
  const std::vector<PixMap>& Parts() const { return parts_; }
  const std::vector<Placement>& Placements() const { return placements_; }
  // The parts drawn by the last repaint: {part index, pane rectangle}.
  struct DrawnPart {
    int32_t part;
    Rect rect;
  };
  const std::vector<DrawnPart>& LastDrawnParts() const { return drawn_; }

 private:
  void FreeParts();

  Rect cell_;
  int32_t red_ = 0, green_ = 0, blue_ = 0;
  std::vector<PixMap> parts_;
  std::vector<Placement> placements_;
  std::vector<DrawnPart> drawn_;
};
