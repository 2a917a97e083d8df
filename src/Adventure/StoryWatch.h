#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the local server watches of the story it runs, so that a story that
// would hold the player for good is ended and a damaged one never replaces
// his save (docs/STORY-SCRIPTS.md says the rules for the story's writer):
// the chain of scripts that hand over without waiting, the hand-outs to
// the scripts under way, the save the story asked for and that is held
// until its chain settles and the player is on the story's map, and the
// time the story keeps him out of the world. It knows nothing of the
// server: the server tells it what happens and acts on its answers. One
// value per session, reset as a whole when a session begins or ends.
class StoryWatch {
 public:
  // A story whose scripts hand over in a row, each before it waited for
  // the player or the clock, is damaged when a script comes back in the
  // chain (a loop) or when the chain of distinct scripts grows this long. A
  // story splits its opening into a few scripts; each hand-over fades the
  // screen out and in again, so 64 of them in a row hold the player for
  // about five seconds of a flickering screen he cannot act on. No story
  // written for a player chains that many; an archive of many small scripts
  // chained one to the next (garbled or made that way) would otherwise hold
  // him for as long as its chain runs.
  static constexpr size_t kMaxHandOverChain = 64;
  // Game time a story may keep the player out of the world (not on the
  // map, or behind a screen the story left dark) without showing him a
  // story screen: an opening that loads a map and brings the player onto
  // it takes a second or two, an intro is a story screen; half a minute of
  // black is a story that never brings him in.
  static constexpr uint32_t kMaxOutOfWorldMs = 30000;

  // How a session ended: clean (the player's exit, a lost link, the
  // story's own game over) or for damage the adventure cannot play past.
  enum class SessionEnd { kClean, kDamage };

  // A save the story asked for: the file's bytes, built when it asked;
  // none when they could not be built (writing it then tells the player).
  struct HeldSave {
    std::optional<std::vector<uint8_t>> image;
  };

  // One hand-out of an event to the scripts, while it lasts. It leaves the
  // depth it found, also when the session ended (and the watch was reset)
  // inside it: the hand-outs that enclose it are still under way.
  class HandOut {
   public:
    explicit HandOut(StoryWatch& watch) : watch_(watch), outer_(watch.handOuts_) { ++watch_.handOuts_; }
    ~HandOut() { watch_.handOuts_ = outer_; }
    HandOut(const HandOut&) = delete;
    HandOut& operator=(const HandOut&) = delete;

   private:
    StoryWatch& watch_;
    int32_t outer_;
  };

  // Forgets everything: the watch of a server before its first session.
  void Reset() { *this = StoryWatch(); }
  // A session begins: a fresh watch, behind the screen the menu's fade
  // left dark.
  void BeginSession();
  // The session ends: the watch starts afresh and gives up the save it
  // held, to be written, at a clean end with the player on the story's map.
  // At a damage end the held save goes: the chain that held it may be the
  // damage, and the player's old save stands. Otherwise nothing.
  std::optional<HeldSave> EndSession(SessionEnd end, bool playerOnStoryMap);

  // ---- scripts and hand-overs ----
  // A script started; it names the damage told after it ended too.
  void NoteScriptStarted(const std::string& name) { lastScript_ = name; }
  // Script `from` hands over to script `to`; beforeWaiting: in its first
  // hand-out, before it waited for the player or the clock (a hand-over
  // after a wait, or from no running script, starts no chain). The words
  // of damage when the chain of hand-overs without waiting comes back to a
  // script of it by name (a loop) or has grown kMaxHandOverChain long; the
  // chain is forgotten then.
  std::optional<std::string> NoteHandOver(const std::string& from, const std::string& to, bool beforeWaiting);
  // After a hand-out: unless one is still under way, or the running script
  // has not had its first yet (it may hand over again), the chain of
  // hand-overs has ended without damage and is forgotten. True when it
  // settled.
  bool SettleHandOvers(bool scriptBeforeFirstHandOut);
  // No hand-out under way and no chain of hand-overs to settle.
  bool IsSettled() const { return handOuts_ == 0 && handOvers_.empty(); }

  // ---- the story's save ----
  // Holds the save the story asked for, in place of one held before.
  void HoldSave(std::optional<std::vector<uint8_t>> image);
  bool HoldsSave() const { return held_.has_value(); }
  // Gives up the held save to be written once the chain has settled and
  // the player is on the story's map; otherwise it stays held.
  std::optional<HeldSave> TakeSettledSave(bool playerOnStoryMap);

  // ---- the player out of the world ----
  // The last fade asked for left the screen dark, or cleared it.
  void NoteScreenDark(bool dark) { screenDark_ = dark; }
  // Counts ms of game time the story keeps the player out of the world (off
  // its map, or behind the screen a fade left dark) with no story screen
  // up, once a script has started; time in the world or before a story
  // screen starts the count again. The words of damage, once, when the
  // count reaches kMaxOutOfWorldMs.
  std::optional<std::string> CountTimeOutOfWorld(uint32_t ms, bool playerOnStoryMap, bool storyScreenUp);

 private:
  // The scripts that handed over in a row, each before it waited for
  // anything, the first first.
  std::vector<std::string> handOvers_;
  std::string lastScript_;
  std::optional<HeldSave> held_;
  // Hand-outs to the scripts under way, one inside another.
  int32_t handOuts_ = 0;
  bool screenDark_ = false;
  uint32_t outOfWorldMs_ = 0;
  // The damage of the time out of the world was told.
  bool toldOutOfWorld_ = false;
};
