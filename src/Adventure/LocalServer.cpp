// The in-process server's life: initialisation, the timers of the world and
// the scripts, starting and ending scripts, posted script events, fades,
// input blocking, the restart and the teardown.
#include "Adventure/LocalServer.h"

#include "Adventure/ZA_ActPatternData.h"
#include "Adventure/ZA_CureSpellTable.h"
#include "core/Seams.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Adventure/ZA_ActPatternData.h"
#include "Adventure/ZA_ActionDataTable.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_HumanData.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapList.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MerchantMenus.h"
#include "Adventure/ZA_MonsterDataTable.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_Pursuit.h"
#include "Adventure/ZA_StartingCharacters.h"
#include "Adventure/ZA_User.h"
#include "Adventure/script/ZA_Script.h"
#include "Adventure/script/ZA_Script_Context.h"
#include "core/ClientPlayerName.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/PacketBufferPool.h"
#include "link/DeliverServerPacket.h"
#include "link/LinkLog.h"
#include "packet/SBlockInput.h"
#include "packet/SMessage.h"
#include "packet/SQuit.h"
#include "packet/SSay.h"
#include "packet/SSoundEffect.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"

const ClassInfo LocalServer::classInfo{nullptr, &TimerHandler::classInfo};

namespace {

// Names a new character may not take.
const char* const kLocalServerReservedNames[] = {"루딘왕", "테네즈", "아리아칸", "무기상인", "이아", "방어구상인", "시약상인"};

std::string LocalServerCutName(std::string_view name) {
  return std::string(plat::CutText(name, LocalServer::kMaxNameBytes));
}

// Makes a process-wide object when none exists; the server then owns it.
template <class T>
void LocalServerMakeIfMissing(std::unique_ptr<T>& owned) {
  if (!T::GetInstance()) owned = std::make_unique<T>();
}

}  // namespace

LocalServer::LocalServer(ClientHooks hooks) : hooks_(std::move(hooks)) {
  previousServices_ = ZA_ServerServices::Set(this);
  Init();
}

LocalServer::~LocalServer() {
  // The program closes: the session ends as cleanly as by the player's
  // exit, so a save the story still holds is written when the player is on
  // the story's map. Nobody is left to be told of a failure but the log.
  if (const std::optional<StoryWatch::HeldSave> save =
          watch_.EndSession(StoryWatch::SessionEnd::kClean, IsPlayerOnStoryMap()))
    WriteSaveFile(kSavePath, save->image);
  KillAllTimers();
  FreePendingPackets();
  if (user_ && user_->GetHuman()) user_->GetHuman()->SetUser(nullptr);
  user_.reset();
  currentMap_ = nullptr;
  maps_.reset();
  humanMan_.reset();
  monsterMan_.reset();
  // The monsters' patterns are gone; the records point into the definition rows.
  if (rules_) rules_->ClearPatterns();
  itemMan_.reset();
  groups_.reset();
  scripts_.reset();
  // The goods point into the item definitions; rules that outlive this
  // server hold no dialog page of its game either.
  if (ZA_MerchantMenus* menus = ZA_GetMerchantMenus()) menus->Reset();
  if (ZA_Pursuit* pursuit = ZA_Pursuit::GetInstance()) pursuit->SetCurrent(nullptr);
  items_.reset();
  skills_.reset();
  spells_.reset();
  monsterTable_.reset();
  startingCharacters_.reset();
  // The definition rows point into the rules' procedure registry.
  rules_.reset();
  ClearPendingEvents();
  ZA_ServerServices::Set(previousServices_);
}

void LocalServer::Init() {
  runState_ = kIdle;
  currentMap_ = nullptr;
  user_.reset();

  LocalServerMakeIfMissing(rules_);
  if (!ZA_ItemDataTable::GetInstance()) {
    items_ = std::make_unique<ZA_ItemDataTable>();
    items_->LoadFromArchive("bi_item.daz");
  }
  if (!ZA_SkillDataTable::GetInstance()) {
    skills_ = std::make_unique<ZA_SkillDataTable>();
    skills_->LoadFromArchive(ZA_SkillDataTable::kArchiveEntry);
  }
  if (!ZA_SpellDataTable::GetInstance()) {
    spells_ = std::make_unique<ZA_SpellDataTable>();
    spells_->LoadFromArchive(ZA_SpellDataTable::kArchiveEntry);
  }
  // The patterns' actions point into the skill and spell rows just loaded.
  if (ZA_AdventureRules* rules = ZA_AdventureRules::GetInstance(); rules && rules->Patterns().Count() == 0)
    ZA_ActPatternData::Load(rules->Patterns(), ZA_ActPatternTable::kArchiveEntry);
  ZA_BuildCureSpellTable();
  if (!ZA_MonsterDataTable::GetInstance()) {
    monsterTable_ = std::make_unique<ZA_MonsterDataTable>();
    monsterTable_->LoadFromArchive(ZA_MonsterDataTable::kArchiveEntry);
  }

  LocalServerMakeIfMissing(groups_);
  ZA_ObjectGroup::GetInstance()->Clear();
  LocalServerMakeIfMissing(itemMan_);
  LocalServerMakeIfMissing(monsterMan_);
  LocalServerMakeIfMissing(humanMan_);
  DeleteWorldObjects();
  LocalServerMakeIfMissing(startingCharacters_);

  ReloadHumans();
  LocalServerMakeIfMissing(maps_);
  LocalServerMakeIfMissing(scripts_);

  scriptTick_ = 0;
  scriptContext_ = kNoContext;
  currentScript_.clear();
  watch_.Reset();
  startLabel_.clear();
  movieShowing_ = 0;
  fadeState_ = kNoFade;
}

void LocalServer::DeleteWorldObjects() {
  if (ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance()) humans->DeleteAll();
  if (ZA_MonsterObjectMan* monsters = ZA_MonsterObjectMan::GetInstance()) monsters->DeleteAll();
  if (ZA_ItemObjectMan* items = ZA_ItemObjectMan::GetInstance()) items->DeleteAll();
  if (ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance()) groups->Clear();
}

int32_t LocalServer::ReloadHumans() {
  ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
  if (!humans) return 0;
  const ZA_StartingCharacters* characters = ZA_StartingCharacters::GetInstance();
  if (!characters) return 0;
  const ZA_HumanDataList& list = characters->List();
  int32_t made = 0;
  for (int32_t i = 0; i < list.Size(); ++i) {
    ZA_HumanObject* human = humans->CreateHuman(*list.At(i));
    if (!human) continue;
    if (made++ == 0) AttachPlayer(human);
  }
  return made;
}

// ---- the start screens ----------------------------------------------------

uint32_t LocalServer::IsNameAllowed(const char* name) const {
  const std::string_view wanted = name ? name : "";
  for (const char* reserved : kLocalServerReservedNames)
    if (wanted == reserved) return 0;
  const ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
  return humans && humans->FindByName(wanted) ? 0 : 1;
}

void LocalServer::SetPlayer(const char* name, uint8_t gender, uint16_t hair, uint8_t color) {
  SetClientPlayerName(name);
  ZA_HumanObject* human = GetUserHuman();
  if (!human) return;
  human->SetName(name ? name : "");
  human->SetGender(gender);
  human->SetHair(hair);
  human->SetColor(color);
}

void LocalServer::SetStartLabel(const char* name) { startLabel_ = name ? LocalServerCutName(name) : std::string(); }

void LocalServer::PostStoryEvent() { SetTimer(kStoryClosedTimer, 0); }

bool LocalServer::OpenStoryPane(const char* text, bool background, const char* picture, const Rect* frame) {
  return hooks_.openStoryPane && hooks_.openStoryPane(text, background, picture, frame);
}

// ---- client packets ---------------------------------------------------------

void LocalServer::PostClientPacket(uint8_t* buffer, int16_t length, PacketBufferPool* pool) {
  if (!buffer) return;
  packets_.push_back({buffer, pool});
  SetTimer(kClientPacketTimer, 0, reinterpret_cast<uintptr_t>(buffer),
           static_cast<uintptr_t>(static_cast<uint16_t>(length)));
}

uint32_t LocalServer::HandleClientPacketTimer(uint8_t* buffer, int16_t length) {
  auto it = std::find_if(packets_.begin(), packets_.end(), [&](const PendingPacket& p) { return p.buffer == buffer; });
  if (it == packets_.end()) return 0;  // freed already
  const PendingPacket packet = *it;
  // Off the list first: a restart inside the handler frees only the others.
  packets_.erase(it);
  const uint32_t result = HandleClientPacket(buffer, length);
  if (packet.pool) packet.pool->GiveBack(packet.buffer);
  return result;
}

void LocalServer::FreePendingPackets() {
  std::vector<PendingPacket> packets;
  packets.swap(packets_);
  for (const PendingPacket& p : packets)
    if (p.pool) p.pool->GiveBack(p.buffer);
}

// ---- timers -----------------------------------------------------------------

bool LocalServer::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  switch (id) {
    case kWorldTickTimer:
      worldTickArmed_ = false;
      WorldTick();
      return true;
    case kScriptTickTimer: ScriptTick(); return false;
    case kScriptEventTimer: DeliverScriptEvent(reinterpret_cast<ZA_SCRIPT_EVENT*>(a)); return false;
    case kFadeOutDoneTimer: EndFade(0); return false;
    case kFadeInDoneTimer: EndFade(1); return false;
    case kClientPacketTimer:
      return HandleClientPacketTimer(reinterpret_cast<uint8_t*>(a), static_cast<int16_t>(static_cast<uint16_t>(b))) != 0;
    default:
      return false;  // 1, the story pane's close, does nothing
  }
}

void LocalServer::OnTimersKilled(uint32_t id) {
  if (SameGroup(kWorldTickTimer, id)) {
    // The world tick, client packets and fade ends.
    worldTickArmed_ = false;
    FreePendingPackets();
  }
  if (SameGroup(kScriptTickTimer, id)) ClearPendingEvents();
}

void LocalServer::WorldTick() {
  if (currentMap_) {
    const Rect whole{0, 0, currentMap_->GetHeight(), currentMap_->GetWidth()};
    ZA_RectMapObjectIterator query(currentMap_, whole);
    std::vector<uint32_t> ids;
    while (ZA_LivingObject* living = query.NextLiving()) ids.push_back(living->GetId());
    // By id: a tick that ends one object's effect may remove another.
    for (uint32_t id : ids)
      if (ZA_LivingObject* living = FindLivingObject(id)) living->WorldTick();
  }
  // The session may have ended for it: nothing is armed again.
  if (EndIfKeptOutOfWorld()) return;
  WriteSettledSave();
  SetTimer(kWorldTickTimer, kWorldTickMs);
  worldTickArmed_ = true;
}

void LocalServer::ScriptTick() {
  if (runState_ != kRunning) return;
  SetTimer(kScriptTickTimer, kScriptTickMs);
  if (fadeState_ != kNoFade) return;
  ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  const ZA_SCRIPT_EVENT tick = ZA_SCRIPT_EVENT::Tick(static_cast<int32_t>(scriptTick_));
  ++scriptTick_;
  if (!manager) return;
  manager->SetScriptTick(static_cast<int32_t>(scriptTick_));
  DispatchToScripts(&tick);
}

void LocalServer::DeliverScriptEvent(ZA_SCRIPT_EVENT* copy) {
  auto it = std::find(pending_.begin(), pending_.end(), copy);
  if (it == pending_.end()) return;  // dropped with the script that waited for it
  if (fadeState_ != kNoFade) {
    // Held until the fade is over, still on the pending list.
    if (std::find(held_.begin(), held_.end(), copy) == held_.end()) held_.push_back(copy);
    return;
  }
  // Off the list while it is delivered: ending the script inside the
  // delivery frees only the copies still waiting, and this one once, below.
  pending_.erase(it);
  DispatchToScripts(copy);
  delete copy;
}

void LocalServer::DispatchToScripts(const ZA_SCRIPT_EVENT* event) {
  ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  if (!manager) return;
  {
    StoryWatch::HandOut handOut(watch_);
    manager->DispatchEvent(event);
  }
  SettleHandOvers();
}

const ZA_Script_Context* LocalServer::RunningContext() const {
  const ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  const ZA_Script* script =
      manager && scriptContext_ != kNoContext ? manager->FindRunning(static_cast<uint32_t>(scriptContext_)) : nullptr;
  return script ? script->GetContext() : nullptr;
}

void LocalServer::SettleHandOvers() {
  // A script started by a hand-over that has not had its first hand-out
  // yet may still hand over again.
  const ZA_Script_Context* context = RunningContext();
  if (watch_.SettleHandOvers(context && context->HandOutCount() == 0)) WriteSettledSave();
}

void LocalServer::WriteSettledSave() {
  if (std::optional<StoryWatch::HeldSave> save = watch_.TakeSettledSave(IsPlayerOnStoryMap()))
    WriteSaveImage(kSavePath, save->image);
}

bool LocalServer::IsPlayerOnStoryMap() const {
  const ZA_HumanObject* human = user_ ? user_->GetHuman() : nullptr;
  return human && currentMap_ && human->GetMap() == currentMap_;
}

void LocalServer::EndFade(int32_t code) {
  fadeState_ = kNoFade;
  // What fell due during the fade first, in order, then the fade's own end.
  std::vector<ZA_SCRIPT_EVENT*> held;
  held.swap(held_);
  for (ZA_SCRIPT_EVENT* copy : held) SetTimer(kScriptEventTimer, 0, reinterpret_cast<uintptr_t>(copy));
  const ZA_SCRIPT_EVENT fade = ZA_SCRIPT_EVENT::Fade(code);
  PostScriptEvent(&fade);
}

// ---- script events ----------------------------------------------------------

ZA_SCRIPT_EVENT* LocalServer::QueueScriptEvent(const ZA_SCRIPT_EVENT* event) {
  ZA_SCRIPT_EVENT* copy = event ? new ZA_SCRIPT_EVENT(*event) : new ZA_SCRIPT_EVENT();
  pending_.push_back(copy);
  return copy;
}

void LocalServer::DropScriptEvent(ZA_SCRIPT_EVENT* copy) {
  if (!copy) return;
  pending_.erase(std::remove(pending_.begin(), pending_.end(), copy), pending_.end());
  held_.erase(std::remove(held_.begin(), held_.end(), copy), held_.end());
  delete copy;
}

void LocalServer::ClearPendingEvents() {
  std::vector<ZA_SCRIPT_EVENT*> pending;
  pending.swap(pending_);
  held_.clear();
  for (ZA_SCRIPT_EVENT* copy : pending) delete copy;
}

void LocalServer::PostScriptEvent(const ZA_SCRIPT_EVENT* event) {
  ZA_SCRIPT_EVENT* copy = QueueScriptEvent(event);
  SetTimer(kScriptEventTimer, 0, reinterpret_cast<uintptr_t>(copy));
}

// ---- the run ----------------------------------------------------------------

void LocalServer::Start() {
  if (runState_ != kIdle) return;
  if (ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance()) {
    manager->StopAll();
    manager->Reset();
  }
  inputBlocked_ = 0;
  movieShowing_ = 0;
  watch_.BeginSession();
  if (!startLabel_.empty() && !StartScript(startLabel_) && EndWithDamage(scriptFault_)) return;
  // One world tick, however often the client asks to start.
  if (!worldTickArmed_) {
    SetTimer(kWorldTickTimer, kWorldTickMs);
    worldTickArmed_ = true;
  }
}

// A script that cannot start would leave the player before a black screen,
// whether the adventure starts it or a script hands over to it, and so
// would a map that cannot be read or a story that hands over without end:
// with a client to tell, the session ends and the client goes back to the
// menu, which shows the damage in words.
bool LocalServer::EndWithDamage(std::string text) {
  if (!hooks_.endWithDamage) return false;
  // The script at fault may be in the middle of a hand-out, whose further
  // statements would otherwise act on the fresh world of the next game.
  if (ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance()) manager->AbandonScriptsOf(this);
  // Dropped as a lost link drops it, but the save the story still holds
  // goes with it: the old save stands.
  inputBlocked_ = 0;
  EndSession(StoryWatch::SessionEnd::kDamage);
  hooks_.endWithDamage(text.c_str());
  return true;
}

bool LocalServer::EndIfHandsOverWithoutEnd(const char* target) {
  const ZA_Script_Context* context = RunningContext();
  const std::optional<std::string> damage = watch_.NoteHandOver(
      currentScript_, LocalServerCutName(target ? target : ""), context && context->HandOutCount() <= 1);
  if (!damage) return false;
  LinkLog("%s", damage->c_str());
  return EndWithDamage(*damage);
}

bool LocalServer::EndIfKeptOutOfWorld() {
  const std::optional<std::string> damage =
      watch_.CountTimeOutOfWorld(kWorldTickMs, IsPlayerOnStoryMap(), movieShowing_ != 0);
  if (!damage) return false;
  LinkLog("%s", damage->c_str());
  return EndWithDamage(*damage);
}

bool LocalServer::CompileScript(const std::string& name, const char* text, int32_t length) {
  ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  if (!manager) return false;
  try {
    // A story cut short or garbled after its first lines would still run
    // those lines and leave the player stranded: only a whole text is a
    // script.
    return manager->LoadScript(name.c_str(), text, length, ZA_Script_Manager::TextFaults::kRefuse) != 0;
  } catch (ZA_SCRIPT_EXCEPTION* failure) {
    const char* message = failure->GetMessage();
    scriptFault_ = "script " + name + ", line " + std::to_string(failure->GetLine()) + ": " + (message ? message : "");
    LinkLog("%s", scriptFault_.c_str());
    delete failure;
    return false;
  }
}

bool LocalServer::LoadScriptFromArchive(const std::string& name) {
  ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  if (!manager) return false;
  if (manager->FindLoaded(name.c_str())) return true;
  FastFile* archive = GetAdvArchive();
  if (!archive) return false;
  const std::string entry = name + ".txt";
  FastFileHandle* handle = archive->OpenEntry(entry.c_str());
  if (!handle) return false;  // not an error here: Start says whether it exists
  const uint8_t* data = archive->GetData(handle);
  const int32_t size = FastFile::GetSize(handle);
  const bool compiled = data && size > 0 && CompileScript(name, reinterpret_cast<const char*>(data), size);
  FastFile::CloseEntry(handle);
  return compiled;
}

uint32_t LocalServer::StartScript(std::string_view wanted) {
  const std::string name = LocalServerCutName(wanted);
  ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  if (!manager || name.empty()) {
    scriptFault_ = CannotStart(name);
    return 0;
  }
  scriptFault_.clear();
  LoadScriptFromArchive(name);
  manager->SetScriptTick(static_cast<int32_t>(scriptTick_));
  const int32_t context = manager->Start(name.c_str(), this);
  if (context < 0) {
    LinkLog("%s", CannotStart(name).c_str());
    // The compiler's own words name the line; without them the name does.
    if (scriptFault_.empty()) scriptFault_ = CannotStart(name);
    return 0;
  }
  scriptContext_ = context;
  runState_ = kRunning;
  currentScript_ = name;
  watch_.NoteScriptStarted(name);
  SetTimer(kScriptTickTimer, kScriptTickMs);
  return 1;
}

uint32_t LocalServer::LoadScript(std::string_view wanted) {
  const std::string name = LocalServerCutName(wanted);
  if (!ZA_Script_Manager::GetInstance() || name.empty()) return 0;
  // The name is one file name inside the script folder.
  if (name.find_first_of("/\\:") != std::string::npos || name.find("..") != std::string::npos) return 0;
  const std::optional<std::string> path = plat::FindFile("adventure\\script\\" + name + ".txt");
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadWholeFile(*path, bytes) || bytes.empty()) return 0;
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) return 0;
  return CompileScript(name, reinterpret_cast<const char*>(bytes.data()), static_cast<int32_t>(bytes.size())) ? 1 : 0;
}

void LocalServer::EndScript() {
  if (ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance())
    if (scriptContext_ != kNoContext) manager->Stop(static_cast<uint32_t>(scriptContext_));
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->KillTimers(this, kScriptGroup);
  scriptContext_ = kNoContext;
  currentScript_.clear();
  runState_ = kIdle;
  SetUserInputBlocked(0);
}

uint8_t LocalServer::SetUserInputBlocked(uint8_t flag) {
  ZA_HumanObject* human = GetUserHuman();
  if (human && human->HasPendingCast()) human->CancelCasting();
  const uint8_t previous = inputBlocked_;
  inputBlocked_ = flag;
  if (flag == 1) {
    const uint8_t packet[3] = {SBlockInput::kOpcode, SBlockInput::kLock, 0};
    DeliverServerPacket(packet, sizeof packet);
  } else {
    const uint8_t packet[2] = {SBlockInput::kOpcode, SBlockInput::kRelease};
    DeliverServerPacket(packet, sizeof packet);
  }
  return previous;
}

void LocalServer::BeginFadeOut() {
  fadeState_ = kFadingOut;
  watch_.NoteScreenDark(true);
  if (hooks_.fadeIn)
    hooks_.fadeIn(this, kFadeOutDoneTimer);
  else
    SetTimer(kFadeOutDoneTimer, 0);
}

void LocalServer::BeginFadeIn() {
  fadeState_ = kFadingIn;
  watch_.NoteScreenDark(false);
  if (hooks_.fadeOut)
    hooks_.fadeOut(this, kFadeInDoneTimer);
  else
    SetTimer(kFadeInDoneTimer, 0);
}

void LocalServer::SetCurrentMap(ZA_Map* map) {
  if (currentMap_) currentMap_->Clear();
  currentMap_ = map;
  if (map) map->SetCurrent();
}

void LocalServer::AttachPlayer(ZA_HumanObject* human) {
  if (user_ && user_->GetHuman()) user_->GetHuman()->SetUser(nullptr);
  if (!human) {
    if (user_) user_->SetHuman(nullptr);
    return;
  }
  if (!user_) user_ = std::make_unique<ZA_User>();
  user_->SetHuman(human);
  human->SetUser(user_.get());
}

void LocalServer::Restart() {
  SetUserInputBlocked(0);
  const uint8_t quit[2] = {SQuit::kOpcode, 0x01};
  DeliverServerPacket(quit, sizeof quit);
  EndSession(StoryWatch::SessionEnd::kClean);
}

void LocalServer::DropSession() {
  inputBlocked_ = 0;
  EndSession(StoryWatch::SessionEnd::kClean);
}

void LocalServer::EndSession(StoryWatch::SessionEnd end) {
  // Asked before the script goes and the player leaves the map. The save
  // the story holds was built when it asked; a clean end (the player's
  // exit, a lost link, the story's game over) keeps it when the player is
  // on the story's map, so that what he did there is not lost. What a
  // session ended for damage holds is not written: the chain may be the
  // damage.
  if (const std::optional<StoryWatch::HeldSave> save = watch_.EndSession(end, IsPlayerOnStoryMap()))
    WriteSaveImage(kSavePath, save->image);
  if (scriptContext_ != kNoContext || runState_ == kRunning) EndScript();
  // No menu or dialog page of the old game answers a reply.
  if (ZA_MerchantMenus* menus = ZA_GetMerchantMenus()) menus->ClearCurrent();
  if (ZA_Pursuit* pursuit = ZA_Pursuit::GetInstance()) pursuit->SetCurrent(nullptr);
  // Frees the client packets still waiting and the pending script events.
  KillAllTimers();
  fadeState_ = kNoFade;
  movieShowing_ = 0;
  // The player leaves the map silently while still the player; the client
  // has been told to quit the game screen.
  if (currentMap_) currentMap_->Clear();
  AttachPlayer(nullptr);
  DeleteWorldObjects();
  if (hooks_.gameOverTearDown) hooks_.gameOverTearDown();
  // A new game inherits no flags of the old one.
  if (ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance()) manager->ClearGlobals();
  ReloadHumans();
  runState_ = kIdle;
}

// ---- the world model's services -----------------------------------------------

void LocalServer::SendMessage(uint8_t type, const char* text) {
  const std::string_view cut = plat::CutText(text ? text : "", kMaxMessageBytes);
  uint8_t packet[4 + kMaxMessageBytes];
  packet[0] = SMessage::kOpcode;
  packet[1] = type;
  packet[2] = static_cast<uint8_t>(cut.size() >> 8);
  packet[3] = static_cast<uint8_t>(cut.size());
  if (!cut.empty()) std::memcpy(packet + 4, cut.data(), cut.size());
  DeliverServerPacket(packet, static_cast<uint32_t>(4 + cut.size()));
}

void LocalServer::SendSay(uint8_t mode, uint32_t id, const char* text) {
  const std::string_view cut = plat::CutText(text ? text : "", kMaxSayBytes);
  uint8_t packet[7 + kMaxSayBytes];
  packet[0] = SSay::kOpcode;
  packet[1] = mode;
  packet[2] = static_cast<uint8_t>(id >> 24);
  packet[3] = static_cast<uint8_t>(id >> 16);
  packet[4] = static_cast<uint8_t>(id >> 8);
  packet[5] = static_cast<uint8_t>(id);
  packet[6] = static_cast<uint8_t>(cut.size());
  if (!cut.empty()) std::memcpy(packet + 7, cut.data(), cut.size());
  DeliverServerPacket(packet, static_cast<uint32_t>(7 + cut.size()));
}

void LocalServer::SendSound(uint8_t number) {
  const uint8_t packet[2] = {SSoundEffect::kOpcode, number};
  DeliverServerPacket(packet, sizeof packet);
}

ZA_Object* LocalServer::FindObject(uint32_t id) {
  if (id >= ZA_HumanObjectMan::kBaseId && id < 0x1FFFFFFF) {
    const ZA_HumanObjectMan* m = ZA_HumanObjectMan::GetInstance();
    return m ? m->FindById(id) : nullptr;
  }
  if (id >= ZA_MonsterObjectMan::kBaseId && id < 0x2FFFFFFF) {
    const ZA_MonsterObjectMan* m = ZA_MonsterObjectMan::GetInstance();
    return m ? m->FindById(id) : nullptr;
  }
  if (id >= ZA_ItemObjectMan::kBaseId && id < 0x3FFFFFFF) {
    const ZA_ItemObjectMan* m = ZA_ItemObjectMan::GetInstance();
    return m ? m->FindById(id) : nullptr;
  }
  return nullptr;
}

ZA_LivingObject* LocalServer::FindLivingObject(uint32_t id) { return dynamic_cast<ZA_LivingObject*>(FindObject(id)); }

ZA_HumanObject* LocalServer::GetUserHuman() { return user_ ? user_->GetHuman() : nullptr; }

const ZA_Object* LocalServer::GetPlayerObject() { return GetUserHuman(); }

void LocalServer::SendPlayerPosition(uint16_t, uint16_t) {
  if (user_) user_->SendUserPosition();
}

void LocalServer::SendPlayerDraw() {
  if (const ZA_HumanObject* human = GetUserHuman()) human->SendDrawHuman();
}

ZA_LivingObject* LocalServer::FindLivingOnMap(uint32_t id) const {
  if (!currentMap_ || !currentMap_->GetObjectList()) return nullptr;
  return dynamic_cast<ZA_LivingObject*>(currentMap_->GetObjectList()->FindById(id));
}

ZA_HumanObject* LocalServer::ActingHuman(bool checkFrozen) {
  ZA_HumanObject* human = GetUserHuman();
  if (!human) return nullptr;
  if (human->IsAsleep() || (checkFrozen && human->IsFrozen()) || human->IsInComa()) return nullptr;
  return human;
}

QV_SEAM("ClientHooks.fadeIn", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().fadeIn;
});
QV_SEAM("ClientHooks.fadeOut", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().fadeOut;
});
QV_SEAM("ClientHooks.gameOverTearDown", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().gameOverTearDown;
});
QV_SEAM("ClientHooks.showGameOver", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().showGameOver;
});
QV_SEAM("ClientHooks.playStory", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().playStory;
});
QV_SEAM("ClientHooks.openStoryPane", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().openStoryPane;
});
QV_SEAM("ClientHooks.showPanel", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().showPanel;
});
QV_SEAM("ClientHooks.isInventoryExpanded", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().isInventoryExpanded;
});
QV_SEAM("ClientHooks.flashPanelButton", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().flashPanelButton;
});
QV_SEAM("ClientHooks.flashBottomButton", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().flashBottomButton;
});
QV_SEAM("ClientHooks.isGroupHighlightShown", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().isGroupHighlightShown;
});
QV_SEAM("ClientHooks.isGroupHighlightRequested", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().isGroupHighlightRequested;
});
QV_SEAM("ClientHooks.requestGroupHighlight", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().requestGroupHighlight;
});
QV_SEAM("ClientHooks.requestSelfLook", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().requestSelfLook;
});
QV_SEAM("ClientHooks.endWithDamage", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().endWithDamage;
});
QV_SEAM("ClientHooks.tellFailure", [] {
  LocalServer* s = LocalServer::GetInstance();
  return s && s->GetClientHooks().tellFailure;
});
