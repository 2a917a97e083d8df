#pragma once
// The registry of the game screen's panes, above the panes it records: the
// builder records each pane it creates, in creation order, with what
// clears the pane's instance pointers; its rollback, the server's quit and
// shutdown take the screen down through it, newest first.
#include <cstddef>
#include <functional>
#include <vector>

class Pane;

namespace game_screen {

// Records a pane; clear (optional) empties the pointers that name it and
// runs after it is destroyed. The first pane recorded is the screen's root
// (the bottom bar).
void Record(Pane* pane, std::function<void()> clear = {});
// The recorded panes that are still alive, in creation order.
std::vector<Pane*> Recorded();
// How many records there are: a mark for RollBack.
size_t Mark();
// Destroys the panes recorded after the mark, newest first, clears their
// pointers and drops their records; what was recorded before stays. A
// builder that fails part way takes back what it made with this.
void RollBack(size_t mark);
bool IsRecorded(const Pane* pane);

// Takes the game screen down now: the description box is hidden, every
// recorded pane is destroyed newest first (before the root, every pane
// still below it: open alerts, dialogs, input lines), their pointers are
// cleared, the registry is emptied, and the main menu opens when something
// can open it (openMainMenu; shutdown opens none). Never call it from a
// handler of a recorded pane.
void TearDown(bool openMainMenu = true);
// The same from a zero-delay timer of the registry's own, at the next
// dispatcher pass; a second request before then changes nothing.
void ScheduleTearDown();
// Whether a teardown is armed.
bool IsTearDownScheduled();
// Forgets every record without destroying anything (shutdown after the
// panes went another way, and tests).
void Forget();

}  // namespace game_screen
