// The field map pane: building its points from the packet and the map's
// definitions, its place in the pane tree, and the travel of the marker to
// the destination with the arrival report. The points and the marker are
// FieldMapPointPane.cpp and FieldMapBalloonPane.cpp.
#include "dialogs/FieldMap.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/FastFile.h"
#include "core/LObject.h"
#include "core/Seams.h"
#include "dialogs/FieldMapInfo.h"
#include "display/pcxutil.h"
#include "packet/SFieldMap.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/CodePage.h"
#include "world/WindowOpener.h"

// Class record for the map pane, with the plain Pane record as its base.
const ClassInfo FieldMapPane::classInfo(nullptr, &Pane::classInfo);

namespace {

// A function-local static holding the open map: Open stores a new map here, CloseOpen empties it,
// and OpenMap reads it through Get.
LiveRef<FieldMapPane>& OpenFieldMapRef() {
  static LiveRef<FieldMapPane> open;
  return open;
}

// Returns a reference to a static function pointer, so SetFemalePlayerQuery can assign through it
// and MakeMarker can read it; it stays null until a query is installed.
bool (*&FemalePlayerQuery())() {
  static bool (*query)() = nullptr;
  return query;
}

// Fields run top, left, bottom, right, so this is the whole 640 by 480 screen.
const Rect kFieldMapScreen{0, 0, FieldMapPane::kHeight, FieldMapPane::kWidth};

// Intersects a point's rectangle with the screen. A text point at y 100, x 600 has extent
// {-8,-6,8,166}, giving {92,594,108,766}, which is cut to {92,594,108,640}; a point wholly off
// screen gets an empty Rect.
Rect FieldMapClip(const Rect& r) {
  const Rect clipped{std::max(r.top, kFieldMapScreen.top), std::max(r.left, kFieldMapScreen.left),
                     std::min(r.bottom, kFieldMapScreen.bottom), std::min(r.right, kFieldMapScreen.right)};
  return clipped.IsEmpty() ? Rect{} : clipped;
}

}  // namespace

// ---- Opening and closing for the map view ----

std::vector<FieldMapPane::PointSpec> FieldMapPane::PointsFromPacket(const SFieldMap& packet, std::string* mapName) {
  // The name length is bounded both by the packet's own count and by the array's size before
  // plat::CutText trims it to kMaxMapName.
  if (mapName) {
    const std::string_view name(reinterpret_cast<const char*>(packet.name),
                                std::min<size_t>(packet.nameLength, sizeof packet.name));
    *mapName = std::string(plat::CutText(name, kMaxMapName));
  }
  std::vector<PointSpec> points;
  // The packet's count is capped so a larger count cannot index past the destinations array.
  const uint32_t n = std::min<uint32_t>(packet.count, SFieldMap::kMaxDestinations);
  for (uint32_t i = 0; i < n; ++i) {
    const SFieldMap::Destination& d = packet.destinations[i];
    PointSpec p;
    p.y = d.pointY;
    p.x = d.pointX;
    // With no name data the name stays empty.
    if (d.name.data) p.name.assign(reinterpret_cast<const char*>(d.name.data), d.name.length);
    // These four values, narrowed to 16 bits, are what the point later sends from SendChoice when
    // the marker arrives.
    p.values = {d.valueA, d.valueB, static_cast<uint16_t>(d.cellX), static_cast<uint16_t>(d.cellY)};
    points.push_back(std::move(p));
  }
  return points;
}

FieldMapPane* FieldMapPane::Open(const std::string& mapName, const std::vector<PointSpec>& points,
                                 int16_t startIndex, int16_t destinationIndex) {
  // With no root the call fails before CloseOpen, so a map already open stays open.
  ScreenPane* root = ScreenPane::GetInstance();
  if (!root) return nullptr;
  // The previous map goes before the new one is built, so at most one map is recorded.
  CloseOpen();
  auto* map = new FieldMapPane(mapName, points, startIndex, destinationIndex);
  map->Attach(kFieldMapScreen, nullptr, root);
  // Input is registered only after a clean attach. A failure at either stage hands the map to the
  // BlackHole and returns null without recording it.
  if (map->Status() == 0 && GetFatalError() == 0) map->RegisterInput(nullptr, root);
  if (map->Status() != 0 || GetFatalError() != 0) {
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(map);
    return nullptr;
  }
  OpenFieldMapRef() = LiveRef<FieldMapPane>(map);
  return map;
}

FieldMapPane* FieldMapPane::OpenFromPacket(const SFieldMap& packet) {
  std::string name;
  const std::vector<PointSpec> points = PointsFromPacket(packet, &name);
  // value2 is the start index and value3 the destination, both narrowed to 16 bits.
  return Open(name, points, static_cast<int16_t>(packet.value2), static_cast<int16_t>(packet.value3));
}

FieldMapPane* FieldMapPane::OpenFromRequest(const FieldMapRequest& request) {
  std::vector<PointSpec> points;
  const size_t n = std::min<size_t>(request.destinations.size(), SFieldMap::kMaxDestinations);
  for (size_t i = 0; i < n; ++i) {
    const FieldMapDestination& d = request.destinations[i];
    // PointSpec takes y, x, name, then the values: C, D, x2 and y2 become the arrival's four
    // values.
    points.push_back(PointSpec{d.y, d.x, d.text, {d.valueC, d.valueD, d.x2, d.y2}});
  }
  const std::string name(plat::CutText(request.name, kMaxMapName));
  return Open(name, points, request.valueA, request.valueB);
}

FieldMapPane* FieldMapPane::OpenFromPayload(const uint8_t* payload, uint32_t length) {
  // The opcode byte is checked here and skipped before Read parses the rest.
  if (!payload || length < 1 || payload[0] != SFieldMap::kOpcode) return nullptr;
  auto packet = std::make_unique<SFieldMap>();
  pck_reader reader(payload, length);
  reader.Skip(1);
  packet->Read(reader, payload, length);
  return OpenFromPacket(*packet);
}

void FieldMapPane::CloseOpen() {
  FieldMapPane* map = OpenFieldMapRef().Get();
  // The record is cleared first, so OpenMap already returns null while the map is being taken
  // down.
  OpenFieldMapRef() = LiveRef<FieldMapPane>();
  if (!map) return;
  map->Detach();
  map->UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(map);
  // The full redraw repaints what the full-screen map covered.
  if (ScreenPane* root = ScreenPane::GetInstance()) root->ForceFullRedraw();
}

FieldMapPane* FieldMapPane::OpenMap() { return OpenFieldMapRef().Get(); }

void FieldMapPane::SetFemalePlayerQuery(bool (*query)()) { FemalePlayerQuery() = query; }

// ---- Building ----

FieldMapPane::FieldMapPane(const std::string& mapName, const std::vector<PointSpec>& points, int16_t startIndex,
                           int16_t destinationIndex)
    : Pane(0, 0), startIndex_(startIndex) {
  BuildPoints(mapName, points);
  // If building failed, no picture is loaded and no travel is armed.
  if (Status() != 0) return;
  LoadPicture();
  // A destination that names no point travels nowhere and reports nothing.
  if (destinationIndex >= 0 && destinationIndex < GetPointCount())
    SetTimer(kTravelTimer, kOpeningDelay, static_cast<uintptr_t>(destinationIndex), 0);
}

// Server form with no timer, so the marker stays on the start point.
FieldMapPane::FieldMapPane(const std::string& mapName, const std::vector<PointSpec>& points, int16_t startIndex)
    : Pane(0, 0), startIndex_(startIndex) {
  BuildPoints(mapName, points);
  if (Status() != 0) return;
  LoadPicture();
}

// serverMode_ false keeps MakeMarker from making a marker and makes timer 0 call the callback
// instead of Travel.
FieldMapPane::FieldMapPane(const std::string& mapName, const std::vector<PointSpec>& points, ChoiceCallback callback)
    : Pane(0, 0), startIndex_(-1), choiceCallback_(callback), serverMode_(false) {
  std::vector<PointSpec> local = points;
  for (PointSpec& p : local) p.values = FieldMapPointPane::Values{};
  BuildPoints(mapName, local);
  if (Status() != 0) return;
  LoadPicture();
}

// The map owns its points, even those made before a failed build.
FieldMapPane::~FieldMapPane() {
  // The points are out of both trees already.
  for (FieldMapPointPane* p : points_) delete p;
  points_.clear();
  // The picture is freed only when LoadPicture decoded one.
  if (picture_.pBaseAddr) picture_.Free();
}

void FieldMapPane::BuildPoints(const std::string& mapName, const std::vector<PointSpec>& points) {
  // The definitions must be loaded before CurrentFieldMapInfo is read, because that call returns
  // the current shared info.
  LoadFieldMapInfo(mapName.c_str());
  const FieldMapInfo& info = CurrentFieldMapInfo();
  pictureName_ = info.pictureName;
  points_.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const PointSpec& p = points[i];
    const auto index = static_cast<int16_t>(i);
    FieldMapPointPane* point = nullptr;
    // A name the definitions know becomes a picture point at the definition's position; any other
    // name becomes a text point at the packet's position.
    if (const FieldMapPointDef* def = info.Find(p.name))
      point = new ImageFieldMapPointPane(this, index, p.name, p.values, def->y, def->x, def->pictureName + ".pcx");
    else
      point = new TextFieldMapPointPane(this, index, p.name, p.values, p.y, p.x);
    points_.push_back(point);
    // The build stops at the first fatal error. Points already pushed stay in points_ for the
    // destructor.
    if (GetFatalError() != 0) {
      RecordFailure();
      return;
    }
  }
  // An out-of-range start leaves startPosition_ at its default and, later, no marker.
  if (startIndex_ >= 0 && startIndex_ < GetPointCount())
    startPosition_ = Point{points_[startIndex_]->Y(), points_[startIndex_]->X()};
  moving_ = false;
  stamp_ = 0;
  currentIndex_ = -1;
}

// With no archive, no entry or a failed decode, picture_ stays empty and Draw draws nothing.
void FieldMapPane::LoadPicture() {
  FastFile* archive = GetAdvGArchive();
  uint32_t size = 0;
  const uint8_t* data = archive ? archive->FindEntryData(pictureName_.c_str(), &size) : nullptr;
  if (!data) return;
  uint16_t* pixels = nullptr;
  int32_t width = 0, height = 0;
  if (DecodePcx16(data, size, &pixels, &width, &height, -1, nullptr, nullptr) != 0) return;
  picture_.pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
  // Pixels are 16-bit, so each row takes width times 2 bytes.
  picture_.rowBytes = width * 2;
  picture_.bounds = Rect{0, 0, height, width};
  picture_.paletteId = -1;
}

FieldMapPointPane* FieldMapPane::GetPoint(int32_t i) const {
  return i >= 0 && i < GetPointCount() ? points_[static_cast<size_t>(i)] : nullptr;
}

// ---- The pane tree and input ----

void FieldMapPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  // The map attaches first, then each point at its position plus its extent, clipped to the
  // screen. Any failure detaches the whole map, and the marker is made only after every point is
  // in.
  Pane::Attach(frame, sibling, parent);
  if (Status() != 0 || GetFatalError() != 0) return;
  for (FieldMapPointPane* point : points_) {
    Rect r = point->GetExtent();
    r.top += point->Y();
    r.bottom += point->Y();
    r.left += point->X();
    r.right += point->X();
    point->Attach(FieldMapClip(r), nullptr, this);
    if (point->Status() != 0 || GetFatalError() != 0) {
      RecordFailure();
      Detach();
      return;
    }
  }
  MakeMarker();
}

void FieldMapPane::MakeMarker() {
  const FieldMapInfo& info = CurrentFieldMapInfo();
  // A marker needs server mode, none made yet, a valid start point and a non-empty first marker
  // name.
  if (!serverMode_ || marker_ || startIndex_ < 0 || startIndex_ >= GetPointCount() || info.markerNames[0].empty()) return;
  bool (*query)() = FemalePlayerQuery();
  // When the query is installed and answers true, the second marker image is used; otherwise the
  // first.
  const std::string& image = query && query() ? info.markerNames[1] : info.markerNames[0];
  marker_ = new FieldMapBalloonPane(image, info.framesPerDirection, kMarkerAnchorX, kMarkerAnchorY, this);
  // The position must be set before Open, because Open's UpdateFrame places the pane from it.
  marker_->SetPosition(startPosition_);
  marker_->Open(nullptr, this);
}

void FieldMapPane::Detach() {
  // The marker goes first. It is handed to the BlackHole when one exists, otherwise deleted.
  if (marker_) {
    marker_->Detach();
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(marker_);
    else delete marker_;
    marker_ = nullptr;
  }
  RestoreScreenPalette();
  // Only points still in the tree are detached, since a failed Attach may have attached only some.
  for (FieldMapPointPane* point : points_)
    if (point->TreeFlags() & kInTree) point->Detach();
  Pane::Detach();
}

void FieldMapPane::RegisterInput(Pane* sibling, Pane* parent) {
  // On any point's failure, the map and all its points are unregistered again.
  Pane::RegisterInput(sibling, parent);
  if (Status() != 0) return;
  for (FieldMapPointPane* point : points_) {
    point->RegisterInput(nullptr, this);
    if (point->Status() != 0 || GetFatalError() != 0) {
      RecordFailure();
      UnregisterInput();
      return;
    }
  }
}

void FieldMapPane::UnregisterInput() {
  // Only registered points are unregistered, because a failed RegisterInput leaves the later
  // points unregistered.
  for (FieldMapPointPane* point : points_)
    if (point->IsRegisteredForInput()) point->UnregisterInput();
  Pane::UnregisterInput();
}

void FieldMapPane::Draw() {
  if (picture_.pBaseAddr) DrawPixMap(&picture_, &picture_.bounds, &picture_.bounds, 0, 0);
}

void FieldMapPane::RestoreScreenPalette() {
  if (ScreenPane* root = ScreenPane::GetInstance()) root->SetPalette("qorvin.pal", 0);
}

// ---- Travel ----

uint32_t FieldMapPane::NextStamp() {
  // The stamp names one pending arrival; 0 would read as none.
  if (++stampSequence_ == 0) ++stampSequence_;
  return stampSequence_;
}

void FieldMapPane::Travel(int32_t index) {
  FieldMapPointPane* point = GetPoint(index);
  // A new index starts a walk. All pending timers are dropped and the target is the point's
  // position.
  if (index != currentIndex_) {
    // An index that names no point selects nothing.
    if (!point) return;
    currentIndex_ = index;
    targetPosition_ = Point{point->Y(), point->X()};
    KillAllTimers();
    int32_t steps = 0;
    // Steps come from the straight-line distance, one per 5 pixels, clamped to 10..80. For
    // example, from (100,100) to (200,400) the distance is 316, giving 63 steps; 20 pixels gives
    // 10 steps and 600 pixels gives 80. Going to the start point itself, or having no marker,
    // leaves 0 steps.
    if (index != startIndex_ && marker_) {
      const double dy = static_cast<double>(targetPosition_.v) - startPosition_.v;
      const double dx = static_cast<double>(targetPosition_.h) - startPosition_.h;
      const auto distance = static_cast<int64_t>(std::llround(std::sqrt(dx * dx + dy * dy)));
      steps = static_cast<int32_t>(std::clamp<int64_t>(distance / kPixelsPerStep, kMinSteps, kMaxSteps));
    }
    moving_ = true;
    stamp_ = NextStamp();
    // The marker fires the arrival timer with the stamp once it arrives. Without a marker, the map
    // fires the timer itself at once.
    if (marker_) marker_->SetTarget(targetPosition_.v, targetPosition_.h, steps, stamp_, kArrivalTimer);
    else SetTimer(kArrivalTimer, 0, stamp_, 0);
    return;
  }
  // Repeating the current index while walking, or any negative index, ends the walk early. The
  // marker jumps with value 0 so it arms nothing, a fresh stamp makes any older arrival stale, and
  // the map's own arrival follows 300 ms later. Clearing moving_ makes a further repeat do
  // nothing.
  if (moving_ || index < 0) {
    KillAllTimers();
    if (marker_) marker_->SetTarget(targetPosition_.v, targetPosition_.h, 0, 0, 0);
    stamp_ = NextStamp();
    SetTimer(kArrivalTimer, kJumpDelay, stamp_, 0);
    moving_ = false;
  }
}

bool FieldMapPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  if (id == kTravelTimer) {
    if (serverMode_) {
      // Server mode walks to the index carried in a; local mode passes the indexed point's name to
      // the callback, when both exist.
      Travel(static_cast<int32_t>(a));
    } else if (const FieldMapPointPane* point = GetPoint(static_cast<int32_t>(a)); point && choiceCallback_) {
      choiceCallback_(point->Name().c_str());
    }
    return true;
  }
  if (id == kArrivalTimer) {
    // Arrivals carrying an old stamp, or arriving when none is pending, are swallowed.
    if (stamp_ == 0 || a != stamp_) return true;
    KillAllTimers();
    // The current point reports itself once per accepted arrival.
    if (FieldMapPointPane* point = GetPoint(currentIndex_)) {
      point->SendChoice();
      ++arrivalsSent_;
    }
    RestoreScreenPalette();
    return true;
  }
  return false;
}

// The check reports whether a female-player query is installed.
QV_SEAM("FieldMapPane.FemalePlayerQuery", [] { return FemalePlayerQuery() != nullptr; });
