// The weather from the map flags, and the snowflake schedule: drawn from the
// program's random source, released step by step.
#include "world/SnowSchedule.h"

#include "core/Random.h"

WeatherKind WeatherKindFromMapFlags(uint8_t flags) {
  switch (flags & 0x0F) {
    case 1: return WeatherKind::Snow;
    case 2: return WeatherKind::Rain;
    case 3: return WeatherKind::Night;
    default: return WeatherKind::Clear;
  }
}

SnowSchedule& SnowSchedule::Shared() {
  static SnowSchedule schedule;
  return schedule;
}

void SnowSchedule::Reset() { *this = SnowSchedule(); }

void SnowSchedule::Generate() {
  count_ = 0;
  for (int32_t kind = 0; kind < kKindCount; ++kind) {
    for (int32_t n = 0; n < kFlakesPerKind[static_cast<size_t>(kind)]; ++n) {
      Entry e;
      e.start = NextRandom() % kSteps;
      e.x = NextRandom() % kWidth;
      e.kind = kind;
      if (kind == 0 && (NextRandom() & 1) != 0) e.kind = 1;
      // Before the first entry that starts earlier: equal starts keep the
      // order they were drawn in.
      int32_t at = 0;
      while (at < count_ && entries_[static_cast<size_t>(at)].start >= e.start) ++at;
      for (int32_t i = count_; i > at; --i) entries_[static_cast<size_t>(i)] = entries_[static_cast<size_t>(i - 1)];
      entries_[static_cast<size_t>(at)] = e;
      ++count_;
    }
  }
  countdown_ = kSteps;
  readIndex_ = 0;
  generated_ = true;
}

void SnowSchedule::Step(std::vector<Release>* out) {
  if (countdown_ < 1) Generate();
  --countdown_;
  while (readIndex_ < count_ && entries_[static_cast<size_t>(readIndex_)].start >= countdown_) {
    const Entry& e = entries_[static_cast<size_t>(readIndex_)];
    if (out) out->push_back({e.x, e.kind, e.start - countdown_});
    ++readIndex_;
  }
}
