#pragma once
// The field map: the full-screen travel map the story shows between two
// places. It shows the map picture with its named points and a walking
// marker that stands on the start point; a second after opening the marker
// walks to the destination, and on arrival the destination point reports
// itself to the server (client 0x3F). The player chooses nothing here: the
// map and its points swallow the input that reaches them. The map stays
// until the map view closes it when the next map is entered.
#include <cstdint>
#include <string>
#include <vector>

#include "display/GrafPort.h"
#include "panes/Pane.h"

class FieldMapPane;
class SFieldMap;
struct FieldMapRequest;

// One named place on the map; never made by itself.
class FieldMapPointPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  static constexpr size_t kMaxName = 63;

  struct Values {
    uint16_t a = 0, b = 0, c1 = 0, c2 = 0;
  };

  FieldMapPointPane(FieldMapPane* owner, int16_t index, const std::string& name, Values values, int32_t y, int32_t x);
  ~FieldMapPointPane() override;

  bool OnMouseEvent(Event&) override { return true; }
  bool OnKeyEvent(Event&) override { return false; }
  bool HandlePacket(Event&) override { return false; }
  bool OnTimer(uint32_t, uintptr_t, uintptr_t) override { return false; }
  void Draw() override {}

  // The rectangle of the point's mark within the pane.
  virtual Rect GetMarkRect() const = 0;
  // The pane's rectangle relative to the point's position.
  virtual Rect GetExtent() const = 0;
  // Client 0x3F with the point's four values.
  void SendChoice() const;

  int16_t Index() const { return index_; }
  int32_t Y() const { return y_; }
  int32_t X() const { return x_; }
  const std::string& Name() const { return name_; }
  const Values& GetValues() const { return values_; }

 protected:
  FieldMapPane* owner_;

 private:
  int16_t index_;
  Values values_;
  int32_t y_, x_;
  std::string name_;  // at most kMaxName bytes, cut at a character boundary
};

// A point the map's definitions do not know: a small hollow square and the
// name to its right, at the packet's position.
class TextFieldMapPointPane : public FieldMapPointPane {
 public:
  DECLARE_CLASSINFO()
  using FieldMapPointPane::FieldMapPointPane;
  // The square left of the name.
  Rect GetMarkRect() const override;
  Rect GetExtent() const override { return Rect{-8, -6, 8, 166}; }
  void Draw() override;
};

// A point the definitions know: its picture at the definition's position,
// palette index 255 see-through.
class ImageFieldMapPointPane : public FieldMapPointPane {
 public:
  DECLARE_CLASSINFO()
  ImageFieldMapPointPane(FieldMapPane* owner, int16_t index, const std::string& name, Values values, int32_t y,
                         int32_t x, const std::string& pictureName);
  ~ImageFieldMapPointPane() override;
  // The whole picture.
  Rect GetMarkRect() const override;
  Rect GetExtent() const override;
  void Draw() override;
  bool HasPicture() const { return picture_.pBaseAddr != nullptr; }

 private:
  std::string pictureName_;
  PixMap picture_;
};

// The travelling marker: a walking figure, an EPF with a row of frames per
// direction, that steps towards its target every 50 ms and, once there,
// fires its owner's arrival timer.
class FieldMapBalloonPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  static constexpr uint32_t kStepTimer = 0;
  static constexpr uint32_t kStepInterval = 50;
  static constexpr int32_t kTicksPerFrame = 4;
  static constexpr int32_t kMissingSize = 10;

  FieldMapBalloonPane(const std::string& imageName, int32_t framesPerDirection, int32_t anchorX, int32_t anchorY,
                      FieldMapPane* owner);
  ~FieldMapBalloonPane() override;

  void SetPosition(const Point& p);
  void Open(Pane* sibling, Pane* parent);
  // Steps below 1, or a target where the marker stands, jump there at the
  // next step. A non-zero value arms the owner's timer id with it on
  // arrival.
  void SetTarget(int32_t y, int32_t x, int32_t steps, uint32_t value, uint32_t timerId);
  void Step();
  void UpdateFrame();

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;

  int32_t Y() const { return y_; }
  int32_t X() const { return x_; }
  int32_t StepsLeft() const { return stepsLeft_; }
  bool Mirrored() const { return mirrored_; }
  int32_t DirectionRow() const { return directionRow_; }
  int32_t FrameIndex() const { return frameIndex_; }
  const std::string& ImageName() const { return imageName_; }
  // The markers' shared palette: -1 until the first marker loads it, 0
  // when its file is missing (tests reset it).
  static int32_t& SharedPaletteId();

 private:
  FieldMapPane* owner_;
  std::string imageName_;
  int32_t y_ = 0, x_ = 0;
  int32_t targetY_ = 0, targetX_ = 0;
  int32_t stepsLeft_ = 0;
  PixMap frame_;
  int32_t width_ = kMissingSize, height_ = kMissingSize;
  int32_t frameIndex_ = 0;
  int32_t framesPerDirection_ = 0;
  bool mirrored_ = false;
  int32_t directionRow_ = 0;
  uint32_t arrivalValue_ = 0;
  uint32_t arrivalTimer_ = 0;
  int32_t anchorX_, anchorY_;
  bool placed_ = false;
  int32_t tick_ = 0;
};

class FieldMapPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  static constexpr uint32_t kTravelTimer = 0;
  static constexpr uint32_t kArrivalTimer = 1;
  static constexpr uint32_t kOpeningDelay = 1000;
  static constexpr uint32_t kJumpDelay = 300;
  static constexpr int32_t kMinSteps = 10;
  static constexpr int32_t kMaxSteps = 80;
  static constexpr int32_t kPixelsPerStep = 5;
  static constexpr int32_t kMarkerAnchorX = 23;
  static constexpr int32_t kMarkerAnchorY = 60;
  static constexpr size_t kMaxMapName = 23;
  static constexpr int32_t kWidth = 640;
  static constexpr int32_t kHeight = 480;

  struct PointSpec {
    int32_t y = 0, x = 0;  // on the map picture
    std::string name;
    FieldMapPointPane::Values values;
  };

  // Told the name of the point a local map's timer 0 names.
  using ChoiceCallback = void (*)(const char* name);

  // The server form: builds the points from the map's definitions and arms
  // the travel to destination a second later.
  FieldMapPane(const std::string& mapName, const std::vector<PointSpec>& points, int16_t startIndex,
               int16_t destinationIndex);
  // The server form without a travel: the marker stands on the start point.
  FieldMapPane(const std::string& mapName, const std::vector<PointSpec>& points, int16_t startIndex);
  // The local form: the points' values are 0, no marker is made and no
  // travel armed; timer 0 with a point's index tells the callback its name.
  FieldMapPane(const std::string& mapName, const std::vector<PointSpec>& points, ChoiceCallback callback);
  ~FieldMapPane() override;

  // The points of a field map packet, with the map name cut to its width.
  static std::vector<PointSpec> PointsFromPacket(const SFieldMap& packet, std::string* mapName);
  // Builds the map, attaches it over the whole screen under the root pane
  // and registers it for input; the map open before goes first. Null when
  // there is no root, or when building failed.
  static FieldMapPane* Open(const std::string& mapName, const std::vector<PointSpec>& points, int16_t startIndex,
                            int16_t destinationIndex);
  // The map view's request: value A is the start, value B the destination,
  // a destination's values C, D, x2 and y2 the four values of its arrival.
  static FieldMapPane* OpenFromRequest(const FieldMapRequest& request);
  // Open for a parsed packet.
  static FieldMapPane* OpenFromPacket(const SFieldMap& packet);
  // The same for a whole server packet (opcode first); null for a packet
  // of another opcode.
  static FieldMapPane* OpenFromPayload(const uint8_t* payload, uint32_t length);
  // Takes the open map away, if there is one, and redraws the screen.
  static void CloseOpen();
  // The map OpenFromPacket opened, while it lives.
  static FieldMapPane* OpenMap();
  // Whether the player's character is female, asked when the marker is
  // made; null asks nobody (male).
  static void SetFemalePlayerQuery(bool (*query)());

  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  void RegisterInput(Pane* sibling, Pane* parent) override;
  void UnregisterInput() override;
  bool OnMouseEvent(Event&) override { return true; }
  bool OnKeyEvent(Event&) override { return true; }
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t GetPointCount() const { return static_cast<int32_t>(points_.size()); }
  FieldMapPointPane* GetPoint(int32_t i) const;
  FieldMapBalloonPane* Marker() const { return marker_; }
  int32_t CurrentIndex() const { return currentIndex_; }
  bool Moving() const { return moving_; }
  bool HasPicture() const { return picture_.pBaseAddr != nullptr; }
  uint32_t ArrivalsSent() const { return arrivalsSent_; }
  bool IsServerMode() const { return serverMode_; }

 private:
  void BuildPoints(const std::string& mapName, const std::vector<PointSpec>& points);
  void LoadPicture();
  void MakeMarker();
  void Travel(int32_t index);
  uint32_t NextStamp();
  void RestoreScreenPalette();

  std::vector<FieldMapPointPane*> points_;  // owned, in packet order
  int16_t startIndex_ = 0;
  ChoiceCallback choiceCallback_ = nullptr;
  bool serverMode_ = true;
  // The pending arrival's sequence number; never 0, which the marker reads
  // as "no arrival".
  uint32_t stamp_ = 0;
  uint32_t stampSequence_ = 0;
  int32_t currentIndex_ = -1;
  Point startPosition_;
  Point targetPosition_;
  FieldMapBalloonPane* marker_ = nullptr;
  bool moving_ = false;
  PixMap picture_;
  std::string pictureName_;
  uint32_t arrivalsSent_ = 0;
};
