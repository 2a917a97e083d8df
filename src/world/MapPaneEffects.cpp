// Effects from server packets (0x29): a pending hit, a flying effect, a
// distortion, or effect animations on objects and cells; where an effect is
// drawn is decided by which of its files the effect archive holds.
#include <cstdio>
#include <memory>
#include <string>

#include "core/FastFile.h"
#include "core/LObject.h"
#include "packet/SEffectLayer.h"
#include "panes/BlackHole.h"
#include "world/EffectLauncher.h"
#include "world/EffectObjectPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPanePools.h"

namespace {
struct MapEffectPaneDeleter {
  void operator()(Pane* pane) const { BlackHole::DestroyPaneNow(pane); }
};

bool MapEffectIsFigure(const ObjectPane* pane) {
  return pane && (pane->GetObjectKind() == kObjectHuman || pane->GetObjectKind() == kObjectMonster);
}
}  // namespace

bool MapPane::OnEffectLayer(const SEffectLayer& packet) {
  // A packet cut short would act on the fields of an older one.
  if (packet.IsTruncated()) return true;
  const uint32_t a = packet.targetId;
  // The cell form carries no source: what the packet object kept is old.
  const uint32_t b = packet.IsCellForm() ? 0 : packet.sourceId;
  const uint16_t e = packet.targetEffect;
  if (e == kPendingHitEffect) {
    if (a != 0 && b != 0 && FindObject(a)) {
      ObjectPane* source = FindObject(b);
      if (auto* figure = dynamic_cast<LivingObjectPane*>(source); figure && MapEffectIsFigure(source))
        figure->SetPendingHit(a);
    }
    return true;
  }
  if (e >= kFirstFlyingEffect && e < kFirstDistortionEffect) {
    ObjectPane* target = a != 0 ? FindObject(a) : nullptr;
    ObjectPane* source = b != 0 ? FindObject(b) : nullptr;
    if (target && source)
      if (EffectLauncher* launcher = EffectLauncher::Current())
        launcher->Fly(
            e - kFirstFlyingEffect, *source, *target,
            CellToPanePoint(static_cast<int32_t>(source->GetCellX()), static_cast<int32_t>(source->GetCellY())),
            CellToPanePoint(static_cast<int32_t>(target->GetCellX()), static_cast<int32_t>(target->GetCellY())));
    return true;
  }
  if (e >= kFirstDistortionEffect && e < kEndDistortionEffect) {
    if (auto* figure = dynamic_cast<LivingObjectPane*>(a != 0 ? FindObject(a) : nullptr))
      figure->StartDistortion(e - kFirstDistortionEffect, kDistortionInterval, kDistortionRepeats);
    return true;
  }
  AddEffectBody(a, static_cast<uint16_t>(e - 1), packet.speed, packet.cellX, packet.cellY);
  if (a != 0 && b != 0 && packet.sourceEffect != 0 && a != b)
    AddEffectBody(b, static_cast<uint16_t>(packet.sourceEffect - 1), packet.speed, 0, 0);
  return true;
}

void MapPane::AddEffectBody(uint32_t id, uint16_t effect, uint32_t interval, int32_t x, int32_t y) {
  std::unique_ptr<EffectObjectPane, MapEffectPaneDeleter> pane;
  bool listed = false;
  if (id != 0) {
    ObjectPane* target = FindObject(id);
    if (!target) return;
    // It rides on its target, which takes it when it starts.
    pane.reset(AcquireEffectPane(id, effect, interval, target->GetCellY(), target->GetCellX()));
    if (GetFatalError()) {
      TakeFatalError();
      return;
    }
  } else {
    if (!objects_ || x < 0 || y < 0) return;
    pane.reset(AcquireEffectPane(0, effect, interval, static_cast<uint32_t>(y), static_cast<uint32_t>(x)));
    if (GetFatalError() || !objects_->Add(pane.get())) {
      TakeFatalError();
      return;
    }
    listed = true;
  }
  if (EffectLauncher* launcher = EffectLauncher::Current()) launcher->Start(*pane);
  if (GetFatalError()) {
    TakeFatalError();
    if (listed) objects_->Remove(pane.get());
    return;
  }
  // An effect that neither stands in the list nor rides on its target (no
  // launcher took it there) would never be reached again.
  if (!listed && !pane->GetOwner()) {
    DisposeObject(pane.release());
    return;
  }
  switch (GetEffectDrawLayer(effect)) {
    case 1:
      pane->SetAttachmentDrawMask(1);
      break;
    case 2: {
      pane->SetAttachmentDrawMask(0);
      pane->SetMapRedraw(0);
      Rect frame;
      pane->GetFrame(&frame);
      pane->Attach(frame, nullptr, this);
      break;
    }
    default:
      pane->SetAttachmentDrawMask(0);
      break;
  }
  pane.release();
}

int32_t MapPane::GetEffectDrawLayer(uint16_t effect) {
  FastFile* roh = GetRohArchive();
  if (!roh) return 0;
  char base[16];
  std::snprintf(base, sizeof base, "efct%03d", static_cast<int32_t>(effect) + 1);
  struct Choice {
    const char* suffix;
    int32_t layer;
  };
  static constexpr Choice kOrder[] = {{"m.efa", 2}, {"b.efa", 1}, {".efa", 0}, {"m.epf", 2}, {"b.epf", 1}};
  for (const Choice& c : kOrder) {
    const std::string name = std::string(base) + c.suffix;
    if (FastFileHandle* h = roh->OpenEntry(name.c_str())) {
      FastFile::CloseEntry(h);
      return c.layer;
    }
  }
  return 0;
}
