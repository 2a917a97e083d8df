#pragma once
// Starting the external patcher: the one routine both the start-up (a patch
// left pending by the last run) and the patch notice (the server reports an
// outdated client) use.
namespace patcher {

// Starts "Patcher.exe" from the program's folder with no arguments. The
// name is the program's own, never one read from data. False (logged) when
// it is missing or could not be started.
bool StartPatcher();

}  // namespace patcher
