// The game screen's builder, its rollback and the server hooks it joins.
#include "app/GameScreenBuilder.h"

#include <utility>

#include "Adventure/LocalServer.h"
#include "app/PlayerLists.h"
#include "core/LObject.h"
#include "dialogs/ButtonGroupViewPane.h"
#include "panels/BackPane.h"
#include "panels/BtmButtonsPane.h"
#include "panels/EquipPane.h"
#include "panels/GameButtonsPane.h"
#include "panels/GameMessagePane.h"
#include "panels/GameScreenPanes.h"
#include "panels/OrbPane.h"
#include "panels/SidePanel.h"
#include "panels/SystemMessagePane.h"
#include "panes/BlackHole.h"
#include "panes/DummyPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/ScreenPane.h"
#include "screens/MainMenu.h"
#include "world/BlindPane.h"
#include "world/ConnectionIndicator.h"
#include "world/MapPane.h"
#include "world/StaticEffectMap.h"
#include "world/UserPane.h"
#include "world/WeatherPane.h"

namespace {

constexpr Rect kBuilderScreenFrame{0, 0, 480, 640};
constexpr Rect kBuilderMapViewRect{2, 2, 310, 618};
// The view grown by one tile on every side, so that figures half outside
// it are still drawn.
constexpr Rect kBuilderMapFrame{kBuilderMapViewRect.top - 28, kBuilderMapViewRect.left - 56,
                                kBuilderMapViewRect.bottom + 28, kBuilderMapViewRect.right + 56};
constexpr Rect kBuilderPlaceholderFrame{0, 0, 10, 10};
constexpr const char* kBuilderPalette = "qorvin.pal";
constexpr const char* kBuilderBackground = "Backgrnd.epf";
// The map view's extent in cells (the first two arguments are unused).
constexpr int32_t kBuilderViewCells = 24;

std::function<void(int)>& BuilderProbe() {
  static std::function<void(int)> probe;
  return probe;
}

// Reads the fatal-error code after one call of a checked step.
bool BuilderStepFailed(int step) {
  if (const auto& probe = BuilderProbe()) probe(step);
  return GetFatalError() != 0;
}

// The server's hooks that reach the panes of the game screen. Each group is
// joined while its pane exists and emptied when the pane leaves.
void JoinBuilderHooks(const std::function<void(ClientHooks&)>& change) {
  LocalServer* server = LocalServer::GetInstance();
  if (!server) return;
  ClientHooks hooks = server->GetClientHooks();
  change(hooks);
  server->SetClientHooks(std::move(hooks));
}

void JoinScreenHooks() {
  JoinBuilderHooks([](ClientHooks& h) {
    h.fadeIn = [](TimerHandler* handler, uint32_t eventId) { BlindPane::FadeIn(handler, eventId); };
    h.fadeOut = [](TimerHandler* handler, uint32_t eventId) { BlindPane::FadeOut(handler, eventId); };
    h.flashBottomButton = [](int32_t index) {
      if (BackPane* bar = BackPane::GetInstance()) bar->FlashButton(index);
    };
  });
}

void JoinSidePanelHooks() {
  JoinBuilderHooks([](ClientHooks& h) {
    h.showPanel = [](int32_t page, int32_t mode, int32_t extra) { side_panel::ShowPanel(page, mode, extra); };
    h.isInventoryExpanded = [] { return side_panel::IsInventoryExpanded(); };
    h.flashPanelButton = [](int32_t index) { side_panel::FlashPanelButton(index); };
  });
}

void LeaveSidePanelHooks() {
  JoinBuilderHooks([](ClientHooks& h) {
    h.showPanel = nullptr;
    h.isInventoryExpanded = nullptr;
    h.flashPanelButton = nullptr;
  });
}

void LeaveScreenHooks() {
  JoinBuilderHooks([](ClientHooks& h) {
    h.fadeIn = nullptr;
    h.fadeOut = nullptr;
    h.flashBottomButton = nullptr;
  });
}

void JoinMapViewHooks() {
  JoinBuilderHooks([](ClientHooks& h) {
    h.isGroupHighlightShown = [] {
      const MapPane* view = MapPane::GetInstance();
      return view && view->IsGroupHighlightOn();
    };
    h.isGroupHighlightRequested = [] {
      const MapPane* view = MapPane::GetInstance();
      return view && view->IsSelfLookPending();
    };
    h.requestGroupHighlight = [] {
      if (MapPane* view = MapPane::GetInstance()) view->SetSelfLookPending(true);
    };
    h.requestSelfLook = [] { BtmButtonsPane::RequestSelfLook(); };
  });
}

void LeaveMapViewHooks() {
  JoinBuilderHooks([](ClientHooks& h) {
    h.isGroupHighlightShown = nullptr;
    h.isGroupHighlightRequested = nullptr;
    h.requestGroupHighlight = nullptr;
    h.requestSelfLook = nullptr;
  });
}

// A pane attached beside another under the root goes in front of it; the
// fade, though, must cover the whole screen while it lasts.
void KeepFadeInFront(BlindPane* blind, ScreenPane* root) {
  if (!blind || !blind->IsInTree()) return;
  Rect frame;
  blind->GetFrame(&frame);
  blind->Detach();
  blind->Attach(frame, nullptr, root);
}

// Destroys a pane of the screen at once, before its replacement is made.
void DestroyBuilderPane(Pane* pane) {
  if (!pane) return;
  pane->UnregisterInput();
  pane->Detach();
  BlackHole::DestroyPaneNow(pane);
}

class GameScreenBuild {
 public:
  explicit GameScreenBuild(MainMenu& menu) : menu_(menu), mark_(game_screen::Mark()) {}

  bool Run();

 private:
  // Takes back what this build made, newest first, and shows the menu.
  bool Fail(bool keepCode);

  MainMenu& menu_;
  size_t mark_;
};

bool GameScreenBuild::Fail(bool keepCode) {
  if (keepCode) menu_.errorCode = GetFatalError();
  game_screen::RollBack(mark_);
  if (MainMenuPane* pane = menu_.pane) pane->ReturnFromFailedGameScreen();
  return false;
}

bool GameScreenBuild::Run() {
  using Step = GameScreenBuilder::Step;
  MainMenuPane* menuPane = menu_.pane;
  ScreenPane* root = ScreenPane::GetInstance();
  // 1. The menu leaves the screen and input; it is thrown away only at the
  // end, so that a failure can bring it back.
  if (menuPane) {
    menuPane->Detach();
    menuPane->UnregisterInput();
  }
  // 2.
  if (root) root->SetPalette(kBuilderPalette, 0);

  // 3. The bottom bar: every other pane of the screen hangs under it. It
  // goes in beside the fade, which stays in front, so that a black screen
  // stays black until the story lightens it.
  BackPane* bar = BackPane::GetInstance();
  if (!bar) {
    bar = new BackPane(kBuilderBackground);
    game_screen::Record(bar, &LeaveScreenHooks);
    if (BuilderStepFailed(Step::kBottomBar)) return Fail(false);
    BlindPane* blind = BlindPane::GetInstance();
    if (blind && !blind->IsInTree()) blind = nullptr;
    bar->Attach(kBuilderScreenFrame, blind, root);
    if (BuilderStepFailed(Step::kBottomBar)) return Fail(false);
    bar->RegisterInput(blind, root);
    if (BuilderStepFailed(Step::kBottomBar)) return Fail(false);
    KeepFadeInFront(blind, root);
  }

  // 4. The map view, with the grid of lasting effects it fills per map.
  // Its construction asks the server for the view, which starts the story.
  MapPane* view = MapPane::GetInstance();
  if (!view) {
    view = new MapPane(32, 32, kBuilderViewCells, kBuilderViewCells);
    StaticEffectMap* effects = StaticEffectMap::GetInstance() ? nullptr : new StaticEffectMap;
    LiveRef<StaticEffectMap> madeEffects(effects);
    game_screen::Record(view, [madeEffects] {
      LeaveMapViewHooks();
      delete madeEffects.Get();
    });
    if (BuilderStepFailed(Step::kMapView)) return Fail(false);
    view->Attach(kBuilderMapFrame, nullptr, bar);
    if (BuilderStepFailed(Step::kMapView)) return Fail(false);
    view->RegisterInput(nullptr, bar);
    if (BuilderStepFailed(Step::kMapView)) return Fail(false);
    // The mask over the view is never enabled in this edition.
  }

  // 5. Weather over the map.
  if (!WeatherPane::GetInstance()) {
    auto* weather = new WeatherPane;
    game_screen::Record(weather);
    weather->Attach(kBuilderMapViewRect, nullptr, bar);
    weather->RegisterInput(nullptr, bar);
  }

  // 6. The notice lines are made anew on every build.
  DestroyBuilderPane(GameMessagePane::GetInstance());
  game_screen::Record(new GameMessagePane(bar, GameMessagePane::kGameFrame));

  // 7. The link-quality icon; it clears its own instance pointer.
  if (!ConnectionIndicator::GetInstance()) game_screen::Record(new ConnectionIndicator(bar));

  const MainScreenLayout& layout = MainLayout();
  // 8. The message box above the side panel.
  if (!SystemMessagePane::GetInstance()) {
    auto* box = new SystemMessagePane;
    game_screen::Record(box);
    if (BuilderStepFailed(Step::kMessageBox)) return Fail(false);
    box->Attach(layout.separatorInnerRect, view, bar);
    if (BuilderStepFailed(Step::kMessageBox)) return Fail(true);
    box->ResetHeight();
    box->RegisterInput(view, bar);
    if (BuilderStepFailed(Step::kMessageBox)) return Fail(true);
  }

  // 9. The orbs attach themselves under the bar.
  if (!OrbPane::GetInstance()) {
    auto* orbs =
        new OrbPane(layout.hpOrbRect, layout.hpOrbImageName.c_str(), layout.hpOrbFrames[0], layout.hpOrbFrames[1],
                    layout.mpOrbRect, layout.mpOrbImageName.c_str(), layout.mpOrbFrames[0], layout.mpOrbFrames[1]);
    game_screen::Record(orbs);
    if (BuilderStepFailed(Step::kOrbs)) return Fail(false);
    orbs->RegisterInput(view, bar);
    if (BuilderStepFailed(Step::kOrbs)) return Fail(true);
  }

  // 10. The equipment window builds itself hidden and records itself.
  if (!EquipPane::GetInstance()) new EquipPane;

  // 11. The bottom buttons are made anew on every build; they attach and
  // register themselves under the bar.
  DestroyBuilderPane(BtmButtonsPane::GetInstance());
  game_screen::Record(new BtmButtonsPane(bar));

  // 12. The player's own pane takes input under the map view; the map view
  // draws it, so it is not attached. The player's personal lists are read
  // with it and written back when it goes.
  if (!UserPane::GetInstance()) {
    auto* user = new UserPane(view);
    player_lists::Open();
    game_screen::Record(user, &player_lists::Close);
    if (BuilderStepFailed(Step::kOwnPane)) return Fail(false);
    user->RegisterInput(nullptr, view);
    if (BuilderStepFailed(Step::kOwnPane)) return Fail(false);
  }

  // 13. The side panel owns the message box from here on; the game starts
  // on its status page.
  if (!side_panel::Get()) {
    auto* panel = new GameButtonsPane(view, SystemMessagePane::GetInstance());
    game_screen::Record(panel, &LeaveSidePanelHooks);
    if (BuilderStepFailed(Step::kSidePanel)) return Fail(false);
    panel->Attach(GameButtonsPane::ButtonAreaFrame(), view, bar);
    if (BuilderStepFailed(Step::kSidePanel)) return Fail(true);
    panel->RegisterInput(view, bar);
    if (BuilderStepFailed(Step::kSidePanel)) return Fail(true);
    side_panel::Publish(panel);
    panel->ShowDefaultPanel();
  }

  // 14. The placeholder that keeps floating panes (balloons) in their place
  // in the drawing order sits under the current bar.
  if (DummyPane* placeholder = CreateDummyPane(0)) {
    placeholder->Attach(kBuilderPlaceholderFrame, nullptr, bar);
  } else if (DummyPane* kept = GetDummyPane(0)) {
    kept->Detach();
    kept->Attach(kBuilderPlaceholderFrame, nullptr, bar);
  }

  // 15. The group window, when the main screen has its button: made once
  // for the screen's life, opened under the screen's root (which asks for
  // the own profile, so that its list is filled) and hidden at once.
  if (!ButtonGroupViewPane::GetInstance() && layout.hasGroupButton && root) {
    auto* group = new ButtonGroupViewPane;
    game_screen::Record(group);
    group->RegisterInput(nullptr, root);
    group->Open(root);
    group->Hide();
    KeepFadeInFront(BlindPane::GetInstance(), root);
  }

  JoinScreenHooks();
  JoinMapViewHooks();
  if (side_panel::Get()) JoinSidePanelHooks();

  // 16. The menu pane's destructor deletes the menu: nothing touches
  // menu_ after this.
  if (menuPane) {
    if (BlackHole* bin = BlackHole::GetInstance()) {
      bin->ThrowPane(menuPane);
    } else {
      BlackHole::DestroyPaneNow(menuPane);
    }
  }
  if (MainMenuPane::GetInstance() == menuPane) MainMenuPane::ClearInstance();
  return true;
}

}  // namespace

bool GameScreenBuilder::Build(MainMenu& menu) { return GameScreenBuild(menu).Run(); }

void GameScreenBuilder::SetCheckProbe(std::function<void(int step)> probe) { BuilderProbe() = std::move(probe); }
