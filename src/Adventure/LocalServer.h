#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/ClientHooks.h"
#include "Adventure/StoryWatch.h"
#include "Adventure/ZA_ServerServices.h"
#include "Adventure/script/ZA_Script_Def.h"
#include "core/LObject.h"
#include "core/TimerHandler.h"

class PacketBufferPool;
class pck_reader;
class ZA_AdventureRules;
class ZA_HumanObject;
class ZA_HumanObjectMan;
class ZA_ItemDataTable;
class ZA_ItemObjectMan;
class ZA_Map;
class ZA_MapList;
class ZA_MonsterDataTable;
class ZA_NoActionArg;
class ZA_MonsterObjectMan;
class ZA_ObjectGroup;
class ZA_Script_Context;
class ZA_Script_Manager;
class ZA_SkillDataTable;
class ZA_SpellDataTable;
class ZA_StartingCharacters;
class ZA_User;

// The in-process game server of the single-player adventure. It owns the
// adventure world (definition tables, object managers, maps, groups, the
// player's observer) and the story-script run; client packets reach it as
// zero-delay timers through the local link and its answers go back at once
// through DeliverServerPacket. It drives the world with a 125 ms tick and
// the scripts with a 500 ms tick, turns client reports into script events
// and is the script engine's road into the game.
class LocalServer : public TimerHandler,
                    public Singleton<LocalServer>,
                    public ZA_ServerServices,
                    public ZA_Script_Interface {
  DECLARE_CLASSINFO()

 public:
  // Timer ids.
  static constexpr uint32_t kWorldTickTimer = 0;
  static constexpr uint32_t kStoryClosedTimer = 1;
  static constexpr uint32_t kClientPacketTimer = 2;
  static constexpr uint32_t kFadeOutDoneTimer = 4;
  static constexpr uint32_t kFadeInDoneTimer = 5;
  static constexpr uint32_t kScriptGroup = 0x1000000;
  static constexpr uint32_t kScriptTickTimer = 0x1000001;
  static constexpr uint32_t kScriptEventTimer = 0x1000002;
  static constexpr uint32_t kWorldTickMs = 125;
  static constexpr uint32_t kScriptTickMs = 500;

  static constexpr uint16_t kIdle = 0;
  static constexpr uint16_t kRunning = 3;
  static constexpr uint8_t kNoFade = 5;
  static constexpr uint8_t kFadingOut = 6;
  static constexpr uint8_t kFadingIn = 7;
  static constexpr int32_t kNoContext = -1;
  // Script names and the start label.
  static constexpr size_t kMaxNameBytes = 255;
  // Text bytes of a message (0x0A) and of speech (0x0D).
  static constexpr size_t kMaxMessageBytes = 252;
  static constexpr size_t kMaxSayBytes = 255;

  explicit LocalServer(ClientHooks hooks = {});
  ~LocalServer() override;
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  void SetClientHooks(ClientHooks hooks) { hooks_ = std::move(hooks); }
  const ClientHooks& GetClientHooks() const { return hooks_; }

  // ---- called by the start screens ----
  // 0 when a registered human or a reserved name has exactly this name.
  uint32_t IsNameAllowed(const char* name) const;
  void SetPlayer(const char* name, uint8_t gender, uint16_t hair, uint8_t color);
  // Null empties the label.
  void SetStartLabel(const char* name);
  const std::string& GetStartLabel() const { return startLabel_; }
  // The story pane closed.
  void PostStoryEvent();
  // Opens a story dialog through the client hooks (null picture: none; null
  // frame: the whole screen); false when there is none to open it.
  bool OpenStoryPane(const char* text, bool background, const char* picture, const Rect* frame);

  // ---- the local link ----
  // Takes over a buffer of the pool holding length bytes (and a zero behind
  // them) and handles it at the next dispatcher pass.
  void PostClientPacket(uint8_t* buffer, int16_t length, PacketBufferPool* pool);
  uint32_t HandleClientPacket(const uint8_t* bytes, int16_t length);

  // ---- the save file (LocalServerSave.cpp) ----
  static constexpr const char* kSavePath = "adventure\\save.dat";
  static constexpr char kSaveMagic[] = "ZYMADV SAVEDATA";
  static constexpr size_t kSaveMagicBytes = 15;
  static constexpr int32_t kSaveVersion = 570;
  static constexpr size_t kSaveNameField = 256;
  static constexpr size_t kSaveRecordBytes = 4096;
  // Writes the whole file at once through an atomic replace; when it cannot
  // be built or written the old file stays, the failure is logged and the
  // player is told (ClientHooks::tellFailure).
  void Save(std::string_view path);
  // Loaded when the file was a save of this version and its state was
  // taken over; otherwise nothing changed, and the answer tells a missing
  // or unreadable file from a damaged one.
  enum class LoadOutcome { kLoaded, kNoSave, kDamaged };
  LoadOutcome LoadSave(std::string_view path);
  // 1 when LoadSave loaded, 0 otherwise.
  uint32_t Load(std::string_view path) { return LoadSave(path) == LoadOutcome::kLoaded ? 1 : 0; }
  // The file's bytes for the present state; nothing when a human's record
  // does not fit its field.
  std::optional<std::vector<uint8_t>> BuildSaveImage() const;

  // ---- the server's own senders ----
  void SendSound(uint8_t number);

  // ---- groups (LocalServerGroups.cpp) ----
  // x joins y's group.
  void JoinGroup(uint32_t x, uint32_t y);
  void HandleGroupInvite(pck_reader& in);
  void HandleGroupRequest(ZA_LivingObject* a, ZA_LivingObject* b, int32_t flag);

  // ---- the run ----
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void OnTimersKilled(uint32_t id) override;
  void Start();
  uint32_t StartScript(std::string_view name);
  void EndScript();
  // Tells the client to leave the game screen, then ends the adventure: a
  // fresh world waits for the next start. A clean end: a save the story
  // still holds is written when the player is on the story's map.
  void Restart();
  // The client's link was lost: the adventure ends the same way, as a
  // server drops the session of a client that went, without the leave
  // order; a new game after the player connects again starts afresh.
  void DropSession();
  int32_t ReloadHumans();
  // Reads "adventure\script\<name>.txt" and compiles it; 0 when it cannot.
  uint32_t LoadScript(std::string_view name);
  uint8_t SetUserInputBlocked(uint8_t flag);
  void BeginFadeOut();
  void BeginFadeIn();
  void SetCurrentMap(ZA_Map* map);
  void AttachPlayer(ZA_HumanObject* human);
  ZA_SCRIPT_EVENT* QueueScriptEvent(const ZA_SCRIPT_EVENT* event);
  void DropScriptEvent(ZA_SCRIPT_EVENT* copy);
  void ClearPendingEvents();

  // ---- inspection ----
  uint16_t GetRunState() const { return runState_; }
  ZA_Map* GetCurrentMap() const { return currentMap_; }
  uint32_t GetScriptTick() const { return scriptTick_; }
  int32_t GetScriptContext() const { return scriptContext_; }
  const std::string& GetCurrentScript() const { return currentScript_; }
  uint8_t GetFadeState() const { return fadeState_; }
  // A save the story asked for that waits for its chain of hand-overs to
  // settle, or for the player to be on the story's map.
  bool IsSavePending() const { return watch_.HoldsSave(); }
  uint8_t IsInputBlocked() const { return inputBlocked_; }
  bool IsMovieShowing() override { return movieShowing_ != 0; }
  void SetMovieShowing(uint8_t on) { movieShowing_ = on; }
  size_t PendingEventCount() const { return pending_.size(); }
  const ZA_SCRIPT_EVENT* PendingEvent(size_t i) const { return i < pending_.size() ? pending_[i] : nullptr; }
  size_t HeldEventCount() const { return held_.size(); }
  size_t PendingPacketCount() const { return packets_.size(); }

  // ---- ZA_ServerServices ----
  void SendMessage(uint8_t type, const char* text) override;
  void SendSay(uint8_t mode, uint32_t id, const char* text) override;
  void LeaveGroup(uint32_t id) override;
  ZA_Object* FindObject(uint32_t id) override;
  ZA_LivingObject* FindLivingObject(uint32_t id) override;
  ZA_User* GetUser() override { return user_.get(); }
  ZA_HumanObject* GetUserHuman() override;
  const ZA_Object* GetPlayerObject() override;
  void SendPlayerPosition(uint16_t x, uint16_t y) override;
  void SendPlayerDraw() override;
  ZA_Script_Interface* GetScriptInterface() override { return this; }

  // ---- ZA_Script_Interface (LocalServerScript.cpp; music, the field map,
  // movies, panels and the group highlight in LocalServerPresentation.cpp) ----
  int32_t RunScript(const char* name) override;
  void TileMovieStart(int32_t map) override;
  void TileMovieEnd() override;
  uint32_t CreateCreature(int32_t x, int32_t y, int32_t dir, const char* name) override;
  uint32_t ImportUser(int32_t x, int32_t y, int32_t dir, const char* name) override;
  void RemoveObj(uint32_t id) override;
  void Chat(uint32_t speaker, int32_t type, const char* message, uint32_t target) override;
  int32_t ZidedWindow(uint32_t id, int32_t type, int32_t tile, const char* message) override;
  int32_t AskMenu(uint32_t id, const char* question, int32_t count, const char* const* options) override;
  void Merchant(uint32_t id, int32_t count, const char* const* items) override;
  void ChangeDir(uint32_t id, int32_t dir) override;
  void MoveForward(uint32_t id) override;
  int32_t Attack(uint32_t id) override;
  void Cast(uint32_t id, const char* spell) override;
  void CastOther(uint32_t id, uint32_t target, const char* spell) override;
  void UseSkill(uint32_t id, const char* skill) override;
  void ActionEffectSelf(uint32_t id, const char* name) override;
  void ActionEffectOther(uint32_t id, uint32_t target, const char* name) override;
  void ActionEffectWorld(uint32_t id, const char* name) override;
  void ActionEffectPos(uint32_t id, int32_t x, int32_t y, const char* name) override;
  void EffectSelf(uint32_t id, int32_t effect) override;
  void EffectOther(uint32_t id, uint32_t target, int32_t effect) override;
  void EffectWorld(uint32_t id, int32_t effect) override;
  void EffectPos(uint32_t id, int32_t x, int32_t y, int32_t effect) override;
  void SetAttribute(uint32_t id, int32_t code, const ZA_SCRIPT_VALUE* value) override;
  int32_t ProcessMovePosition(uint32_t id, int32_t x, int32_t y) override;
  int32_t SetLocation(uint32_t id, int32_t x, int32_t y) override;
  void ProcessUserInput(uint32_t id, int32_t allow) override;
  uint32_t Movie(const char* name) override;
  void SetBasicAttack(uint32_t id, int32_t enable) override;
  int32_t GetObjSpelledState(uint32_t id) override;
  void ReleaseSpell(uint32_t id, int32_t type) override;
  void DoAI(uint32_t id, const char* pattern) override;
  void GameOver() override;
  void PlayMusic(int32_t index) override;
  void PlaySoundEffect(int32_t index) override;
  void ShowWorldMap(const char* const* points, int32_t count, int32_t first, int32_t second) override;
  void ChangeUIState(int32_t code, const ZA_SCRIPT_VALUE* args, int32_t count) override;
  void BlinkButton(int32_t button) override;
  void HighlightGroup() override;
  void ScreenFadeOut() override;
  void ScreenFadeIn() override;
  void AddItem(uint32_t id, const char* item, int32_t count) override;
  void AddSkill(uint32_t id, const char* skill) override;
  void AddSpell(uint32_t id, const char* spell) override;
  void AddEquip(uint32_t id, const char* item) override;
  void RemoveEquip(uint32_t id, int32_t part) override;
  void ShowEmoticon(uint32_t id, int32_t emoticon) override;
  void SetGroup(uint32_t id, uint32_t leader) override;
  const char* GetName(uint32_t id) override;
  int32_t GetLocX(uint32_t id) override;
  int32_t GetLocY(uint32_t id) override;
  uint32_t GetUserObjectId() override;
  int32_t GetMonsterCount() override;
  int32_t CheckItemExist(uint32_t id, int32_t part) override;
  int32_t CheckObjExist(uint32_t id) override;
  int32_t GetHumanGender(uint32_t id) override;
  const char* GetItemName(uint32_t id, int32_t part) override;
  int32_t GetJob(uint32_t id) override;
  void PostScriptEvent(const ZA_SCRIPT_EVENT* event) override;
  int32_t Save() override;

  // ---- client packet handlers (LocalServerClientPackets.cpp), each with the
  // whole packet and a reader past its opcode; the table guarantees the
  // minimum length ----
  uint32_t OnStartRequest(pck_reader& in, const uint8_t* bytes, uint32_t length);      // 0x05
  uint32_t OnWalk(pck_reader& in, const uint8_t* bytes, uint32_t length);              // 0x06
  uint32_t OnPickUp(pck_reader& in, const uint8_t* bytes, uint32_t length);            // 0x07
  uint32_t OnDropItem(pck_reader& in, const uint8_t* bytes, uint32_t length);          // 0x08
  uint32_t OnRestartRequest(pck_reader& in, const uint8_t* bytes, uint32_t length);    // 0x0B
  uint32_t OnRequestDraw(pck_reader& in, const uint8_t* bytes, uint32_t length);       // 0x0C
  uint32_t OnSay(pck_reader& in, const uint8_t* bytes, uint32_t length);               // 0x0E
  uint32_t OnCastSpell(pck_reader& in, const uint8_t* bytes, uint32_t length);         // 0x0F
  uint32_t OnTurn(pck_reader& in, const uint8_t* bytes, uint32_t length);              // 0x11
  uint32_t OnBasicAttack(pck_reader& in, const uint8_t* bytes, uint32_t length);       // 0x13
  uint32_t OnWhisper(pck_reader& in, const uint8_t* bytes, uint32_t length);           // 0x19
  uint32_t OnUseItem(pck_reader& in, const uint8_t* bytes, uint32_t length);           // 0x1C
  uint32_t OnMotion(pck_reader& in, const uint8_t* bytes, uint32_t length);            // 0x1D
  uint32_t OnDropMoney(pck_reader& in, const uint8_t* bytes, uint32_t length);         // 0x24
  uint32_t OnProfileRequest(pck_reader& in, const uint8_t* bytes, uint32_t length);    // 0x2D
  uint32_t OnGroupInvite(pck_reader& in, const uint8_t* bytes, uint32_t length);       // 0x2E
  uint32_t OnMerchantReply(pck_reader& in, const uint8_t* bytes, uint32_t length);     // 0x39
  uint32_t OnDialogReply(pck_reader& in, const uint8_t* bytes, uint32_t length);       // 0x3A
  uint32_t OnSwapSlots(pck_reader& in, const uint8_t* bytes, uint32_t length);         // 0x30
  uint32_t OnRefresh(pck_reader& in, const uint8_t* bytes, uint32_t length);           // 0x38
  uint32_t OnUseSkill(pck_reader& in, const uint8_t* bytes, uint32_t length);          // 0x3E
  uint32_t OnWorldMapChoice(pck_reader& in, const uint8_t* bytes, uint32_t length);    // 0x3F
  uint32_t OnObjectClick(pck_reader& in, const uint8_t* bytes, uint32_t length);       // 0x43
  uint32_t OnTakeOff(pck_reader& in, const uint8_t* bytes, uint32_t length);           // 0x44
  uint32_t OnSpendLevelPoint(pck_reader& in, const uint8_t* bytes, uint32_t length);   // 0x47
  uint32_t OnCastLines(pck_reader& in, const uint8_t* bytes, uint32_t length);         // 0x4D
  uint32_t OnCastLine(pck_reader& in, const uint8_t* bytes, uint32_t length);          // 0x4E
  uint32_t OnTableRequest(pck_reader& in, const uint8_t* bytes, uint32_t length);      // 0x7B
  uint32_t OnMovieEnded(pck_reader& in, const uint8_t* bytes, uint32_t length);        // 0x96

 private:
  struct PendingPacket {
    uint8_t* buffer;
    PacketBufferPool* pool;
  };

  void Init();
  // What Restart, DropSession and EndWithDamage share: the script, the
  // timers, the world objects and the globals go; the humans are read
  // again. The save the story still holds is written at a clean end when
  // the player is on the story's map, and dropped at a damage end.
  void EndSession(StoryWatch::SessionEnd end);
  void WorldTick();
  void ScriptTick();
  void DeliverScriptEvent(ZA_SCRIPT_EVENT* copy);
  void EndFade(int32_t code);
  uint32_t HandleClientPacketTimer(uint8_t* buffer, int16_t length);
  void FreePendingPackets();
  bool LoadScriptFromArchive(const std::string& name);
  bool CompileScript(const std::string& name, const char* text, int32_t length);
  // After damage the adventure cannot play past (a script that cannot
  // start, a map that cannot be read, a story that hands over without
  // end): ends the session and tells the client why (false, and nothing
  // done, without the client's hook).
  bool EndWithDamage(std::string text);
  // The words for a script that is not there, or cannot start for a reason
  // the compiler does not give.
  static std::string CannotStart(std::string_view name) { return "script " + std::string(name) + " cannot be started"; }
  // Tells the watch of a hand-over of the running script to target and
  // ends the session for damage when the story hands over without end
  // (true then).
  bool EndIfHandsOverWithoutEnd(const char* target);
  // The running script's context, or null.
  const ZA_Script_Context* RunningContext() const;
  // An event given to the scripts now, then what waits for the hand-out's
  // end (SettleHandOvers).
  void DispatchToScripts(const ZA_SCRIPT_EVENT* event);
  // After a hand-out: when the running script waits (or none runs), the
  // chain of hand-overs has ended without damage, and the save it held
  // back is written.
  void SettleHandOvers();
  // Writes the save held back once its chain has settled and the player
  // is on the story's map.
  void WriteSettledSave();
  // The player's human stands on the story's current map.
  bool IsPlayerOnStoryMap() const;
  // Writes a built save image (nothing: it could not be built) to path;
  // a failure is logged and told, and the old file stays.
  void WriteSaveImage(std::string_view path, const std::optional<std::vector<uint8_t>>& image);
  // The file alone, a failure logged: true when it was written.
  bool WriteSaveFile(std::string_view path, const std::optional<std::vector<uint8_t>>& image);
  // On the world tick: tells the watch the time the story keeps the player
  // out of the world and ends the session for damage when it was too long
  // (true then).
  bool EndIfKeptOutOfWorld();
  ZA_LivingObject* FindLivingOnMap(uint32_t id) const;
  // The object of that id in the current map's index, or null.
  ZA_Object* FindOnMap(uint32_t id) const;
  ZA_HumanObject* FindHumanOnMap(uint32_t id) const;
  ZA_HumanObject* FindHuman(uint32_t id);
  // The shared argument of the script's uses that aim at nothing.
  static ZA_NoActionArg& NoTargetArg();
  // A system message (type 3) and the profile again, when the player is
  // one of the members.
  void TellGroup(const std::vector<uint32_t>& members, const std::string& text);
  // The player's human when it may act: not asleep, not in coma and, when
  // asked, not frozen (each test tells the player its message).
  ZA_HumanObject* ActingHuman(bool checkFrozen);
  void DeleteWorldObjects();

  ClientHooks hooks_;
  ZA_ServerServices* previousServices_ = nullptr;

  uint16_t runState_ = kIdle;
  std::unique_ptr<ZA_User> user_;
  ZA_Map* currentMap_ = nullptr;
  uint32_t scriptTick_ = 0;
  int32_t scriptContext_ = kNoContext;
  std::string currentScript_;
  // Why the last StartScript failed, in words for the player: the
  // compiler's message with the script's name and line, or the name alone.
  std::string scriptFault_;
  // The chain of hand-overs, the held save and the time out of the world
  // of the session's story.
  StoryWatch watch_;
  std::string startLabel_;
  std::vector<ZA_SCRIPT_EVENT*> pending_;
  // Posted events whose timer fell during a fade, in order.
  std::vector<ZA_SCRIPT_EVENT*> held_;
  uint8_t inputBlocked_ = 0;
  uint8_t movieShowing_ = 0;
  uint8_t fadeState_ = kNoFade;
  bool worldTickArmed_ = false;
  // Client packets whose timers have not fired yet.
  std::vector<PendingPacket> packets_;

  // What this server made, and so deletes; what existed before it stays.
  std::unique_ptr<ZA_AdventureRules> rules_;
  std::unique_ptr<ZA_ItemDataTable> items_;
  std::unique_ptr<ZA_SkillDataTable> skills_;
  std::unique_ptr<ZA_SpellDataTable> spells_;
  std::unique_ptr<ZA_MonsterDataTable> monsterTable_;
  std::unique_ptr<ZA_StartingCharacters> startingCharacters_;
  std::unique_ptr<ZA_ObjectGroup> groups_;
  std::unique_ptr<ZA_ItemObjectMan> itemMan_;
  std::unique_ptr<ZA_MonsterObjectMan> monsterMan_;
  std::unique_ptr<ZA_HumanObjectMan> humanMan_;
  std::unique_ptr<ZA_MapList> maps_;
  std::unique_ptr<ZA_Script_Manager> scripts_;
};
