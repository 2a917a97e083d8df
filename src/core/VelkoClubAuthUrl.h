#pragma once
// The portal account check's address template: one process-wide text that
// the server hands over (browser packet type 3) through the main menu or the
// bottom bar, and that the portal check reads. The server chooses it, so
// only an https address of at most kVelkoClubAuthUrlBytes bytes without a
// blank or control byte is kept (or a plain http address on this machine
// while the loopback hook allows one); anything else is refused and the
// stored template stays.
#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr size_t kVelkoClubAuthUrlBytes = 255;

// False when the text was refused.
bool SetVelkoClubAuthUrl(const uint8_t* text, size_t length);
// Empty until a template was accepted.
const std::string& VelkoClubAuthUrl();
void ResetVelkoClubAuthUrl();
// Whether a plain http address on this machine (127.0.0.1 or localhost)
// may be kept too, for the loopback test servers; the application answers
// from the edition settings. Unset (null): never.
void SetVelkoClubLoopbackHttpHook(bool (*allowed)());
