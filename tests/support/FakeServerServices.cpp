/*
 * Publishes this fake through ZA_ServerServices::Set while it lives. It keeps whatever Set
 * returned and sets that back on destruction, so nested fakes must be destroyed in reverse order
 * of construction. Sends are recorded as texts in `calls`, and lookups are answered from the maps
 * the test fills.
 */
#include "support/FakeServerServices.h"

FakeServerServices::FakeServerServices() : previous_(ZA_ServerServices::Set(this)) {}

FakeServerServices::~FakeServerServices() { ZA_ServerServices::Set(previous_); }

void FakeServerServices::SendMessage(uint8_t type, const char* text) {
  // The type prints as a number and the text follows verbatim, e.g. "SendMessage(3,hello)".
  calls.push_back("SendMessage(" + std::to_string(type) + "," + text + ")");
}

void FakeServerServices::SendSay(uint8_t mode, uint32_t id, const char* text) {
  calls.push_back("SendSay(" + std::to_string(mode) + "," + std::to_string(id) + "," + text + ")");
}

void FakeServerServices::LeaveGroup(uint32_t id) { calls.push_back("LeaveGroup(" + std::to_string(id) + ")"); }

// An id the test never added answers nullptr, not a default object.
ZA_Object* FakeServerServices::FindObject(uint32_t id) {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : it->second;
}

// This lookup is separate from `objects`, so a living object must be added to `living` for this
// lookup to find it.
ZA_LivingObject* FakeServerServices::FindLivingObject(uint32_t id) {
  auto it = living.find(id);
  return it == living.end() ? nullptr : it->second;
}

void FakeServerServices::SendPlayerPosition(uint16_t x, uint16_t y) {
  calls.push_back("SendPlayerPosition(" + std::to_string(x) + "," + std::to_string(y) + ")");
}

void FakeServerServices::SendPlayerDraw() { calls.push_back("SendPlayerDraw()"); }
