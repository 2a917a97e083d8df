#pragma once
// The stage of the side panel's small panes: the panel harness (map view
// stage, recording link and later windows, the game screen's stand-in root,
// the player's pane), the layout manager with the sample "lback.txt" read
// into the main screen layout, and the panels' hooks emptied again at the
// end.
#include <string>
#include <vector>

#include "core/Event.h"
#include "panels/PanelHooks.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "support/PanelHarness.h"
#include "world/MapPane.h"

struct PanelRowsStage {
  PanelRowsStage() : PanelRowsStage(PanelHarness::Options{}) {}
  explicit PanelRowsStage(PanelHarness::Options options) : panels(std::move(options)) {
    ResetPanelHooks();
    ResetMainScreenLayout();
    gui = new GUI;
    LoadMainScreenLayout();
    panels.ClearSent();
  }
  ~PanelRowsStage() {
    if (BlackHole* bin = Harness().Bin()) bin->Purge();
    ResetPanelHooks();
    ResetMainScreenLayout();
    delete gui;
  }
  PanelRowsStage(const PanelRowsStage&) = delete;
  PanelRowsStage& operator=(const PanelRowsStage&) = delete;

  // The game screen's root pane.
  Pane* Root() const { return panels.GameScreen(); }
  PaneHarness& Harness() { return panels.Panes(); }
  RecordingGameWindows& Windows() { return panels.Windows(); }
  void Run(int passes, uint32_t ms = 0) { panels.Run(passes, ms); }
  bool Feed(const std::vector<uint8_t>& bytes) { return panels.Feed(bytes); }
  // Throws the pane away and empties the bin.
  void Throw(Pane* pane) {
    panels.Throw(pane);
    Harness().Bin()->Purge();
  }
  bool TreeHas(const std::string& className) { return Harness().DumpTree().find(className) != std::string::npos; }

  static Event Mouse(int8_t kind, int32_t v, int32_t h, uint8_t modifiers = 0) {
    Event e;
    e.kind = kind;
    e.v = v;
    e.h = h;
    e.modifiers = modifiers;
    return e;
  }
  static Event Key(uint8_t code, uint8_t modifiers = 0) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = code;
    e.modifiers = modifiers;
    return e;
  }

  PanelHarness panels;
  GUI* gui = nullptr;
};
