// The recording double of the script interface: each operation logs its
// call under its entry of the operations list and answers from the queue.
#include "support/RecordingScriptInterface.h"

#include <sstream>

namespace {
// An array of texts with its length, so Log can print an options or items array as a single
// argument.
struct TextList {
  const char* const* items;
  int32_t count;
};

// A null text prints as "(null)", so a call logged with a missing name still shows the slot of
// that argument.
void Put(std::ostream& out, const char* text) { out << (text ? text : "(null)"); }
void Put(std::ostream& out, int32_t v) { out << v; }
void Put(std::ostream& out, uint32_t v) { out << v; }
// Entries are joined by '|' with no separator before the first. A null array, or a count of zero
// or less, prints nothing. Example: {"a","b","c"} with count 3 gives a|b|c.
void Put(std::ostream& out, const TextList& list) {
  for (int32_t i = 0; list.items && i < list.count; ++i) {
    if (i) out << '|';
    Put(out, list.items[i]);
  }
}
// A string value prints quoted and an integer bare, so a logged list tells the text "5" from the
// number 5. A string value whose string is null prints as "".
void Put(std::ostream& out, const ZA_SCRIPT_VALUE* v) {
  if (!v)
    out << "(null)";
  else if (v->GetType() == ZA_SCRIPT_VALUE::kString)
    out << '"' << (v->GetString() ? v->GetString() : "") << '"';
  else
    out << v->GetInteger();
}
}  // namespace

// Builds "Name(arg,arg,...)" from ScriptOpName's text for op and each argument's Put overload, and
// stamps it with the tick current at the call. Example: Log(ScriptOp::ChangeDir, 7, 3) at tick 4
// records tick 4, op ChangeDir and the name followed by (7,3).
template <class... Args>
void RecordingScriptInterface::Log(ScriptOp op, const Args&... args) {
  std::ostringstream out;
  out << ScriptOpName(op) << '(';
  // n counts the arguments already written. With no arguments the fold expands to nothing and n
  // goes unused, hence the attribute.
  [[maybe_unused]] int n = 0;
  ((out << (n++ ? "," : ""), Put(out, args)), ...);
  out << ')';
  calls.push_back(Call{tick, op, out.str()});
}

// A queued answer wins and is consumed. Once that queue is empty, the value set by SetDefault
// holds. Without one, the fallback that each override passes is returned.
int64_t RecordingScriptInterface::Answer(ScriptOp op, int64_t fallback) {
  auto q = answers_.find(op);
  // An empty queue left behind after its answers are used counts the same as no queue.
  if (q != answers_.end() && !q->second.empty()) {
    const int64_t v = q->second.front();
    q->second.pop_front();
    return v;
  }
  auto d = defaults_.find(op);
  return d != defaults_.end() ? d->second : fallback;
}

// A queued text is consumed once. A queued std::nullopt, an empty queue or no queue all give null.
// The text is moved into lastText_ so the returned pointer stays valid until the next text answer
// replaces it.
const char* RecordingScriptInterface::TextAnswer(ScriptOp op) {
  auto q = texts_.find(op);
  if (q == texts_.end() || q->second.empty()) return nullptr;
  std::optional<std::string> t = std::move(q->second.front());
  q->second.pop_front();
  if (!t) return nullptr;
  lastText_ = std::move(*t);
  return lastText_.c_str();
}

// Only the texts, in call order, for comparing with an expected list of strings.
std::vector<std::string> RecordingScriptInterface::CallTexts() const {
  std::vector<std::string> out;
  for (const Call& c : calls) out.push_back(c.text);
  return out;
}

// Copies of the matching calls in their recorded order, with their ticks.
std::vector<RecordingScriptInterface::Call> RecordingScriptInterface::CallsOf(ScriptOp op) const {
  std::vector<Call> out;
  for (const Call& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

int32_t RecordingScriptInterface::RunScript(const char* name) {
  Log(ScriptOp::RunScript, name);
  return static_cast<int32_t>(Answer(ScriptOp::RunScript, 1));
}
void RecordingScriptInterface::TileMovieStart(int32_t map) { Log(ScriptOp::TileMovieStart, map); }
void RecordingScriptInterface::TileMovieEnd() { Log(ScriptOp::TileMovieEnd); }
uint32_t RecordingScriptInterface::CreateCreature(int32_t x, int32_t y, int32_t dir, const char* name) {
  Log(ScriptOp::CreateCreature, x, y, dir, name);
  // The fallback nextCreature_++ is evaluated before Answer runs, so the counter advances even
  // when a queued answer is returned. Example: two calls with nothing queued return 0x20000001,
  // then 0x20000002.
  return static_cast<uint32_t>(Answer(ScriptOp::CreateCreature, nextCreature_++));
}
uint32_t RecordingScriptInterface::ImportUser(int32_t x, int32_t y, int32_t dir, const char* name) {
  Log(ScriptOp::ImportUser, x, y, dir, name);
  // Every import returns the same id unless answers are queued.
  return static_cast<uint32_t>(Answer(ScriptOp::ImportUser, 0x10000001));
}
void RecordingScriptInterface::RemoveObj(uint32_t id) { Log(ScriptOp::RemoveObj, id); }
void RecordingScriptInterface::Chat(uint32_t speaker, int32_t type, const char* message, uint32_t target) {
  Log(ScriptOp::Chat, speaker, type, message, target);
}
int32_t RecordingScriptInterface::ZidedWindow(uint32_t id, int32_t type, int32_t tile, const char* message) {
  Log(ScriptOp::ZidedWindow, id, type, tile, message);
  return static_cast<int32_t>(Answer(ScriptOp::ZidedWindow, 2));
}
int32_t RecordingScriptInterface::AskMenu(uint32_t id, const char* question, int32_t count,
                                          const char* const* options) {
  // The count is logged twice: once as a number and once as the length used to join the options.
  Log(ScriptOp::AskMenu, id, question, count, TextList{options, count});
  return static_cast<int32_t>(Answer(ScriptOp::AskMenu, 2));
}
void RecordingScriptInterface::Merchant(uint32_t id, int32_t count, const char* const* items) {
  Log(ScriptOp::Merchant, id, count, TextList{items, count});
}
void RecordingScriptInterface::ChangeDir(uint32_t id, int32_t dir) { Log(ScriptOp::ChangeDir, id, dir); }
void RecordingScriptInterface::MoveForward(uint32_t id) { Log(ScriptOp::MoveForward, id); }
int32_t RecordingScriptInterface::Attack(uint32_t id) {
  Log(ScriptOp::Attack, id);
  return static_cast<int32_t>(Answer(ScriptOp::Attack, 1));
}
void RecordingScriptInterface::Cast(uint32_t id, const char* spell) { Log(ScriptOp::Cast, id, spell); }
void RecordingScriptInterface::CastOther(uint32_t id, uint32_t target, const char* spell) {
  Log(ScriptOp::CastOther, id, target, spell);
}
void RecordingScriptInterface::UseSkill(uint32_t id, const char* skill) { Log(ScriptOp::UseSkill, id, skill); }
void RecordingScriptInterface::ActionEffectSelf(uint32_t id, const char* name) {
  Log(ScriptOp::ActionEffectSelf, id, name);
}
void RecordingScriptInterface::ActionEffectOther(uint32_t id, uint32_t target, const char* name) {
  Log(ScriptOp::ActionEffectOther, id, target, name);
}
void RecordingScriptInterface::ActionEffectWorld(uint32_t id, const char* name) {
  Log(ScriptOp::ActionEffectWorld, id, name);
}
void RecordingScriptInterface::ActionEffectPos(uint32_t id, int32_t x, int32_t y, const char* name) {
  Log(ScriptOp::ActionEffectPos, id, x, y, name);
}
void RecordingScriptInterface::EffectSelf(uint32_t id, int32_t effect) { Log(ScriptOp::EffectSelf, id, effect); }
void RecordingScriptInterface::EffectOther(uint32_t id, uint32_t target, int32_t effect) {
  Log(ScriptOp::EffectOther, id, target, effect);
}
void RecordingScriptInterface::EffectWorld(uint32_t id, int32_t effect) { Log(ScriptOp::EffectWorld, id, effect); }
void RecordingScriptInterface::EffectPos(uint32_t id, int32_t x, int32_t y, int32_t effect) {
  Log(ScriptOp::EffectPos, id, x, y, effect);
}
void RecordingScriptInterface::SetAttribute(uint32_t id, int32_t code, const ZA_SCRIPT_VALUE* value) {
  Log(ScriptOp::SetAttribute, id, code, value);
}
int32_t RecordingScriptInterface::ProcessMovePosition(uint32_t id, int32_t x, int32_t y) {
  Log(ScriptOp::ProcessMovePosition, id, x, y);
  return static_cast<int32_t>(Answer(ScriptOp::ProcessMovePosition, 1));
}
int32_t RecordingScriptInterface::SetLocation(uint32_t id, int32_t x, int32_t y) {
  Log(ScriptOp::SetLocation, id, x, y);
  return static_cast<int32_t>(Answer(ScriptOp::SetLocation, 1));
}
void RecordingScriptInterface::ProcessUserInput(uint32_t id, int32_t allow) {
  Log(ScriptOp::ProcessUserInput, id, allow);
}
uint32_t RecordingScriptInterface::Movie(const char* name) {
  Log(ScriptOp::Movie, name);
  return static_cast<uint32_t>(Answer(ScriptOp::Movie, 1234));
}
void RecordingScriptInterface::SetBasicAttack(uint32_t id, int32_t enable) {
  Log(ScriptOp::SetBasicAttack, id, enable);
}
int32_t RecordingScriptInterface::GetObjSpelledState(uint32_t id) {
  Log(ScriptOp::GetObjSpelledState, id);
  return static_cast<int32_t>(Answer(ScriptOp::GetObjSpelledState, 0));
}
void RecordingScriptInterface::ReleaseSpell(uint32_t id, int32_t type) { Log(ScriptOp::ReleaseSpell, id, type); }
void RecordingScriptInterface::DoAI(uint32_t id, const char* pattern) { Log(ScriptOp::DoAI, id, pattern); }
void RecordingScriptInterface::GameOver() { Log(ScriptOp::GameOver); }
void RecordingScriptInterface::PlayMusic(int32_t index) { Log(ScriptOp::PlayMusic, index); }
void RecordingScriptInterface::PlaySoundEffect(int32_t index) { Log(ScriptOp::PlaySoundEffect, index); }
void RecordingScriptInterface::ShowWorldMap(const char* const* points, int32_t count, int32_t first,
                                            int32_t second) {
  // The points come first, as one joined list, followed by their count.
  Log(ScriptOp::ShowWorldMap, TextList{points, count}, count, first, second);
}
// The values are joined into one text here, and Log prints that text as a single argument between
// the code and the count. A null args or a count of zero or less gives an empty text.
void RecordingScriptInterface::ChangeUIState(int32_t code, const ZA_SCRIPT_VALUE* args, int32_t count) {
  std::ostringstream list;
  for (int32_t i = 0; args && i < count; ++i) {
    if (i) list << '|';
    Put(list, &args[i]);
  }
  const std::string text = list.str();
  // text must outlive this call because Log reads its c_str. Log formats everything before
  // returning, so a local is enough.
  Log(ScriptOp::ChangeUIState, code, text.c_str(), count);
}
void RecordingScriptInterface::BlinkButton(int32_t button) { Log(ScriptOp::BlinkButton, button); }
void RecordingScriptInterface::HighlightGroup() { Log(ScriptOp::HighlightGroup); }
void RecordingScriptInterface::ScreenFadeOut() { Log(ScriptOp::ScreenFadeOut); }
void RecordingScriptInterface::ScreenFadeIn() { Log(ScriptOp::ScreenFadeIn); }
void RecordingScriptInterface::AddItem(uint32_t id, const char* item, int32_t count) {
  Log(ScriptOp::AddItem, id, item, count);
}
void RecordingScriptInterface::AddSkill(uint32_t id, const char* skill) { Log(ScriptOp::AddSkill, id, skill); }
void RecordingScriptInterface::AddSpell(uint32_t id, const char* spell) { Log(ScriptOp::AddSpell, id, spell); }
void RecordingScriptInterface::AddEquip(uint32_t id, const char* item) { Log(ScriptOp::AddEquip, id, item); }
void RecordingScriptInterface::RemoveEquip(uint32_t id, int32_t part) { Log(ScriptOp::RemoveEquip, id, part); }
void RecordingScriptInterface::ShowEmoticon(uint32_t id, int32_t emoticon) {
  Log(ScriptOp::ShowEmoticon, id, emoticon);
}
void RecordingScriptInterface::SetGroup(uint32_t id, uint32_t leader) { Log(ScriptOp::SetGroup, id, leader); }
// A name comes only from queued texts. With none queued, the answer is null, not a default name.
const char* RecordingScriptInterface::GetName(uint32_t id) {
  Log(ScriptOp::GetName, id);
  return TextAnswer(ScriptOp::GetName);
}
int32_t RecordingScriptInterface::GetLocX(uint32_t id) {
  Log(ScriptOp::GetLocX, id);
  return static_cast<int32_t>(Answer(ScriptOp::GetLocX, -1));
}
int32_t RecordingScriptInterface::GetLocY(uint32_t id) {
  Log(ScriptOp::GetLocY, id);
  return static_cast<int32_t>(Answer(ScriptOp::GetLocY, -1));
}
uint32_t RecordingScriptInterface::GetUserObjectId() {
  Log(ScriptOp::GetUserObjectId);
  return static_cast<uint32_t>(Answer(ScriptOp::GetUserObjectId, 0));
}
int32_t RecordingScriptInterface::GetMonsterCount() {
  Log(ScriptOp::GetMonsterCount);
  return static_cast<int32_t>(Answer(ScriptOp::GetMonsterCount, 0));
}
int32_t RecordingScriptInterface::CheckItemExist(uint32_t id, int32_t part) {
  Log(ScriptOp::CheckItemExist, id, part);
  return static_cast<int32_t>(Answer(ScriptOp::CheckItemExist, 0));
}
int32_t RecordingScriptInterface::CheckObjExist(uint32_t id) {
  Log(ScriptOp::CheckObjExist, id);
  return static_cast<int32_t>(Answer(ScriptOp::CheckObjExist, 0));
}
int32_t RecordingScriptInterface::GetHumanGender(uint32_t id) {
  Log(ScriptOp::GetHumanGender, id);
  return static_cast<int32_t>(Answer(ScriptOp::GetHumanGender, 2));
}
const char* RecordingScriptInterface::GetItemName(uint32_t id, int32_t part) {
  Log(ScriptOp::GetItemName, id, part);
  return TextAnswer(ScriptOp::GetItemName);
}
int32_t RecordingScriptInterface::GetJob(uint32_t id) {
  Log(ScriptOp::GetJob, id);
  return static_cast<int32_t>(Answer(ScriptOp::GetJob, 6));
}
// A null event logs kind -1 and adds nothing to posted. A real event is copied into posted rather
// than dispatched, so a test can inspect it after the call.
void RecordingScriptInterface::PostScriptEvent(const ZA_SCRIPT_EVENT* event) {
  Log(ScriptOp::PostScriptEvent, event ? event->kind : -1);
  if (event) posted.push_back(*event);
}
int32_t RecordingScriptInterface::Save() {
  Log(ScriptOp::Save);
  return static_cast<int32_t>(Answer(ScriptOp::Save, 0));
}
