// The story watch: the rules the local server holds a running story to
// (hand-overs without end, the player kept out of the world) and the save
// it holds back until the story has shown it is no damage.
#include "Adventure/StoryWatch.h"

#include <algorithm>
#include <utility>

namespace {

// The scripts of a loop of hand-overs, in the order they handed over.
std::string StoryWatchNameLoop(const std::vector<std::string>& loop) {
  std::string text = loop.size() == 1 ? "script " : "scripts ";
  for (size_t i = 0; i < loop.size(); ++i) text += (i ? ", " : "") + loop[i];
  return text + (loop.size() == 1 ? " hands" : " hand") + " over again and again without waiting";
}

}  // namespace

void StoryWatch::BeginSession() {
  Reset();
  screenDark_ = true;
}

std::optional<StoryWatch::HeldSave> StoryWatch::EndSession(SessionEnd end, bool playerOnStoryMap) {
  std::optional<HeldSave> save;
  if (end == SessionEnd::kClean && playerOnStoryMap) save = std::move(held_);
  Reset();
  return save;
}

// A story that hands over again and again, each script before it waited for
// the player or the clock, shows nothing but the hand-over's fade to black,
// for good. A chain of distinct scripts ends by itself, unless it is longer
// than any story's (kMaxHandOverChain).
std::optional<std::string> StoryWatch::NoteHandOver(const std::string& from, const std::string& to,
                                                    bool beforeWaiting) {
  if (!beforeWaiting) {
    handOvers_.clear();
    return std::nullopt;
  }
  handOvers_.push_back(from);
  std::string text;
  if (const auto again = std::find(handOvers_.begin(), handOvers_.end(), to); again != handOvers_.end())
    text = StoryWatchNameLoop(std::vector<std::string>(again, handOvers_.end()));
  else if (handOvers_.size() >= kMaxHandOverChain)
    text = "scripts " + handOvers_.front() + " to " + handOvers_.back() + " hand over " +
           std::to_string(handOvers_.size()) + " times in a row without waiting";
  else
    return std::nullopt;
  handOvers_.clear();
  return text;
}

bool StoryWatch::SettleHandOvers(bool scriptBeforeFirstHandOut) {
  if (handOuts_ > 0 || scriptBeforeFirstHandOut) return false;
  handOvers_.clear();
  return true;
}

void StoryWatch::HoldSave(std::optional<std::vector<uint8_t>> image) { held_ = HeldSave{std::move(image)}; }

// A save asked before the story put the player on its map waits for him to
// be there as well: a story that never brings him in is ended for it, and
// its save would otherwise have replaced the player's.
std::optional<StoryWatch::HeldSave> StoryWatch::TakeSettledSave(bool playerOnStoryMap) {
  if (!IsSettled() || !playerOnStoryMap) return std::nullopt;
  return std::exchange(held_, std::nullopt);
}

// A story that leaves the player out of the world, before a black screen
// that keeps his keys and clicks from the game, holds him there for good:
// no script that waits for the world to be shown or clicked is answered.
std::optional<std::string> StoryWatch::CountTimeOutOfWorld(uint32_t ms, bool playerOnStoryMap, bool storyScreenUp) {
  const bool inWorld = playerOnStoryMap && !screenDark_;
  if (inWorld || storyScreenUp || lastScript_.empty()) {
    outOfWorldMs_ = 0;
    toldOutOfWorld_ = false;
    return std::nullopt;
  }
  outOfWorldMs_ = std::min(outOfWorldMs_ + std::min(ms, kMaxOutOfWorldMs), kMaxOutOfWorldMs);
  if (outOfWorldMs_ < kMaxOutOfWorldMs || toldOutOfWorld_) return std::nullopt;
  toldOutOfWorld_ = true;
  return "script " + lastScript_ + " has not brought the player into the world within " +
         std::to_string(kMaxOutOfWorldMs / 1000) + " seconds";
}
