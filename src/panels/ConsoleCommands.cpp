// The console's commands: appearance parts, effects, motions, steps, placed
// items, monsters and humans, and sounds, all on the map view directly.
#include "panels/ConsoleCommands.h"

#include <cstring>
#include <string>

#include "panels/Command.h"
#include "panels/CommandWorld.h"
#include "world/HumanPane.h"
#include "world/LivingObjectPane.h"

namespace command_console {
namespace {

// Largest sprite the put commands accept; with either base the sum stays within 16 bits, e.g.
// 16383 + 32768 = 49151 and 16383 + 16384 = 32767.
constexpr uint32_t kConsoleMaxSprite = 16383;
constexpr uint16_t kConsoleItemBase = 32768;
constexpr uint16_t kConsoleMonsterBase = 16384;
constexpr int16_t kConsoleStepTime = 100;

// The arguments each command used last time.
struct ConsoleLastArguments {
  // Each block holds one command's arguments; the command copies its block, fills the copy and
  // writes it back only when every argument had the right type.
  struct {
    uint32_t value = 0;
    std::string part, target;
  } setTile;
  struct {
    uint32_t effect = 0, second = 0;
    std::string target;
  } effect;
  struct {
    uint32_t motion = 0, second = 0;
    std::string target;
  } motion;
  struct {
    uint32_t direction = 0;
    std::string target;
  } move;
  struct {
    uint32_t icon = 0, x = 0, y = 0, id = 0;
  } putItem;
  struct {
    uint32_t sprite = 0, x = 0, y = 0, fourth = 0, id = 0;
  } putMonster;
  struct {
    uint32_t id = 0, x = 0, y = 0;
    std::string name;
  } putHuman;
  struct {
    uint32_t sound = 0;
  } sound;
};

ConsoleLastArguments& ConsoleLast() {
  // Shared by all commands and all dispatchers; ForgetLastArguments resets it.
  static ConsoleLastArguments last;
  return last;
}

// Takes the arguments off the stack in order into copies of the last
// values; a missing one leaves its copy, a wrong type spoils the lot.
class ConsoleArgumentReader {
 public:
  explicit ConsoleArgumentReader(CommandDispatcher& dispatcher) : dispatcher_(dispatcher) {}
  void Integer(uint32_t& slot) {
    CommandArgument entry;
    // An empty stack means the line gave fewer arguments: the slot keeps its last value and the
    // read stays good.
    if (!dispatcher_.Pop(&entry)) return;
    // A wrong type still takes the entry off the stack, so later reads get the entries after it.
    if (entry.type != CommandArgument::kInteger)
      ok_ = false;
    else
      slot = entry.value;
  }
  void Text(std::string& slot) {
    CommandArgument entry;
    if (!dispatcher_.Pop(&entry)) return;
    if (entry.type != CommandArgument::kText)
      ok_ = false;
    else
      slot = dispatcher_.TextOf(entry);
  }
  bool Ok() const { return ok_; }

 private:
  CommandDispatcher& dispatcher_;
  bool ok_ = true;
};

// "" is the player; "$" and digits an object id; anything else a human's
// name.
ObjectPane* ConsoleTarget(const std::string& target) {
  CommandWorld& world = CommandWorld::Current();
  // An empty target falls back to the player, which is also the value every text slot starts with.
  if (target.empty()) return world.Player();
  // "$" needs at least one digit and nothing else: "$42" finds object 42, while "$" alone or "$4a"
  // is looked up as a human's name.
  if (target.size() > 1 && target[0] == '$' && target.find_first_not_of("0123456789", 1) == std::string::npos)
    return world.FindObject(NumberValue(target.substr(1)));
  return world.FindHumanByName(target.c_str());
}

// Which appearance word and half a part letter sets; false for any other
// text.
bool ConsolePartSlot(const std::string& part, int32_t* word, bool* high) {
  // Only a single letter can name a part.
  if (part.size() != 1) return false;
  // clang-format off
  static constexpr struct { char letter; int8_t word; bool high; } kParts[] = {
      {'S', 6, true}, {'B', 1, true}, {'N', 3, true}, {'L', 2, true}, {'H', 0, true},
      {'U', 4, true}, {'D', 5, false}, {'A', 2, false}, {'W', 5, true}, {'C', 6, false}};
  // clang-format on
  char letter = part[0];
  // Lower case is folded, so "s" and "S" pick the same slot.
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  for (const auto& p : kParts)
    if (p.letter == letter) {
      *word = p.word;
      *high = p.high;
      // The table's word indexes run 0 to 6, inside the seven appearance words.
      return true;
    }
  return false;
}

bool ConsoleSetTile(CommandDispatcher& dispatcher) {
  // A copy, so a failing read leaves the remembered arguments untouched.
  auto args = ConsoleLast().setTile;
  ConsoleArgumentReader read(dispatcher);
  read.Integer(args.value);
  read.Text(args.part);
  read.Text(args.target);
  if (!read.Ok()) return false;
  // Saved before the lookups, so a target that is not a human, or an unknown part letter, still
  // leaves these arguments remembered.
  ConsoleLast().setTile = args;
  auto* human = dynamic_cast<HumanPane*>(ConsoleTarget(args.target));
  int32_t word = 0;
  bool high = false;
  if (!human || !ConsolePartSlot(args.part, &word, &high)) return false;
  uint32_t words[HumanPane::kLookWords];
  std::memcpy(words, human->GetAppearanceWords(), sizeof words);
  // Only the low 16 bits count: a value 0x12345 for part S sets word 6's high half to 0x2345 and
  // keeps its low half.
  const uint32_t value = args.value & 0xFFFF;
  words[word] = high ? (words[word] & 0x0000FFFF) | (value << 16) : (words[word] & 0xFFFF0000) | value;
  CommandWorld::Current().SetAppearance(*human, words);
  return true;
}

bool ConsoleEffect(CommandDispatcher& dispatcher) {
  auto args = ConsoleLast().effect;
  ConsoleArgumentReader read(dispatcher);
  read.Integer(args.effect);
  read.Integer(args.second);
  read.Text(args.target);
  if (!read.Ok()) return false;
  ConsoleLast().effect = args;
  auto* human = dynamic_cast<HumanPane*>(ConsoleTarget(args.target));
  // Only humans take effects, even though an object id can name any object.
  if (!human) return false;
  // The effect is cut to 16 bits; the second integer goes on as the interval.
  CommandWorld::Current().AddEffect(human->GetId(), static_cast<uint16_t>(args.effect), args.second);
  return true;
}

bool ConsoleMotion(CommandDispatcher& dispatcher) {
  auto args = ConsoleLast().motion;
  ConsoleArgumentReader read(dispatcher);
  read.Integer(args.motion);
  read.Integer(args.second);
  read.Text(args.target);
  if (!read.Ok()) return false;
  ConsoleLast().motion = args;
  auto* figure = dynamic_cast<LivingObjectPane*>(ConsoleTarget(args.target));
  if (!figure) return false;
  // The second integer is cut to 16 signed bits for the interval.
  CommandWorld::Current().PlayMotion(*figure, args.motion, static_cast<int16_t>(args.second));
  return true;
}

bool ConsoleMove(CommandDispatcher& dispatcher) {
  auto args = ConsoleLast().move;
  ConsoleArgumentReader read(dispatcher);
  read.Integer(args.direction);
  read.Text(args.target);
  if (!read.Ok()) return false;
  ConsoleLast().move = args;
  // Directions 0 to 3 only; checked after saving, so a refused direction is still remembered.
  if (args.direction > 3) return false;
  auto* figure = dynamic_cast<LivingObjectPane*>(ConsoleTarget(args.target));
  if (!figure) return false;
  CommandWorld::Current().WalkStep(*figure, static_cast<int8_t>(args.direction), kConsoleStepTime);
  return true;
}

bool ConsolePutItem(CommandDispatcher& dispatcher) {
  auto args = ConsoleLast().putItem;
  ConsoleArgumentReader read(dispatcher);
  read.Integer(args.icon);
  read.Integer(args.x);
  read.Integer(args.y);
  read.Integer(args.id);
  if (!read.Ok()) return false;
  ConsoleLast().putItem = args;
  // A refused icon is still remembered; an accepted one is placed as icon plus the item base, e.g.
  // icon 5 becomes sprite 32773, direction 0.
  if (args.icon > kConsoleMaxSprite) return false;
  CommandWorld::Current().AddObject(args.id, static_cast<int32_t>(args.x), static_cast<int32_t>(args.y),
                                    static_cast<uint16_t>(args.icon + kConsoleItemBase), 0);
  return true;
}

bool ConsolePutMonster(CommandDispatcher& dispatcher) {
  auto args = ConsoleLast().putMonster;
  ConsoleArgumentReader read(dispatcher);
  read.Integer(args.sprite);
  read.Integer(args.x);
  read.Integer(args.y);
  read.Integer(args.fourth);
  read.Integer(args.id);
  if (!read.Ok()) return false;
  ConsoleLast().putMonster = args;
  if (args.sprite > kConsoleMaxSprite) return false;
  // The fourth value is the record's direction byte.
  CommandWorld::Current().AddObject(args.id, static_cast<int32_t>(args.x), static_cast<int32_t>(args.y),
                                    static_cast<uint16_t>(args.sprite + kConsoleMonsterBase),
                                    static_cast<uint8_t>(args.fourth));
  return true;
}

bool ConsolePutHuman(CommandDispatcher& dispatcher) {
  auto args = ConsoleLast().putHuman;
  ConsoleArgumentReader read(dispatcher);
  read.Integer(args.id);
  read.Integer(args.x);
  read.Integer(args.y);
  read.Text(args.name);
  if (!read.Ok()) return false;
  ConsoleLast().putHuman = args;
  CommandWorld::Current().AddHuman(args.id, static_cast<int32_t>(args.x), static_cast<int32_t>(args.y),
                                   args.name.c_str());
  // The human is added whether or not the name is empty; the result does not say whether the map
  // view existed.
  return true;
}

bool ConsoleSound(CommandDispatcher& dispatcher) {
  auto args = ConsoleLast().sound;
  ConsoleArgumentReader read(dispatcher);
  read.Integer(args.sound);
  if (!read.Ok()) return false;
  ConsoleLast().sound = args;
  // The sound number is cut to 16 signed bits.
  CommandWorld::Current().PlaySound(static_cast<int16_t>(args.sound));
  return true;
}

}  // namespace

CommandProc FindCommand(const char* word) {
  // clang-format off
  static constexpr struct { const char* name; CommandProc proc; } kCommands[] = {
      {"set_tile", &ConsoleSetTile},   {"effect", &ConsoleEffect},         {"motion", &ConsoleMotion},
      {"move", &ConsoleMove},          {"put_item", &ConsolePutItem},      {"put_monster", &ConsolePutMonster},
      {"put_human", &ConsolePutHuman}, {"sound", &ConsoleSound}};
  // clang-format on
  if (!word) return nullptr;
  // Exact, case-sensitive match, tried in table order.
  for (const auto& c : kCommands)
    if (std::strcmp(c.name, word) == 0) return c.proc;
  return nullptr;
}

// A value-initialised block sets every integer to 0 and every text to empty.
void ForgetLastArguments() { ConsoleLast() = ConsoleLastArguments{}; }

}  // namespace command_console
