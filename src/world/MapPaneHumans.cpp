// Humans from server packets (0x33): adding or replacing a human, the player's
// own figure taking its record, the name labels over figures, and the debug
// console's ways of finding and adding humans by hand.
#include <cstring>
#include <memory>
#include <string>

#include "core/LObject.h"
#include "packet/SDrawHumanObjects.h"
#include "panes/BlackHole.h"
#include "world/HumanPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"
#include "world/NameObjectPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPanePools.h"
#include "world/WindowOpener.h"

namespace {
// Destroys a pane at once. It is used for panes that neither the list nor a parent has taken yet,
// so every early return frees them.
struct MapHumanPaneDeleter {
  void operator()(Pane* pane) const { BlackHole::DestroyPaneNow(pane); }
};
template <class T>
using OwnedHumanPane = std::unique_ptr<T, MapHumanPaneDeleter>;

static_assert(MapPane::kHumanLookWords == HumanPane::kLookWords);
}  // namespace

// Each pair of 16-bit values fills one 32-bit word, even index in the low half: words[0] holds
// figureFlag low and head high.
MapPane::HumanLook MapPane::LookFromPacket(const SDrawHumanObjects& packet) {
  // The record's fields in their order, as the fourteen look values.
  const SDrawHumanObjects::Appearance& a = packet.look;
  const uint16_t values[kHumanLookWords * 2] = {a.figureFlag, a.head,       a.headColor,    a.figure,    a.armor,
                                                a.boots,      a.bootsColor, a.hasBodyColor, a.bodyColor, a.armor2,
                                                a.unused,     a.weapon,     a.cape,         a.shield};
  HumanLook look;
  for (int32_t i = 0; i < kHumanLookWords; ++i)
    look.words[i] = uint32_t{values[2 * i]} | (uint32_t{values[2 * i + 1]} << 16);
  look.creatureSprite = packet.creaturePicture;
  return look;
}

bool MapPane::OnDrawHumans(const SDrawHumanObjects& packet) {
  // A packet cut short would act on the fields of an older one.
  if (packet.IsTruncated()) return true;
  const Rect area = GetObjectRect();
  // Records outside the visible cells widened by the object margin are ignored.
  if (packet.x < area.left || packet.x >= area.right || packet.y < area.top || packet.y >= area.bottom) return true;
  // strnlen bounds the name by the field size, so an unterminated field still ends.
  const std::string name(reinterpret_cast<const char*>(packet.name),
                         strnlen(reinterpret_cast<const char*>(packet.name), sizeof packet.name));
  PutHuman(packet.objectId, packet.x, packet.y, LookFromPacket(packet), packet.direction, name.c_str(),
           packet.look.lastByte);
  // The label is attached after PutHuman, so FindObject finds the new pane and reads its name.
  AttachNameLabel(packet.objectId, static_cast<uint8_t>(packet.showFlag));
  return true;
}

void MapPane::AddHumanWithState(uint32_t id, int32_t x, int32_t y, const HumanLook& look, uint8_t direction,
                                const char* name, uint8_t showMode, uint32_t light) {
  PutHuman(id, x, y, look, direction, name, light);
  AttachNameLabel(id, showMode);
}

// A creature look only changes the figure's shape. The appearance words and the equipment window
// are updated only for a human look.
void MapPane::UpdatePlayerFigure(ObjectPane* player, int32_t, int32_t, const HumanLook& look) {
  auto* human = dynamic_cast<HumanPane*>(player);
  if (!human) return;
  if (look.IsCreature()) {
    human->SetCreatureShape(look.creatureSprite);
    return;
  }
  human->SetAppearance(look.words);
  WindowOpener::Current().SetEquipmentLook(look.words);
}

void MapPane::PutHuman(uint32_t id, int32_t x, int32_t y, const HumanLook& look, uint8_t direction, const char* name,
                       uint32_t light) {
  if (!objects_ || x < 0 || y < 0) return;
  ObjectPane* existing = FindObject(id);
  ObjectPane* player = GetPlayer();
  // For the player's id, a different pane with that id is removed. If the player itself is listed,
  // it is taken out and added back after centring, tinting and the look update.
  if (player && player->GetId() == id) {
    // The player's pane is never replaced: it leaves the list and comes back.
    if (existing && existing != player)
      RemoveObject(existing);
    else if (existing)
      objects_->Remove(player);
    CenterOnCell(x, y);
    TintFigure(player);
    UpdatePlayerFigure(player, x, y, look);
    waitingForOwnFigure_ = 0;
    objects_->Add(player);
    PlaceObject(player);
    Rect bounds;
    player->GetBounds(&bounds);
    player->InvalidateOnMap(&bounds);
    // The overlay value is skipped after a fatal error, and that error is not taken here.
    if (!GetFatalError()) player->SetOverlayValue(light);
    return;
  }

  // A human who turns into a creature keeps the name already shown.
  char kept[HumanPane::kNameBytes + 1] = {};
  const char* shown = name;
  if (existing) {
    if (const auto* human = dynamic_cast<const HumanPane*>(existing); human && look.IsCreature()) {
      std::memcpy(kept, human->NameText(), strnlen(human->NameText(), sizeof kept - 1));
      shown = kept;
    }
    RemoveObject(existing);
  }
  OwnedHumanPane<HumanPane> human(new HumanPane(id, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                                static_cast<int8_t>(direction), look.words));
  human->SetName(shown);
  if (GetFatalError()) {
    TakeFatalError();
    return;
  }
  if (look.IsCreature()) human->SetCreatureShape(look.creatureSprite);
  PlaceObject(human.get());
  TintFigure(human.get());
  // If the list refuses the pane, the deleter destroys it.
  if (!objects_->Add(human.get())) return;
  PlaceObject(human.get());
  Rect bounds;
  human->GetBounds(&bounds);
  human->InvalidateOnMap(&bounds);
  // On a fatal error the pane leaves the list before the deleter destroys it.
  if (GetFatalError()) {
    TakeFatalError();
    objects_->Remove(human.get());
    return;
  }
  human->SetOverlayValue(light);
  human.release();
}

// ---- Name labels ----

void MapPane::AttachNameLabel(uint32_t id, uint8_t showMode) {
  ObjectPane* target = FindObject(id);
  if (!target) return;
  // Any old label in the slot is disposed of first, so an object carries at most one label.
  if (ObjectPane* old = target->GetChild(ObjectPane::kNameLabelSlot)) DisposeNameLabel(old);
  if (auto* figure = dynamic_cast<LivingObjectPane*>(target)) figure->SetNamePinned(showMode);
  // Only a human has a name; any other object gets an empty label.
  const auto* human = dynamic_cast<const HumanPane*>(target);
  const char* name = human ? human->NameText() : "";
  OwnedHumanPane<NameObjectPane> label(
      AcquireNamePane(id, name, std::strlen(name), target->GetCellY(), target->GetCellX()));
  if (GetFatalError()) {
    TakeFatalError();
    return;
  }
  Rect frame;
  label->GetFrame(&frame);
  label->Attach(frame, nullptr, this);
  label->Show();
  label->SetShowMode(showMode);
  label.release();
}

void MapPane::DisposeNameLabel(ObjectPane* label) {
  if (!label) return;
  // The label is invalidated before it is detached, so its area still repaints.
  InvalidateObject(label);
  label->Detach();
  DisposeObject(label);
}

// ---- The debug console ----

HumanPane* MapPane::FindHumanByName(const char* name) {
  // Walks the objects in view from first to last and returns the first human whose name matches
  // exactly. It returns null without a list or a name.
  if (!objects_ || !name) return nullptr;
  int32_t node = ObjectList::kNoNode;
  for (bool more = objects_->GetFirstInView(&node); more; more = objects_->GetNextInView(&node)) {
    auto* human = dynamic_cast<HumanPane*>(objects_->GetLiveObject(node));
    if (human && human->GetObjectKind() == kObjectHuman && std::strcmp(human->NameText(), name) == 0) return human;
  }
  return nullptr;
}
