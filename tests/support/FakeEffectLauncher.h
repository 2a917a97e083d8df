#pragma once
// Records the effects the map view starts and sends flying, installed for its
// lifetime. Like the real launcher it can put an effect on its living target.
#include <cstdint>
#include <vector>

#include "world/EffectLauncher.h"
#include "world/EffectObjectPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapViewInterface.h"

class FakeEffectLauncher : public EffectLauncher {
 public:
  struct Started {
    uint32_t target = 0;
    uint16_t effect = 0;
    uint32_t interval = 0;
    uint32_t x = 0, y = 0;
    EffectObjectPane* pane = nullptr;
  };
  struct Flight {
    uint32_t index = 0;
    uint32_t source = 0, target = 0;
    Point from{}, to{};
  };

  FakeEffectLauncher() { Install(this); }
  ~FakeEffectLauncher() override = default;

  void Start(EffectObjectPane& pane) override {
    started.push_back(
        {pane.GetTargetId(), pane.GetEffectNumber(), pane.GetFrameInterval(), pane.GetCellX(), pane.GetCellY(), &pane});
    if (!attachToTarget || pane.GetTargetId() == 0) return;
    MapViewInterface* view = MapViewInterface::Current();
    if (auto* figure = view ? dynamic_cast<LivingObjectPane*>(view->FindObject(pane.GetTargetId())) : nullptr)
      figure->AttachEffect(&pane);
  }
  void Fly(uint32_t index, ObjectPane& source, ObjectPane& target, Point from, Point to) override {
    flights.push_back({index, source.GetId(), target.GetId(), from, to});
  }

  bool attachToTarget = true;
  std::vector<Started> started;
  std::vector<Flight> flights;
};
