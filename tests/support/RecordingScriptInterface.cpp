#include "support/RecordingScriptInterface.h"

#include <sstream>

const char* const RecordingScriptInterface::kOperationNames[61] = {
    "RunScript", "TileMovieStart", "TileMovieEnd", "CreateCreature", "ImportUser", "RemoveObj",
    "Chat", "ZidedWindow", "AskMenu", "Merchant", "ChangeDir", "MoveForward", "Attack", "Cast",
    "CastOther", "UseSkill", "ActionEffectSelf", "ActionEffectOther", "ActionEffectWorld",
    "ActionEffectPos", "EffectSelf", "EffectOther", "EffectWorld", "EffectPos", "SetAttribute",
    "ProcessMovePosition", "SetLocation", "ProcessUserInput", "Movie", "SetBasicAttack",
    "GetObjSpelledState", "ReleaseSpell", "DoAI", "GameOver", "PlayMusic", "PlaySoundEffect",
    "ShowWorldMap", "ChangeUIState", "BlinkButton", "HighlightGroup", "ScreenFadeOut",
    "ScreenFadeIn", "AddItem", "AddSkill", "AddSpell", "AddEquip", "RemoveEquip", "ShowEmoticon",
    "SetGroup", "GetName", "GetLocX", "GetLocY", "GetUserObjectId", "GetMonsterCount",
    "CheckItemExist", "CheckObjExist", "GetHumanGender", "GetItemName", "GetJob",
    "PostScriptEvent", "Save"};

namespace {
struct TextList {
  const char* const* items;
  int32_t count;
};

void Put(std::ostream& out, const char* text) { out << (text ? text : "(null)"); }
void Put(std::ostream& out, int32_t v) { out << v; }
void Put(std::ostream& out, uint32_t v) { out << v; }
void Put(std::ostream& out, const TextList& list) {
  for (int32_t i = 0; list.items && i < list.count; ++i) {
    if (i) out << '|';
    Put(out, list.items[i]);
  }
}
void Put(std::ostream& out, const ZA_SCRIPT_VALUE* v) {
  if (!v)
    out << "(null)";
  else if (v->GetType() == ZA_SCRIPT_VALUE::kString)
    out << '"' << (v->GetString() ? v->GetString() : "") << '"';
  else
    out << v->GetInteger();
}
}  // namespace

template <class... Args>
void RecordingScriptInterface::Log(int32_t slot, const Args&... args) {
  std::ostringstream out;
  out << kOperationNames[slot] << '(';
  [[maybe_unused]] int n = 0;
  ((out << (n++ ? "," : ""), Put(out, args)), ...);
  out << ')';
  calls.push_back(Call{tick, slot, out.str()});
}

int64_t RecordingScriptInterface::Answer(int32_t slot, int64_t fallback) {
  auto q = answers_.find(slot);
  if (q != answers_.end() && !q->second.empty()) {
    const int64_t v = q->second.front();
    q->second.pop_front();
    return v;
  }
  auto d = defaults_.find(slot);
  return d != defaults_.end() ? d->second : fallback;
}

const char* RecordingScriptInterface::TextAnswer(int32_t slot) {
  auto q = texts_.find(slot);
  if (q == texts_.end() || q->second.empty()) return nullptr;
  std::optional<std::string> t = std::move(q->second.front());
  q->second.pop_front();
  if (!t) return nullptr;
  lastText_ = std::move(*t);
  return lastText_.c_str();
}

std::vector<std::string> RecordingScriptInterface::CallTexts() const {
  std::vector<std::string> out;
  for (const Call& c : calls) out.push_back(c.text);
  return out;
}

std::vector<RecordingScriptInterface::Call> RecordingScriptInterface::CallsOf(int32_t slot) const {
  std::vector<Call> out;
  for (const Call& c : calls)
    if (c.slot == slot) out.push_back(c);
  return out;
}

int32_t RecordingScriptInterface::RunScript(const char* name) {
  Log(0, name);
  return static_cast<int32_t>(Answer(0, 1));
}
void RecordingScriptInterface::TileMovieStart(int32_t map) { Log(1, map); }
void RecordingScriptInterface::TileMovieEnd() { Log(2); }
uint32_t RecordingScriptInterface::CreateCreature(int32_t x, int32_t y, int32_t dir, const char* name) {
  Log(3, x, y, dir, name);
  return static_cast<uint32_t>(Answer(3, nextCreature_++));
}
uint32_t RecordingScriptInterface::ImportUser(int32_t x, int32_t y, int32_t dir, const char* name) {
  Log(4, x, y, dir, name);
  return static_cast<uint32_t>(Answer(4, 0x10000001));
}
void RecordingScriptInterface::RemoveObj(uint32_t id) { Log(5, id); }
void RecordingScriptInterface::Chat(uint32_t speaker, int32_t type, const char* message, uint32_t target) {
  Log(6, speaker, type, message, target);
}
int32_t RecordingScriptInterface::ZidedWindow(uint32_t id, int32_t type, int32_t tile, const char* message) {
  Log(7, id, type, tile, message);
  return static_cast<int32_t>(Answer(7, 2));
}
int32_t RecordingScriptInterface::AskMenu(uint32_t id, const char* question, int32_t count,
                                          const char* const* options) {
  Log(8, id, question, count, TextList{options, count});
  return static_cast<int32_t>(Answer(8, 2));
}
void RecordingScriptInterface::Merchant(uint32_t id, int32_t count, const char* const* items) {
  Log(9, id, count, TextList{items, count});
}
void RecordingScriptInterface::ChangeDir(uint32_t id, int32_t dir) { Log(10, id, dir); }
void RecordingScriptInterface::MoveForward(uint32_t id) { Log(11, id); }
int32_t RecordingScriptInterface::Attack(uint32_t id) {
  Log(12, id);
  return static_cast<int32_t>(Answer(12, 1));
}
void RecordingScriptInterface::Cast(uint32_t id, const char* spell) { Log(13, id, spell); }
void RecordingScriptInterface::CastOther(uint32_t id, uint32_t target, const char* spell) {
  Log(14, id, target, spell);
}
void RecordingScriptInterface::UseSkill(uint32_t id, const char* skill) { Log(15, id, skill); }
void RecordingScriptInterface::ActionEffectSelf(uint32_t id, const char* name) { Log(16, id, name); }
void RecordingScriptInterface::ActionEffectOther(uint32_t id, uint32_t target, const char* name) {
  Log(17, id, target, name);
}
void RecordingScriptInterface::ActionEffectWorld(uint32_t id, const char* name) { Log(18, id, name); }
void RecordingScriptInterface::ActionEffectPos(uint32_t id, int32_t x, int32_t y, const char* name) {
  Log(19, id, x, y, name);
}
void RecordingScriptInterface::EffectSelf(uint32_t id, int32_t effect) { Log(20, id, effect); }
void RecordingScriptInterface::EffectOther(uint32_t id, uint32_t target, int32_t effect) {
  Log(21, id, target, effect);
}
void RecordingScriptInterface::EffectWorld(uint32_t id, int32_t effect) { Log(22, id, effect); }
void RecordingScriptInterface::EffectPos(uint32_t id, int32_t x, int32_t y, int32_t effect) {
  Log(23, id, x, y, effect);
}
void RecordingScriptInterface::SetAttribute(uint32_t id, int32_t code, const ZA_SCRIPT_VALUE* value) {
  Log(24, id, code, value);
}
int32_t RecordingScriptInterface::ProcessMovePosition(uint32_t id, int32_t x, int32_t y) {
  Log(25, id, x, y);
  return static_cast<int32_t>(Answer(25, 1));
}
int32_t RecordingScriptInterface::SetLocation(uint32_t id, int32_t x, int32_t y) {
  Log(26, id, x, y);
  return static_cast<int32_t>(Answer(26, 1));
}
void RecordingScriptInterface::ProcessUserInput(uint32_t id, int32_t allow) { Log(27, id, allow); }
uint32_t RecordingScriptInterface::Movie(const char* name) {
  Log(28, name);
  return static_cast<uint32_t>(Answer(28, 1234));
}
void RecordingScriptInterface::SetBasicAttack(uint32_t id, int32_t enable) { Log(29, id, enable); }
int32_t RecordingScriptInterface::GetObjSpelledState(uint32_t id) {
  Log(30, id);
  return static_cast<int32_t>(Answer(30, 0));
}
void RecordingScriptInterface::ReleaseSpell(uint32_t id, int32_t type) { Log(31, id, type); }
void RecordingScriptInterface::DoAI(uint32_t id, const char* pattern) { Log(32, id, pattern); }
void RecordingScriptInterface::GameOver() { Log(33); }
void RecordingScriptInterface::PlayMusic(int32_t index) { Log(34, index); }
void RecordingScriptInterface::PlaySoundEffect(int32_t index) { Log(35, index); }
void RecordingScriptInterface::ShowWorldMap(const char* const* points, int32_t count, int32_t first,
                                            int32_t second) {
  Log(36, TextList{points, count}, count, first, second);
}
void RecordingScriptInterface::ChangeUIState(int32_t code, const ZA_SCRIPT_VALUE* args, int32_t count) {
  std::ostringstream list;
  for (int32_t i = 0; args && i < count; ++i) {
    if (i) list << '|';
    Put(list, &args[i]);
  }
  const std::string text = list.str();
  Log(37, code, text.c_str(), count);
}
void RecordingScriptInterface::BlinkButton(int32_t button) { Log(38, button); }
void RecordingScriptInterface::HighlightGroup() { Log(39); }
void RecordingScriptInterface::ScreenFadeOut() { Log(40); }
void RecordingScriptInterface::ScreenFadeIn() { Log(41); }
void RecordingScriptInterface::AddItem(uint32_t id, const char* item, int32_t count) { Log(42, id, item, count); }
void RecordingScriptInterface::AddSkill(uint32_t id, const char* skill) { Log(43, id, skill); }
void RecordingScriptInterface::AddSpell(uint32_t id, const char* spell) { Log(44, id, spell); }
void RecordingScriptInterface::AddEquip(uint32_t id, const char* item) { Log(45, id, item); }
void RecordingScriptInterface::RemoveEquip(uint32_t id, int32_t part) { Log(46, id, part); }
void RecordingScriptInterface::ShowEmoticon(uint32_t id, int32_t emoticon) { Log(47, id, emoticon); }
void RecordingScriptInterface::SetGroup(uint32_t id, uint32_t leader) { Log(48, id, leader); }
const char* RecordingScriptInterface::GetName(uint32_t id) {
  Log(49, id);
  return TextAnswer(49);
}
int32_t RecordingScriptInterface::GetLocX(uint32_t id) {
  Log(50, id);
  return static_cast<int32_t>(Answer(50, -1));
}
int32_t RecordingScriptInterface::GetLocY(uint32_t id) {
  Log(51, id);
  return static_cast<int32_t>(Answer(51, -1));
}
uint32_t RecordingScriptInterface::GetUserObjectId() {
  Log(52);
  return static_cast<uint32_t>(Answer(52, 0));
}
int32_t RecordingScriptInterface::GetMonsterCount() {
  Log(53);
  return static_cast<int32_t>(Answer(53, 0));
}
int32_t RecordingScriptInterface::CheckItemExist(uint32_t id, int32_t part) {
  Log(54, id, part);
  return static_cast<int32_t>(Answer(54, 0));
}
int32_t RecordingScriptInterface::CheckObjExist(uint32_t id) {
  Log(55, id);
  return static_cast<int32_t>(Answer(55, 0));
}
int32_t RecordingScriptInterface::GetHumanGender(uint32_t id) {
  Log(56, id);
  return static_cast<int32_t>(Answer(56, 2));
}
const char* RecordingScriptInterface::GetItemName(uint32_t id, int32_t part) {
  Log(57, id, part);
  return TextAnswer(57);
}
int32_t RecordingScriptInterface::GetJob(uint32_t id) {
  Log(58, id);
  return static_cast<int32_t>(Answer(58, 6));
}
void RecordingScriptInterface::PostScriptEvent(const ZA_SCRIPT_EVENT* event) {
  Log(59, event ? event->kind : -1);
  if (event) posted.push_back(*event);
}
int32_t RecordingScriptInterface::Save() {
  Log(60);
  return static_cast<int32_t>(Answer(60, 0));
}
