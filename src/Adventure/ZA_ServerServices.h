#pragma once
#include <cstdint>

class ZA_Object;
class ZA_LivingObject;
class ZA_HumanObject;
class ZA_User;
class ZA_Script_Interface;
struct ZA_SCRIPT_EVENT;

// What the world model asks of the in-process server that owns it. The
// server publishes itself with Set while it exists; while it does not, every
// call into it is skipped (the helpers below do that).
class ZA_ServerServices {
 public:
  virtual ~ZA_ServerServices() = default;

  // Server packet 0x0A; texts are valid during the call only.
  virtual void SendMessage(uint8_t type, const char* text) = 0;
  // Server packet 0x0D.
  virtual void SendSay(uint8_t mode, uint32_t id, const char* text) = 0;
  // Takes the object out of its group and tells the player when it was in
  // the player's group.
  virtual void LeaveGroup(uint32_t id) = 0;
  // Any registered human, monster or item, wherever it is.
  virtual ZA_Object* FindObject(uint32_t id) = 0;
  virtual ZA_LivingObject* FindLivingObject(uint32_t id) = 0;
  virtual ZA_User* GetUser() = 0;
  virtual ZA_HumanObject* GetUserHuman() = 0;
  // The player's own character (the user's human) as a world object, or null.
  virtual const ZA_Object* GetPlayerObject() = 0;
  // The player's position (server packet 0x04) and picture (0x33), told
  // when the player is warped.
  virtual void SendPlayerPosition(uint16_t x, uint16_t y) = 0;
  virtual void SendPlayerDraw() = 0;
  // The script engine's road into the game; PostScriptEvent queues an event
  // for a later pass.
  virtual ZA_Script_Interface* GetScriptInterface() = 0;
  // True while a story movie is shown: monsters hold their turns.
  virtual bool IsMovieShowing() = 0;

  // The published server, or null.
  static ZA_ServerServices* Get();
  // Publishes a server (null: none) and returns the one it replaces.
  static ZA_ServerServices* Set(ZA_ServerServices* services);
};

// The calls of the world model, each skipped while no server exists.
void ZA_SendMessage(uint8_t type, const char* text);
void ZA_SendSay(uint8_t mode, uint32_t id, const char* text);
void ZA_LeaveGroup(uint32_t id);
void ZA_PostScriptEvent(const ZA_SCRIPT_EVENT& event);
void ZA_SendPlayerPosition(uint16_t x, uint16_t y);
void ZA_SendPlayerDraw();
// Whether a story movie is shown; false without a server.
bool ZA_IsMovieShowing();
// Whether the object is the player's own character; false without a server.
bool ZA_IsPlayerObject(const ZA_Object* object);
