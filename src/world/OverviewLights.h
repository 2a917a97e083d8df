#pragma once
// What the overview map needs of the night: the cells and light classes of
// the light sources on the map. The night's light sources publish
// themselves here; until one does, the overview map hides no cell at night.
#include <cstdint>
#include <vector>

struct OverviewLight {
  int32_t x = 0;
  int32_t y = 0;
  int32_t lightClass = 0;
};

class OverviewLightSource {
 public:
  OverviewLightSource() = default;
  virtual ~OverviewLightSource();
  OverviewLightSource(const OverviewLightSource&) = delete;
  OverviewLightSource& operator=(const OverviewLightSource&) = delete;

  // The published source, or null.
  static OverviewLightSource* Current();
  // Withdrawing a source that is not the current one changes nothing.
  static void Publish(OverviewLightSource* source);
  static void Withdraw(OverviewLightSource* source);

  // Lists the light sources at night unless they are listed already; the
  // number listed, 0 when not at night or nothing changed since.
  virtual int32_t ListLightsForOverview() = 0;
  // Whether the list is up to date.
  virtual bool IsOverviewListed() const = 0;
  virtual const std::vector<OverviewLight>& OverviewLightList() const = 0;
};
