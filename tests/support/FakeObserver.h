/*
 * Test observers that turn each report into one text in `calls`, in the order the reports arrive,
 * so a test can compare the whole list at once. The template body is shared by two aliases, one
 * over ZA_ObjectObserver and one over ZA_User, so both record in the same format.
 */
#pragma once
#include <string>
#include <vector>

#include "Adventure/ZA_ObjectObserver.h"
#include "Adventure/ZA_User.h"

// An observer that records every report as a text, "OnStatus(2)";
// FakeUser is the same as the user of a human.
template <class Base>
class BasicFakeObserver : public Base {
 public:
  // Log takes an int, so int8_t and uint8_t values print as numbers rather than characters: a kind
  // of -1 records "OnStatus(-1)".
  void OnStatus(int8_t kind) override { Log("OnStatus", kind); }
  void OnInventorySlot(uint8_t slot) override { Log("OnInventorySlot", slot); }
  void OnSkillSlot(uint8_t slot) override { Log("OnSkillSlot", slot); }
  void OnSpellSlot(uint8_t slot) override { Log("OnSpellSlot", slot); }
  void OnSpelled(uint16_t icon, uint8_t level) override {
    calls.push_back("OnSpelled(" + std::to_string(icon) + "," + std::to_string(level) + ")");
  }
  void OnMessage(uint8_t type, const char* text) override {
    // A null text records as empty, so OnMessage(3, nullptr) gives "OnMessage(3,)".
    calls.push_back("OnMessage(" + std::to_string(type) + "," + (text ? text : "") + ")");
  }
  void OnDeath() override { calls.push_back("OnDeath()"); }
  // Records all three values in call order; for example, kind 1, slot 2 and time 500 give
  // "OnActionDelay(1,2,500)".
  void OnActionDelay(uint8_t kind, uint8_t slot, uint32_t time) override {
    calls.push_back("OnActionDelay(" + std::to_string(kind) + "," + std::to_string(slot) + "," +
                    std::to_string(time) + ")");
  }
  void OnValueChanged(uint8_t kind) override { Log("OnValueChanged", kind); }
  void OnProfile(uint8_t kind) override { Log("OnProfile", kind); }
  void OnEquipSlot(int8_t slot) override { Log("OnEquipSlot", slot); }

  std::vector<std::string> calls;

 private:
  // Shared formatter for the one-value reports: the name, then the value in parentheses.
  void Log(const char* name, int value) { calls.push_back(std::string(name) + "(" + std::to_string(value) + ")"); }
};

using FakeObserver = BasicFakeObserver<ZA_ObjectObserver>;
using FakeUser = BasicFakeObserver<ZA_User>;
