// The developer console's dispatcher and key, wired by the application.
#include "app/DeveloperConsole.h"

#include <memory>

#include "panels/BackPane.h"
#include "panels/Command.h"
#include "panels/CommandLineInputPane.h"

namespace {
std::unique_ptr<CommandDispatcher>& DeveloperDispatcher() {
  static std::unique_ptr<CommandDispatcher> dispatcher;
  return dispatcher;
}
}  // namespace

void InstallDeveloperConsole() {
  // A live dispatcher marks the console as installed, so a second call changes nothing.
  if (DeveloperDispatcher()) return;
  DeveloperDispatcher() = std::make_unique<CommandDispatcher>();
  BackPane::SetKeyHook(&command_console::HandleDeveloperKey);
}

void RemoveDeveloperConsole() {
  if (!DeveloperDispatcher()) return;
  // The key hook goes before the dispatcher, so no key reaches the console while it has no
  // dispatcher.
  BackPane::SetKeyHook(nullptr);
  DeveloperDispatcher().reset();
}
