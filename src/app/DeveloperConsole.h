#pragma once
// The developer console's wiring: in builds configured with
// QV_DEVELOPER_CONSOLE the application makes the command dispatcher and
// lets F11 on the game screen open the console line. Player builds (the
// default, and `make run`) leave both out.

#if defined(QV_DEVELOPER_CONSOLE) && QV_DEVELOPER_CONSOLE
inline constexpr bool kDeveloperConsole = true;
#else
inline constexpr bool kDeveloperConsole = false;
#endif

// Makes the dispatcher and sets the game screen's key hook; a second call
// changes nothing.
void InstallDeveloperConsole();
// Takes the key hook away and deletes the dispatcher; nothing when not
// installed.
void RemoveDeveloperConsole();
