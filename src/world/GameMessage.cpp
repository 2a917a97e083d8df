// The game screen's notice lines and the one-number message formatter.
#include "world/GameMessage.h"
#include "core/Seams.h"

#include <cstring>
#include <utility>

namespace {

// Function-local, so the slot exists on first use; it stays empty until a sink is set.
GameMessageSink& GameMessageSinkSlot() {
  static GameMessageSink sink;
  return sink;
}

}  // namespace

void SetGameMessageSink(GameMessageSink sink) { GameMessageSinkSlot() = std::move(sink); }

void ShowGameMessage(const char* text, uint8_t red, uint8_t green, uint8_t blue) {
  // A null text, or no sink, drops the line.
  if (text && GameMessageSinkSlot()) GameMessageSinkSlot()(text, red, green, blue);
}

std::string FormatMessageNumber(const char* text, int64_t value) {
  if (!text) return std::string();
  std::string out(text);
  // Only the first %d is replaced: "Got %d of %d" with 5 becomes "Got 5 of %d". A null text gives
  // an empty string.
  const size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, std::to_string(value));
  return out;
}

QV_SEAM("GameMessageSink", [] { return bool(GameMessageSinkSlot()); });
