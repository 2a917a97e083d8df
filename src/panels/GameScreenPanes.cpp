// The game screen's registry and its one teardown.
#include "panels/GameScreenPanes.h"

#include <algorithm>
#include <iterator>

#include "core/TimerHandler.h"
#include "panels/ItemPane.h"
#include "panes/BlackHole.h"
#include "panes/Pane.h"
#include "panes/PaneRoles.h"
#include "panes/Screen.h"
#include "panes/ToolTipPane.h"
#include "world/BlindPane.h"

namespace game_screen {
namespace {

struct GameScreenRecord {
  LiveRef<InputHandler> live;
  Pane* pane = nullptr;
  std::function<void()> clear;
};

std::vector<GameScreenRecord>& GameScreenRecords() {
  static std::vector<GameScreenRecord> records;
  return records;
}

bool GameScreenRecordAlive(const GameScreenRecord& r) { return r.live.Get() != nullptr; }

// Callers pass a pane checked by serial just before; the check refuses one
// already thrown away.
void GameScreenDestroy(Pane* pane) {
  if (!pane || !LObject::IsAlive(static_cast<InputHandler*>(pane))) return;
  pane->UnregisterInput();
  pane->Detach();
  BlackHole::DestroyPaneNow(pane);
}

// The teardown runs from a timer of an object no teardown destroys.
class GameScreenTearDownTimer : public TimerHandler {
 public:
  bool OnTimer(uint32_t, uintptr_t, uintptr_t) override {
    armed = false;
    TearDown();
    return true;
  }
  bool armed = false;
};

GameScreenTearDownTimer& GameScreenTimer() {
  static GameScreenTearDownTimer timer;
  return timer;
}

}  // namespace

void Record(Pane* pane, std::function<void()> clear) {
  if (!pane || IsRecorded(pane)) return;
  // Short-lived panes (input lines) come and go during a game: their spent
  // records go, the root's first place stays.
  auto& records = GameScreenRecords();
  for (size_t i = records.size(); i-- > 1;)
    if (!GameScreenRecordAlive(records[i]) && !records[i].clear)
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
  GameScreenRecord r;
  r.live = LiveRef<InputHandler>(pane);
  r.pane = pane;
  r.clear = std::move(clear);
  GameScreenRecords().push_back(std::move(r));
}

std::vector<Pane*> Recorded() {
  std::vector<Pane*> out;
  for (const GameScreenRecord& r : GameScreenRecords())
    if (GameScreenRecordAlive(r)) out.push_back(r.pane);
  return out;
}

bool IsRecorded(const Pane* pane) {
  const auto& records = GameScreenRecords();
  return std::any_of(records.begin(), records.end(),
                     [pane](const GameScreenRecord& r) { return r.pane == pane && GameScreenRecordAlive(r); });
}

size_t Mark() { return GameScreenRecords().size(); }

void RollBack(size_t mark) {
  std::vector<GameScreenRecord>& all = GameScreenRecords();
  if (mark >= all.size()) return;
  // The records leave the registry before any pane goes, so that a clear
  // or a destructor that records or asks finds only what stays.
  std::vector<GameScreenRecord> records(std::make_move_iterator(all.begin() + static_cast<ptrdiff_t>(mark)),
                                        std::make_move_iterator(all.end()));
  all.resize(mark);
  for (size_t i = records.size(); i-- > 0;) {
    GameScreenRecord& r = records[i];
    if (i == 0 && mark == 0 && GameScreenRecordAlive(r)) {
      // What nobody recorded and nobody owns still hangs under the root.
      // A destructor may take a sibling with it and free its address for a
      // new pane, so each is held by serial.
      std::vector<LiveRef<Pane>> below;
      if (Screen* screen = Screen::GetInstance())
        for (Pane* child : screen->ChildPanes(r.pane)) below.emplace_back(child);
      for (const LiveRef<Pane>& child : below) GameScreenDestroy(child.Get());
    }
    if (GameScreenRecordAlive(r)) GameScreenDestroy(r.pane);
    if (r.clear) r.clear();
  }
}

void TearDown(bool openMainMenu) {
  if (ItemDescriptionBox* box = ItemDescriptionBox::Current()) box->Hide();
  ToolTipPane::HideTip();
  RollBack(0);
  // A fade the game began (a story's hand-over the session ended in) is
  // no child of the game screen: without this it would stay under the
  // menu, dark and holding the input, and a new game would begin from it.
  BlackHole::DestroyPaneNow(BlindPane::GetInstance());
  if (openMainMenu) pane_roles::OpenMainMenu();
}

void ScheduleTearDown() {
  GameScreenTearDownTimer& timer = GameScreenTimer();
  if (timer.armed) return;
  timer.armed = true;
  timer.SetTimer(0, 0);
}

bool IsTearDownScheduled() { return GameScreenTimer().armed; }

void Forget() {
  GameScreenRecords().clear();
  GameScreenTimer().KillAllTimers();
  GameScreenTimer().armed = false;
}

}  // namespace game_screen
