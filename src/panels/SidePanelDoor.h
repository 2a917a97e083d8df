#pragma once
// What the chat lines and the status pages ask of the side panel, which owns
// the description box: close it at the next pass, or show a text in it.
// Filled when the side panel exists and emptied when it goes; while empty,
// both calls do nothing.
#include <functional>
#include <string>

namespace side_panel_door {

struct Hooks {
  std::function<void()> hideDescriptionSoon;
  std::function<void(const std::string& text)> showDescription;
};
void Set(Hooks hooks);
void Reset();

void HideDescriptionSoon();
void ShowDescription(const std::string& text);

}  // namespace side_panel_door
