#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Adventure/ZA_ServerServices.h"
#include "support/RecordingScriptInterface.h"

// A stand-in for the in-process server, published for its lifetime: it
// records the calls it gets as texts, finds objects the test hands it, and
// gives out a RecordingScriptInterface whose `posted` queue collects the
// script events.
class FakeServerServices : public ZA_ServerServices {
 public:
  FakeServerServices();
  ~FakeServerServices() override;
  FakeServerServices(const FakeServerServices&) = delete;
  FakeServerServices& operator=(const FakeServerServices&) = delete;

  void SendMessage(uint8_t type, const char* text) override;
  void SendSay(uint8_t mode, uint32_t id, const char* text) override;
  void LeaveGroup(uint32_t id) override;
  ZA_Object* FindObject(uint32_t id) override;
  ZA_LivingObject* FindLivingObject(uint32_t id) override;
  ZA_User* GetUser() override { return user; }
  ZA_HumanObject* GetUserHuman() override { return human; }
  const ZA_Object* GetPlayerObject() override { return player; }
  ZA_Script_Interface* GetScriptInterface() override { return &script; }
  bool IsMovieShowing() override { return movieShowing; }
  void SendPlayerPosition(uint16_t x, uint16_t y) override;
  void SendPlayerDraw() override;

  std::vector<std::string> calls;  // "SendMessage(3,text)", "SendSay(0,268435457,text)", "LeaveGroup(5)",
                                   // "SendPlayerPosition(11,10)", "SendPlayerDraw()"
  std::map<uint32_t, ZA_Object*> objects;
  std::map<uint32_t, ZA_LivingObject*> living;
  ZA_User* user = nullptr;
  ZA_HumanObject* human = nullptr;
  // Marks the player's character (any world object) until humans exist.
  const ZA_Object* player = nullptr;
  RecordingScriptInterface script;
  bool movieShowing = false;

 private:
  ZA_ServerServices* previous_;
};
