// The published in-process server and the calls that skip without one.
#include "Adventure/ZA_ServerServices.h"

#include "Adventure/script/ZA_Script_Def.h"

namespace {
// The one published server, null until Set is called and again after Set(nullptr). Every helper
// below reads it at call time, so a server must unpublish itself before it goes away or the
// helpers would call through a dangling pointer.
ZA_ServerServices* g_services = nullptr;
}

ZA_ServerServices* ZA_ServerServices::Get() { return g_services; }

// The replaced server is returned so the caller can publish it again later.
ZA_ServerServices* ZA_ServerServices::Set(ZA_ServerServices* services) {
  ZA_ServerServices* previous = g_services;
  g_services = services;
  return previous;
}

// A null text is passed on as an empty string, so the server never receives null here or in
// ZA_SendSay.
void ZA_SendMessage(uint8_t type, const char* text) {
  if (g_services) g_services->SendMessage(type, text ? text : "");
}

void ZA_SendSay(uint8_t mode, uint32_t id, const char* text) {
  if (g_services) g_services->SendSay(mode, id, text ? text : "");
}

void ZA_LeaveGroup(uint32_t id) {
  if (g_services) g_services->LeaveGroup(id);
}

void ZA_PostScriptEvent(const ZA_SCRIPT_EVENT& event) {
  if (!g_services) return;
  // The call is also skipped when the server offers no script interface.
  if (ZA_Script_Interface* script = g_services->GetScriptInterface()) script->PostScriptEvent(&event);
}

void ZA_SendPlayerPosition(uint16_t x, uint16_t y) {
  if (g_services) g_services->SendPlayerPosition(x, y);
}

void ZA_SendPlayerDraw() {
  if (g_services) g_services->SendPlayerDraw();
}

bool ZA_IsMovieShowing() { return g_services && g_services->IsMovieShowing(); }

// The null check on the object comes first; otherwise a null object would equal a null player
// object and count as the player.
bool ZA_IsPlayerObject(const ZA_Object* object) {
  return g_services && object && g_services->GetPlayerObject() == object;
}
