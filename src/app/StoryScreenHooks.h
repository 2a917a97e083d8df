#pragma once

class LocalServer;

// Hands the in-process server the creators of the story screens (the story
// movies, the game-over, continue and title screens) and their tear-down at
// a restart, adding them to the hooks it already holds; and tells the
// background story and the credits how to note input for the main menu.
void InstallStoryScreenHooks(LocalServer& server);
