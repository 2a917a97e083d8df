#pragma once
// The weather of a map and the random schedule of its snowflakes. The map
// flags of the map entry packet give the weather in their low four bits;
// the schedule says where and when flakes of four kinds start over 300 fall
// steps and is drawn anew, from the program's random source, when it runs
// out. The weather pane creates a flake for every entry a step releases.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

enum class WeatherKind : uint8_t { Clear = 0, Snow = 1, Night = 2, Rain = 3 };

// Low bits 1 snow, 2 rain, 3 night; anything else clear.
WeatherKind WeatherKindFromMapFlags(uint8_t flags);

class SnowSchedule {
 public:
  static constexpr int32_t kSteps = 300;
  static constexpr int32_t kEntryCount = 304;
  static constexpr int32_t kWidth = 608;
  static constexpr int32_t kKindCount = 4;
  static constexpr std::array<int32_t, kKindCount> kFlakesPerKind{160, 120, 12, 12};

  struct Entry {
    int32_t x = 0;
    int32_t start = 0;
    int32_t kind = 0;
  };
  // An entry a step lets go, with the steps it has already fallen.
  struct Release {
    int32_t x = 0;
    int32_t kind = 0;
    int32_t age = 0;
  };

  // The one schedule the whole program shares.
  static SnowSchedule& Shared();

  // Draws a new schedule: entries sorted by start step, latest first.
  void Generate();
  // Counts one step down (drawing a new schedule when the last ran out)
  // and appends the entries that start at or after the new count.
  void Step(std::vector<Release>* out);

  bool Generated() const { return generated_; }
  int32_t Countdown() const { return countdown_; }
  int32_t ReadIndex() const { return readIndex_; }
  int32_t Count() const { return count_; }
  const Entry& At(int32_t i) const { return entries_[static_cast<size_t>(i)]; }
  // Back to the state before the first step.
  void Reset();

 private:
  std::array<Entry, kEntryCount> entries_{};
  int32_t count_ = 0;
  int32_t readIndex_ = 0;
  int32_t countdown_ = 0;
  bool generated_ = false;
};
