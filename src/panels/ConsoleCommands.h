#pragma once
// The console's eight commands by name, above the dispatcher that runs them.
// Each takes its arguments off the dispatcher's stack, the first one on
// top; an argument the line leaves out keeps the value it had last time
// (integers 0 and texts empty at first), and one of the wrong type makes
// the command fail without doing anything or remembering anything.
class CommandDispatcher;

namespace command_console {

using CommandProc = bool (*)(CommandDispatcher& dispatcher);

// Null for a word that names no command.
CommandProc FindCommand(const char* word);
// Every command's last arguments back to 0 and empty.
void ForgetLastArguments();

}  // namespace command_console
