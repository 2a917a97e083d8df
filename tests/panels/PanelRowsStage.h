#pragma once
// The stage of the side panel's small panes: the map view stage (headless
// screen and dispatcher on the fake clock, recording link, the map view
// under the root where the game screen puts it), the layout manager with
// the sample "lback.txt" read into the main screen layout, and the panels'
// hooks emptied again at the end.
#include <string>
#include <vector>

#include "core/Event.h"
#include "panels/PanelHooks.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "support/MapViewFixture.h"
#include "world/MapPane.h"

struct PanelRowsStage {
  PanelRowsStage() {
    ResetPanelHooks();
    ResetMainScreenLayout();
    gui = new GUI;
    LoadMainScreenLayout();
    sentBefore = fixture.Link().sent.size();
  }
  ~PanelRowsStage() {
    if (BlackHole* bin = fixture.Harness().Bin()) bin->Purge();
    ResetPanelHooks();
    ResetMainScreenLayout();
    delete gui;
  }
  PanelRowsStage(const PanelRowsStage&) = delete;
  PanelRowsStage& operator=(const PanelRowsStage&) = delete;

  // The game screen's root pane: the map view's parent.
  Pane* Root() const { return fixture.View()->GetParent(); }
  PaneHarness& Harness() { return fixture.Harness(); }
  void Run(int passes, uint32_t ms = 0) { fixture.Run(passes, ms); }
  // Throws the pane away and empties the bin.
  void Throw(Pane* pane) {
    fixture.Harness().Bin()->ThrowPane(pane);
    fixture.Harness().Bin()->Purge();
  }
  // Client packets sent since the stage was built (the map view's own
  // requests left out), as hex, in sending order.
  std::vector<std::string> SentHex() const {
    std::vector<std::string> out;
    static const char* const kDigits = "0123456789ABCDEF";
    const auto& sent = fixture_link().sent;
    for (size_t i = sentBefore; i < sent.size(); ++i) {
      const auto& p = sent[i];
      std::string s;
      for (uint8_t b : p) {
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
      }
      out.push_back(s);
    }
    return out;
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

  MapViewFixture fixture;
  GUI* gui = nullptr;
  size_t sentBefore = 0;

 private:
  const FakeLink& fixture_link() const { return const_cast<MapViewFixture&>(fixture).Link(); }
};
