// The territory world map: opening, the layout, the server's list, input,
// the blink and the travel request. The drawing is BSWorldMapPaneDraw.cpp.
#include "dialogs/BSWorldMapPane.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Event.h"
#include "core/SpecialServerFlag.h"
#include "display/ImageLib.h"
#include "display/PixelTables.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "packet/SFieldMap.h"
#include "packet/pck_writer.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"

const ClassInfo BSWorldMapPane::classInfo(nullptr, &Pane::classInfo);

// The toggles are static, so every map opened later starts with the last choice: flags shown and
// colours hidden until a toggle or ResetRememberedToggles.
uint8_t BSWorldMapPane::rememberedShowFlags = 1;
uint8_t BSWorldMapPane::rememberedShowColours = 0;

void BSWorldMapPane::ResetRememberedToggles() {
  rememberedShowFlags = 1;
  rememberedShowColours = 0;
}

// The name is cut to the smaller of nameLength and the name buffer. Destinations are capped at
// kMaxDestinations, and a destination name with null data becomes empty. count is capped again at
// kMaxEntries while the vectors may hold more; ApplyList uses the smallest of all of these.
BSWorldMapList BSWorldMapList::FromFieldMap(const SFieldMap& packet, uint8_t travelMode) {
  BSWorldMapList list;
  list.name.assign(reinterpret_cast<const char*>(packet.name), std::min<size_t>(packet.nameLength, sizeof packet.name));
  const uint32_t n = std::min<uint32_t>(packet.count, SFieldMap::kMaxDestinations);
  for (uint32_t i = 0; i < n; ++i) {
    const SFieldMap::Destination& d = packet.destinations[i];
    list.ids.push_back({static_cast<uint32_t>(d.pointY), static_cast<uint32_t>(d.pointX)});
    list.texts.emplace_back(reinterpret_cast<const char*>(d.name.data), d.name.data ? d.name.length : 0);
    list.travel1.push_back(d.valueA);
    list.travel2.push_back(d.valueB);
    list.travel43.push_back({static_cast<uint32_t>(d.cellY), static_cast<uint32_t>(d.cellX)});
    list.sides.push_back(d.extra1);
    list.held.push_back(d.extra2);
  }
  list.count = static_cast<int16_t>(std::min<uint32_t>(n, static_cast<uint32_t>(kMaxEntries)));
  // value2 is a position in the list, not an id; ApplyList turns it into the current territory's
  // id, and a position matching no entry leaves none.
  list.currentIndex = static_cast<int16_t>(packet.value2);
  list.travelMode = travelMode;
  return list;
}

// ---- Opening and construction ----

BSWorldMapPane* BSWorldMapPane::Open(const BSWorldMapList& list) {
  // Returns null when there is no screen; otherwise the pane covers kWidth by kHeight from the
  // screen's origin.
  ScreenPane* root = ScreenPane::GetInstance();
  if (!root) return nullptr;
  auto* pane = new BSWorldMapPane(list);
  pane->Attach(Rect{0, 0, kHeight, kWidth}, nullptr, root);
  pane->RegisterInput(nullptr, root);
  return pane;
}

// The order matters. Territories come from the archive first, so ApplyList can find their records.
// ApplyList marks the listed ones, RemoveUnlisted drops the rest, the grid is painted, and
// reachability is computed from the current territory that ApplyList set.
BSWorldMapPane::BSWorldMapPane(const BSWorldMapList& list) : Pane(0, 0) {
  territories_.LoadFromArchive();
  LoadLayout();
  showFlags_ = rememberedShowFlags;
  showColours_ = rememberedShowColours;
  hovered_ = 0;
  current_ = 0;
  // Owner numbers index this table: 0 for an unheld territory, and side + 1 for one held by a
  // side.
  static constexpr uint8_t kOwnerRgb[kOwnerColours][3] = {
      {90, 90, 90}, {127, 255, 127}, {127, 175, 255}, {254, 255, 127}, {255, 127, 145}};
  const MakePixelFn makePixel = DisplayMakePixel();
  for (int32_t i = 0; i < kOwnerColours; ++i)
    ownerColours_[i] = makePixel(kOwnerRgb[i][0], kOwnerRgb[i][1], kOwnerRgb[i][2]);
  // The blink timer rearms itself in OnTimer with the same interval.
  SetTimer(kBlinkTimer, kBlinkInterval, kBlinkInterval, 0);
  blink_ = 0;
  ApplyList(list);
  territories_.RemoveUnlisted();
  territories_.PaintGrid();
  UpdateReachable(current_);
  pressedControl_ = 0;
  ownerFilter_ = -1;
  hoveredSideButton_ = -1;
  travelMode_ = list.travelMode;
}

BSWorldMapPane::~BSWorldMapPane() = default;

void BSWorldMapPane::LoadLayout() {
  GUI* gui = GUI::GetInstance();
  if (!gui) return;
  // Without a GUI every rect and image keeps its default.
  gui->LoadLayout(kLayoutName);
  gui->LoadControlImage(0, &background_, "Noname");
  gui->GetControlRect(&originRect_, "TOPPOS");
  gui->GetControlRect(&flagTick_, "CHECK_FLAG");
  gui->LoadControlImage(0, &flagTickImage_, nullptr);
  gui->GetControlRect(&colourTick_, "CHECK_TERRITORY");
  gui->LoadControlImage(0, &colourTickImage_, nullptr);
  gui->GetControlRect(&flagToggle_, "FLAG");
  gui->GetControlRect(&colourToggle_, "TERRITORY");
  // The flag frames are loaded only when the layout names a FLAGIMAGE image.
  if (gui->GetImageName(0, "FLAGIMAGE")) {
    const std::string file = GUI::ImageName;
    for (int32_t f = 0; f < kFlagImages; ++f) ImageLib::GetGuiImage(file.c_str(), f, &flagImages_[f]);
  }
  gui->GetControlRect(&flagImageRect_, "FLAGIMAGE");
  gui->GetControlRect(&flagPosRect_, "FLAGPOS");
  // Buttons DB1 to DB<kSideButtons> are stored at index n − 1, so a button number n maps to
  // sideButtons_[n − 1].
  for (int32_t n = 1; n <= kSideButtons; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "DB%d", static_cast<int>(n));
    gui->GetControlRect(&sideButtons_[n - 1], name);
  }
}

void BSWorldMapPane::ApplyList(const BSWorldMapList& list) {
  // N never runs past an array the caller filled, nor past the 255 entries
  // a list can hold.
  size_t n = static_cast<size_t>(std::clamp<int32_t>(list.count, 0, BSWorldMapList::kMaxEntries));
  for (size_t size : {list.ids.size(), list.travel1.size(), list.travel2.size(), list.travel43.size(),
                      list.sides.size(), list.held.size()})
    n = std::min(n, size);
  for (size_t i = 0; i < n; ++i) {
    const int32_t id = static_cast<int32_t>(list.ids[i].id);
    // A held territory gets owner side + 1 and an unheld one gets 0; a positive fixed owner
    // overrides both. Ids with no record are skipped, but they can still become current.
    int32_t owner = list.held[i] ? list.sides[i] + 1 : 0;
    if (GetFixedOwner(id) > 0) owner = GetFixedOwner(id);
    if (TerritoryRecord* record = territories_.Find(id)) {
      record->owner = owner;
      record->travel1 = list.travel1[i];
      record->travel2 = list.travel2[i];
      record->travel4 = list.travel43[i].value4;
      record->travel3 = list.travel43[i].value3;
      record->listed = 1;
    }
    if (static_cast<int32_t>(i) == list.currentIndex) current_ = id;
  }
}

void BSWorldMapPane::UpdateReachable(int32_t currentId) {
  // One is added to the player's side number so that it matches the owner numbering that ApplyList
  // uses.
  territories_.UpdateReachable(currentId, int32_t{PlayerSideNumber} + 1);
}

bool BSWorldMapPane::HasCurrentTerritory() const {
  // A current territory counts only when its record was listed and still has cells.
  const TerritoryRecord* record = current_ > 0 ? territories_.Find(current_) : nullptr;
  return record && record->listed && !record->cells.empty();
}

uint16_t BSWorldMapPane::OwnerColour(int32_t owner) const {
  // Owners outside 0 to kOwnerColours − 1 get pixel value 0.
  return owner >= 0 && owner < kOwnerColours ? ownerColours_[owner] : 0;
}

// ---- Geometry ----

TerritoryCell BSWorldMapPane::PointToCell(int32_t x, int32_t y, int32_t centreX, int32_t centreY) {
  // a and b are the offsets from the centre in half-cell units. The centre itself gives a = b = 0,
  // so x = y = 0. The point (centre + kHalfWidth, centre + kHalfHeight) gives a = b = 1, so x =
  // nearbyint(5001) − 5000 = 1 and y = nearbyint(5000) − 5000 = 0. GetCellRect maps cell (1, 0)
  // back to that same offset.
  const double a = (static_cast<double>(x) - centreX) / kHalfWidth;
  const double b = (static_cast<double>(y) - centreY) / kHalfHeight;
  // Ties go to the even integer (the default rounding mode).
  TerritoryCell cell;
  cell.x = static_cast<int32_t>(std::nearbyint((a + 10000 + b) * 0.5)) - 5000;
  cell.y = static_cast<int32_t>(std::nearbyint((10000 - a + b) * 0.5)) - 5000;
  return cell;
}

TerritoryCell BSWorldMapPane::CellAt(int32_t x, int32_t y) const {
  const Point centre = CellCentre();
  return PointToCell(x, y, centre.h, centre.v);
}

Rect BSWorldMapPane::GetCellRect(int32_t x, int32_t y) const {
  // Cell (x, y) sits (x + y) half-heights down and (x − y) half-widths right of the origin rect;
  // cell (1, 0) moves down one half-height and right one half-width.
  const int32_t dv = (x + y) * kHalfHeight, dh = (x - y) * kHalfWidth;
  return Rect{originRect_.top + dv, originRect_.left + dh, originRect_.bottom + dv, originRect_.right + dh};
}

// Takes y before x and returns a 1-based button number, or −1 when the point is on no button.
int32_t BSWorldMapPane::SideButtonAt(int32_t y, int32_t x) const {
  for (int32_t n = 1; n <= kSideButtons; ++n) {
    const Rect& r = sideButtons_[n - 1];
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return n;
  }
  return -1;
}

namespace {
bool WorldMapPointIn(const Rect& r, int32_t y, int32_t x) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
}  // namespace

// ---- Input ----

void BSWorldMapPane::InvalidateTerritory(int32_t id) {
  const TerritoryRecord* record = territories_.Find(id);
  if (!record) return;
  for (const TerritoryCell& c : record->cells) {
    const Rect r = GetCellRect(c.x, c.y);
    Invalidate(&r);
  }
}

void BSWorldMapPane::UpdateHover(int32_t y, int32_t x) {
  const TerritoryCell cell = CellAt(x, y);
  int32_t id = territories_.GetTerritoryAt(cell.x, cell.y);
  // Negative ids and unreachable territories count as no hover (0). Only the old and the new
  // territory are redrawn, and only on a change.
  if (id < 0 || (id >= 1 && !territories_.IsReachable(id))) id = 0;
  if (id != hovered_) {
    InvalidateTerritory(hovered_);
    InvalidateTerritory(id);
    hovered_ = id;
  }
  const int32_t button = SideButtonAt(y, x);
  if (button != hoveredSideButton_) {
    // The old button is redrawn only when its number is in range, since −1 means none.
    if (hoveredSideButton_ >= 1 && hoveredSideButton_ <= kSideButtons)
      Invalidate(&sideButtons_[hoveredSideButton_ - 1]);
    if (button >= 1) Invalidate(&sideButtons_[button - 1]);
    hoveredSideButton_ = button;
  }
}

void BSWorldMapPane::SetOwnerFilter(int32_t owner) {
  ownerFilter_ = owner;
  Invalidate(nullptr);
}

bool BSWorldMapPane::OnMouseEvent(Event& event) {
  // A press records what it hit in pressedControl_ (1 for the flag toggle, 2 for the colour
  // toggle, 3 for a reachable territory). A release acts only on the same target, and every mouse
  // event is reported as handled.
  const int32_t y = event.v, x = event.h;
  switch (event.kind) {
    case kMouseMove:
      UpdateHover(y, x);
      break;
    case kLeftDown: {
      if (WorldMapPointIn(flagToggle_, y, x)) {
        pressedControl_ = 1;
        Invalidate(nullptr);
        break;
      }
      if (WorldMapPointIn(colourToggle_, y, x)) {
        pressedControl_ = 2;
        Invalidate(nullptr);
        break;
      }
      if (const int32_t button = SideButtonAt(y, x); button >= 1) {
        // A side button sets the owner filter on the press itself, with no matching release
        // needed.
        SetOwnerFilter(button);
        break;
      }
      const TerritoryCell cell = CellAt(x, y);
      const int32_t id = territories_.GetTerritoryAt(cell.x, cell.y);
      if (id >= 1 && territories_.IsReachable(id)) {
        pressedTerritory_ = id;
        pressedControl_ = 3;
      }
      UpdateHover(y, x);
      break;
    }
    case kLeftUp: {
      const int32_t pressed = pressedControl_;
      pressedControl_ = 0;
      if (WorldMapPointIn(flagToggle_, y, x) && pressed == 1) {
        showFlags_ = showFlags_ ? 0 : 1;
        rememberedShowFlags = showFlags_;
        // Either toggle clears the owner filter (−1) and redraws the whole pane.
        SetOwnerFilter(-1);
        break;
      }
      if (WorldMapPointIn(colourToggle_, y, x) && pressed == 2) {
        showColours_ = showColours_ ? 0 : 1;
        rememberedShowColours = showColours_;
        SetOwnerFilter(-1);
        break;
      }
      const TerritoryCell cell = CellAt(x, y);
      const int32_t id = territories_.GetTerritoryAt(cell.x, cell.y);
      // RequestTravel returns 1 only after it has sent the request and thrown the pane away, so
      // the hover update is skipped.
      if (id >= 1 && pressed == 3 && id == pressedTerritory_ && territories_.IsReachable(id) && RequestTravel(id))
        break;  // the pane is on its way out
      UpdateHover(y, x);
      break;
    }
    default:
      break;
  }
  return true;
}

bool BSWorldMapPane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown) return true;
  // The screenshot key is left to the screen.
  if (event.keyCode == ScreenPane::kScreenshotKey) return false;
  // In travel mode only Escape closes the map, and only when there is no current territory;
  // otherwise Escape, t or T close it. Every key-down except the screenshot key is consumed.
  const bool closes = travelMode_ ? (event.keyCode == kEscapeKey && !HasCurrentTerritory())
                                  : (event.keyCode == kEscapeKey || event.keyCode == 't' || event.keyCode == 'T');
  if (closes) Close();
  return true;
}

int32_t BSWorldMapPane::RequestTravel(int32_t id) {
  // Returns 0 without sending when the map is not in travel mode or the territory is unlisted.
  if (!travelMode_) return 0;
  const TerritoryRecord* record = territories_.Find(id);
  if (!record || !record->listed) return 0;
  SendTravelRequest(record->travel1, record->travel2, static_cast<uint16_t>(record->travel3),
                    static_cast<uint16_t>(record->travel4));
  Close();
  return 1;
}

void BSWorldMapPane::SendTravelRequest(uint16_t value1, uint16_t value2, uint16_t value3, uint16_t value4) {
  Socket* link = Socket::GetLink();
  if (!link) return;
  // One opcode byte plus four 16-bit values fill the 9 bytes, and the packet goes out only when
  // the writer reports Ok.
  uint8_t buffer[9];
  pck_writer w(buffer);
  w.PutU8(ClientOp::WorldMapChoice);
  w.PutU16(value1);
  w.PutU16(value2);
  w.PutU16(value3);
  w.PutU16(value4);
  if (w.Ok()) link->SendPacket(buffer, static_cast<int16_t>(w.Length()));
}

void BSWorldMapPane::Close() {
  // The pane is handed to BlackHole rather than deleted here.
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

// ---- Timers ----

bool BSWorldMapPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Each timer rearms itself with the interval passed in a. The blink flips blink_ between 0 and 1
  // and redraws only the current territory's cells.
  if (id == kBlinkTimer) {
    blink_ = (blink_ + 1) % 2;
    InvalidateTerritory(current_);
    SetTimer(kBlinkTimer, static_cast<uint32_t>(a), a, b);
    return true;
  }
  if (id == kFlagTimer) {
    // Flag frames cycle 0 to 3 for every territory, and then the whole pane is redrawn.
    for (auto& [territory, record] : territories_.Table()) record.flagFrame = (record.flagFrame + 1) % 4;
    Invalidate(nullptr);
    SetTimer(kFlagTimer, static_cast<uint32_t>(a), a, b);
    return true;
  }
  // Other timer ids are reported as not handled.
  return false;
}
