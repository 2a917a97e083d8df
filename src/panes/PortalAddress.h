#pragma once
// The portal account-check address the server hands over (the browser
// packet's type 3, from the bar in the game or from the main menu before
// it). One store both screens fill and the portal check reads; it sits this
// low so that the start screens, the panels and the dialogs all reach it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace portal_address {

// Keeps the address when it is an https address with no blank or control
// byte, of at most kCap bytes (or an http address on this machine while
// the loopback hook allows one); anything else leaves the stored one.
void SetVelkoClubAuthUrl(const uint8_t* text, size_t length);
// The stored address; empty until one is accepted.
const std::string& VelkoClubAuthUrl();
// Forgets the stored address (tests, and a new session).
void Clear();
// Whether a plain http address on this machine (127.0.0.1 or localhost)
// may be kept too, for the loopback test servers; the application answers
// from the edition settings. Unset (null): never.
void SetLoopbackHttpHook(bool (*allowed)());

inline constexpr size_t kCap = 1024;

}  // namespace portal_address
