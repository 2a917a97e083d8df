#pragma once
// The character dialogs of the adventure: the one text page and the one menu
// page that every script call refills and resends, and which of them awaits
// the player's answer (client packet 0x3A). One lives in each rules context.
#include <cstddef>
#include <cstdint>
#include <memory>

class ZA_BasicPursuitMessage;
class ZA_MenuPursuitMessage;
class ZA_Object;
class ZA_PursuitMessage;

class ZA_Pursuit {
 public:
  ZA_Pursuit();
  virtual ~ZA_Pursuit();
  ZA_Pursuit(const ZA_Pursuit&) = delete;
  ZA_Pursuit& operator=(const ZA_Pursuit&) = delete;

  // The current rules context's, or null.
  static ZA_Pursuit* GetInstance();

  // Fill the page, make it current and send it; the dialog id the answer's
  // script event carries.
  int16_t ShowBasicMessage(const ZA_Object* speaker, uint8_t optionA, uint8_t optionB, const char* text);
  int16_t ShowMenuMessage(const ZA_Object* speaker, const char* message, int32_t count, const char* const* entries);

  // A whole client packet 0x3A, opcode first: 0 when no page was ever shown
  // or the packet is shorter than a plain answer, else 1.
  uint32_t HandleReply(const uint8_t* packet, size_t length);

  // The caller keeps a page it sets alive while it is current.
  ZA_PursuitMessage* SetCurrent(ZA_PursuitMessage* page);
  void ResendCurrent();
  ZA_PursuitMessage* GetCurrent() const { return current_; }

 private:
  void Present(ZA_PursuitMessage& page);

  ZA_PursuitMessage* current_ = nullptr;
  std::unique_ptr<ZA_BasicPursuitMessage> textPage_;
  std::unique_ptr<ZA_MenuPursuitMessage> menuPage_;
};
