#pragma once

class LocalServer;

// Hands the in-process server the screens' ways of telling the player of a
// failure in words: damage that ends the adventure returns to the main menu
// with its text; a failure the play goes on after opens an alert over the
// game screen.
void InstallFailureNoticeHooks(LocalServer& server);
