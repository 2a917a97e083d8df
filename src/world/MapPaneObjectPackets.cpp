// Map objects from server packets: items and monsters appear (0x07), objects
// walk, turn, play motions, speak, get hit and vanish, doors open and close,
// the look packets; and the debug console's way of adding an object by hand.
// Every pane made here is owned until the object list has taken it, so a
// failed construction leaves nothing behind.
#include <iterator>
#include <memory>

#include "core/EventDispatcher.h"
#include "core/LObject.h"
#include "core/Seams.h"
#include "display/sound.h"
#include "link/PacketField.h"
#include "packet/AllPackets.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/DummyPane.h"
#include "panes/PaneRoles.h"
#include "world/BalloonPane.h"
#include "world/DamageEffectObjectPane.h"
#include "world/HumanPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"
#include "world/MonsterPane2.h"
#include "world/ObjectList.h"
#include "world/ObjectPanePools.h"
#include "world/StaticObjectPane.h"
#include "world/WindowOpener.h"

namespace {
// Destroys a pane at once, so a pane not yet taken by the object list or a parent is freed on
// every early return.
struct MapObjectPaneDeleter {
  void operator()(Pane* pane) const { BlackHole::DestroyPaneNow(pane); }
};
template <class T>
using OwnedMapPane = std::unique_ptr<T, MapObjectPaneDeleter>;

// Items are made only while a factory is installed; without one, item records add nothing.
MapPane::ItemPaneFactory& MapPaneItemFactory() {
  static MapPane::ItemPaneFactory factory;
  return factory;
}

// The raw 0x34 carries the object id at byte 1.
constexpr uint32_t kOtherLookIdEnd = 5;
}  // namespace

void MapPane::SetItemPaneFactory(ItemPaneFactory factory) { MapPaneItemFactory() = std::move(factory); }

void MapPane::TakeFatalError() {
  // Copies the current fatal error into status_ when there is one.
  if (GetFatalError()) status_ = GetFatalError();
}

void MapPane::TintFigure(ObjectPane* pane) {
  if (pane && (mapFlags_ & kTintFiguresFlag)) pane->SetTint(kFigureTintRed, kFigureTintGreen, kFigureTintBlue);
}

bool MapPane::IsPlayer(const ObjectPane* pane) const { return pane && pane == GetPlayer(); }

// The visible cells widened by kObjectMargin on every side: with a margin of 2, a visible top of
// 10 gives 8.
Rect MapPane::GetObjectRect() {
  SyncGeometry();
  const Rect visible = geometry_.GetVisibleCellRect();
  return Rect{visible.top - kObjectMargin, visible.left - kObjectMargin, visible.bottom + kObjectMargin,
              visible.right + kObjectMargin};
}

// ---- Items and monsters (0x07) ----

bool MapPane::OnDrawObjects(SDrawObjects& packet) {
  const Rect area = GetObjectRect();
  // Rewinding makes NextObject start from the first record.
  packet.Rewind();
  SDrawObjects::Object record;
  while (packet.NextObject(record)) {
    // A record replaces the object of its id, even one it does not show.
    if (ObjectPane* old = FindObject(record.id)) RemoveObject(old);
    // An old object of this id is already gone even when the record is out of range.
    if (record.x < area.left || record.x >= area.right || record.y < area.top || record.y >= area.bottom) continue;
    AddObjectRecord(record.id, record.x, record.y, record.sprite, record.direction, record.creatureByte);
  }
  return true;
}

// Same as one record of 0x07, but with no range check.
void MapPane::AddObject(uint32_t id, int32_t x, int32_t y, uint16_t sprite, uint8_t direction, uint8_t monsterByte) {
  if (ObjectPane* old = FindObject(id)) RemoveObject(old);
  AddObjectRecord(id, x, y, sprite, direction, monsterByte);
}

void MapPane::AddObjectRecord(uint32_t id, int32_t x, int32_t y, uint16_t sprite, uint8_t direction,
                              int32_t monsterByte) {
  if (!objects_ || x < 0 || y < 0) return;
  const auto cellX = static_cast<uint32_t>(x), cellY = static_cast<uint32_t>(y);
  OwnedMapPane<ObjectPane> pane;
  // The sprite range decides between a monster and an item. A sprite in neither range makes no
  // pane.
  if (sprite >= kFirstMonsterSprite && sprite <= kLastMonsterSprite) {
    auto* monster = new MonsterPane2(id, cellX, cellY, static_cast<int8_t>(direction), sprite);
    pane.reset(monster);
    monster->SetMonsterClass(static_cast<uint32_t>(monsterByte));
    TintFigure(monster);
  } else if (sprite >= kFirstItemSprite && sprite <= kLastItemSprite) {
    if (MapPaneItemFactory()) pane.reset(MapPaneItemFactory()(id, cellX, cellY, sprite));
  }
  if (!pane) return;
  if (GetFatalError()) {
    TakeFatalError();
    return;
  }
  // The pane is placed and its bounds invalidated before the list takes it.
  PlaceObject(pane.get());
  Rect bounds;
  pane->GetBounds(&bounds);
  pane->InvalidateOnMap(&bounds);
  // A list that refuses the pane (a cell outside the map, no room) leaves it
  // unowned: it goes at once.
  if (!objects_->Add(pane.get())) return;
  // After a fatal error, the pane is removed from the list before the deleter destroys it.
  if (GetFatalError()) {
    TakeFatalError();
    objects_->Remove(pane.get());
    return;
  }
  pane.release();
}

// ---- Removing (0x0E) ----

bool MapPane::OnRemoveObject(const SRemoveObjects& packet) {
  // A packet cut short would act on the fields of an older one.
  if (packet.IsTruncated()) return true;
  ObjectPane* pane = FindObject(packet.objectId);
  if (!pane) return true;
  // A monster playing its death removes itself when it ends.
  if (pane->Die()) return true;
  objects_->Remove(pane);
  InvalidateObject(pane);
  DisposeObject(pane);
  return true;
}

// ---- Walking, turning, motions (0x0C, 0x11, 0x1A) ----

bool MapPane::OnMoveObject(const SMoveObject& packet) {
  if (packet.IsTruncated()) return true;
  auto* figure = dynamic_cast<LivingObjectPane*>(FindObject(packet.objectId));
  if (!figure) {
    // An unknown figure is asked for from the server, and this move is dropped.
    RequestObject(packet.objectId);
    return true;
  }
  figure->WalkTo(static_cast<int16_t>(packet.x), static_cast<int16_t>(packet.y), static_cast<int8_t>(packet.direction),
                 kWalkFrameInterval);
  return true;
}

bool MapPane::OnChangeDirection(const SChangeDirection& packet) {
  if (packet.IsTruncated()) return true;
  auto* figure = dynamic_cast<LivingObjectPane*>(FindObject(packet.objectId));
  if (!figure) {
    RequestObject(packet.objectId);
    return true;
  }
  figure->SetDirection(packet.direction);
  if (IsPlayer(figure)) OnPlayerTurned();
  return true;
}

bool MapPane::OnMotion(const SMotion& packet) {
  if (packet.IsTruncated()) return true;
  if (auto* figure = dynamic_cast<LivingObjectPane*>(FindObject(packet.objectId)))
    figure->PlayMotion(packet.motion, static_cast<int16_t>(static_cast<uint16_t>(packet.duration * 10u)));
  return true;
}

// ---- Speech (0x0D) ----

bool MapPane::OnSay(const SSay& packet) {
  // Every path returns false, so other handlers still see the packet.
  if (packet.IsTruncated()) return false;
  auto* figure = dynamic_cast<LivingObjectPane*>(FindObject(packet.objectId));
  if (!figure) {
    RequestObject(packet.objectId);
    return false;
  }
  // The figure's old balloon is cleared before the new one is shown.
  if (Pane* old = figure->GetBalloon()) {
    figure->ClearBalloon();
    RemoveBalloon(old);
  }
  ShowBalloon(packet.sayKind, packet.objectId, packet.text, packet.textLength);
  // The chat pane records the text too.
  return false;
}

// Only humans and monsters get balloons. The text length is capped at 255 (300 becomes 255), and
// is 0 when there is no text.
void MapPane::ShowBalloon(uint8_t type, uint32_t id, const uint8_t* text, uint32_t length) {
  auto* figure = dynamic_cast<LivingObjectPane*>(FindObject(id));
  if (!figure || (figure->GetObjectKind() != kObjectHuman && figure->GetObjectKind() != kObjectMonster)) return;
  const auto bounded = static_cast<int32_t>(length > 255 ? 255 : length);
  OwnedMapPane<BalloonPane> balloon(
      new BalloonPane(type, figure, reinterpret_cast<const char*>(text), text ? bounded : 0));
  if (GetFatalError()) {
    TakeFatalError();
    return;
  }
  figure->SetBalloon(balloon.get());
  balloon->Place();
  Rect frame;
  balloon->GetFrame(&frame);
  // At night the balloon goes above the weather overlay.
  Pane* back = pane_roles::BackPane();
  // balloonLayer_ is set by EnterMap from the weather.
  if (balloonLayer_ && back)
    balloon->Attach(frame, GetDummyPane(0), back);
  else
    balloon->Attach(frame, nullptr, this);
  // Input is registered only if attaching raised no error. On failure the balloon is unregistered
  // and detached, and the figure's pointer is cleared before the deleter destroys it.
  if (!GetFatalError()) balloon->RegisterInput(nullptr, this);
  if (GetFatalError()) {
    TakeFatalError();
    balloon->UnregisterInput();
    balloon->Detach();
    figure->ClearBalloon();
    return;
  }
  balloon.release();
}

// ---- Hits (0x13) ----

bool MapPane::OnDamageEffect(const SDamageEffect& packet) {
  if (packet.IsTruncated()) return true;
  // -1 means no sound.
  if (packet.sound != -1) SoundManager::PlaySound(packet.sound);
  // Only 0..kMaxHealthPercent is shown, as a quarter: 50 gives level 12.
  if (packet.healthPercent >= 0 && static_cast<uint32_t>(packet.healthPercent) <= kMaxHealthPercent)
    ShowHealthGauge(packet.objectId, static_cast<uint32_t>(packet.healthPercent) / 4);
  return true;
}

void MapPane::ShowHealthGauge(uint32_t id, uint32_t level) {
  ObjectPane* pane = FindObject(id);
  if (!pane) return;
  // A living figure shows its own bar. Any other object gets a damage effect pane in the list.
  if (auto* figure = dynamic_cast<LivingObjectPane*>(pane)) {
    figure->ShowHealthBar(true, level);
    return;
  }
  OwnedMapPane<DamageEffectObjectPane> gauge(
      AcquireDamageEffectPane(id, static_cast<uint16_t>(level), pane->GetCellY(), pane->GetCellX()));
  if (GetFatalError()) {
    TakeFatalError();
    return;
  }
  if (!objects_->Add(gauge.get())) return;
  gauge->Show();
  if (GetFatalError()) {
    TakeFatalError();
    objects_->Remove(gauge.get());
    return;
  }
  gauge.release();
}

// ---- Doors (0x32) ----

bool MapPane::OnStaticObjectState(const SStaticObjectState& packet) {
  if (!objects_) return true;
  // The count is bounded by the record array, so a larger count reads no further.
  for (uint32_t i = 0; i < packet.count && i < std::size(packet.records); ++i) {
    const SStaticObjectState::Record& r = packet.records[i];
    auto* door = dynamic_cast<StaticObjectPane*>(objects_->FindStaticObject(r.x, r.y, r.number));
    if (!door) continue;
    // State 0 opens the door; any other value closes it.
    if (r.state == 0)
      door->Open();
    else
      door->Close();
  }
  return true;
}

// ---- Looks (0x34, 0x39) ----

bool MapPane::OnOtherLook(const uint8_t* payload, uint32_t length) {
  // An id that is cut short names nobody.
  if (!payload || length < kOtherLookIdEnd) return true;
  // The id is the four bytes from byte 1, so five bytes are needed.
  auto* figure = dynamic_cast<LivingObjectPane*>(FindObject(PacketGetU32(payload + 1)));
  if (!figure) return true;
  // Appearance words go along only for a human; otherwise null is passed.
  const auto* human = dynamic_cast<const HumanPane*>(figure);
  WindowOpener::Current().ShowOtherLook(payload, length, human ? human->GetAppearanceWords() : nullptr);
  return true;
}

bool MapPane::OnSelfLook() {
  if (selfLookPending_) {
    // A pending self look starts the group highlight timer once.
    SetMapTimer(kGroupHighlightTimer, 0, GroupHighlight::kStart, 0);
    selfLookPending_ = 0;
  }
  Invalidate(nullptr);
  // The equipment window and the panels read the packet too.
  return false;
}

// ---- Sides and drops ----

uint8_t MapPane::GetSideBit(uint8_t index) {
  // Indices 0–3 give single bits and 4–7 pairs of them: index 4 gives 3, that is 1|2. Any other
  // index gives 0.
  static constexpr uint8_t kSideBits[8] = {1, 2, 4, 8, 3, 6, 12, 9};
  return index < 8 ? kSideBits[index] : 0;
}

uint8_t MapPane::GetOppositeSideBit(uint8_t index) {
  // Each entry is the matching side bit moved two places round four bits: index 0 (1) gives 4,
  // index 4 (3) gives 12.
  static constexpr uint8_t kOppositeSideBits[8] = {4, 8, 1, 2, 12, 9, 3, 6};
  return index < 8 ? kOppositeSideBits[index] : 0;
}

bool MapPane::OfferMouseToLiving(DropRecord* drop, uint8_t hovering) {
  if (!objects_ || !drop) return false;
  bool accepted = false;
  int32_t node = ObjectList::kNoNode;
  // Figures are offered the drop topmost first. Once one accepts, every figure below it gets
  // EndDropHover instead.
  for (bool more = objects_->GetLastInView(&node); more; more = objects_->GetPrevInView(&node)) {
    ObjectPane* pane = objects_->GetLiveObject(node);
    if (!pane || (pane->GetObjectKind() != kObjectHuman && pane->GetObjectKind() != kObjectMonster)) continue;
    if (accepted) {
      pane->EndDropHover();
      continue;
    }
    Rect frame;
    pane->GetFrame(&frame);
    const DropRecord kept = *drop;
    drop->v -= frame.top;
    drop->h -= frame.left;
    // The drop point is made relative to the figure's frame for the call, then restored.
    accepted = pane->AcceptDrop(drop, hovering);
    *drop = kept;
  }
  return accepted;
}

// Reports whether an item factory is installed.
QV_SEAM("MapPane.ItemPaneFactory", [] { return bool(MapPaneItemFactory()); });
