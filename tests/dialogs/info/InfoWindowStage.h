/*
 * Builds the shared fixture for the information window's tests. InfoHarnessOptions fills the
 * harness archive with a generated "llinfo.txt", an "info.epf" of eight disc pictures and the
 * sample pages' entries. InfoWindowStage then points the socket at its FakeLink, creates the
 * packet manager in direct-send mode, a GUI and a MetaTableManager, and gives the fake player its
 * profile. Table() pushes a built packet through the manager the way a server reply arrives, and
 * the destructor tears these down in the reverse order.
 */
#pragma once
// The stage of the information window's tests: the pane harness with an
// "llinfo.txt" whose every control has a picture of its own (so that layers
// show), the layout manager, the table manager on the recording link, and a
// fake player of class 3.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "link/SpecialPacketManager.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/MetaTableManager.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "support/formats/EpfWriter.h"
#include "support/FakeInfoPlayer.h"
#include "support/FakeLink.h"
#include "support/formats/InfoMapsSampleData.h"
#include "support/formats/InfoDeedsSampleData.h"
#include "support/formats/InfoPagesSampleData.h"
#include "support/formats/LayoutWriter.h"
#include "support/formats/MetaTableWriter.h"
#include "support/PaneHarness.h"
#include "support/formats/SpellSkillSampleData.h"

// Tab n of the nine main tabs is 60 wide from left 10, with a thin "R" strip under it. BTab0 to
// BTab6 are 40 wide from left 100, so BTab3 spans 220 to 260. WTab1 and WTab2 are 50 wide.
inline std::string InfoLayoutText() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{20, 20, 460, 620}).Image("info.epf", 0);
  t.Control("MainTab", Rect{10, 10, 40, 600});
  const char* tabs[] = {"TabQorvin", "TabSpell",   "TabSkill", "TabEvent", "TabMap",
                        "TabAlbum",  "TabMonster", "TabHelp",  "TabQuit"};
  for (int i = 0; i < 9; ++i) {
    // i = 1 (TabSpell) gives {10, 70, 40, 130}, and its strip gives {40, 20, 45, 70}.
    t.Control(tabs[i], Rect{10, 10 + i * 60, 40, 70 + i * 60}).Image("info.epf", 1);
    t.Control((std::string(tabs[i]) + "R").c_str(), Rect{40, 10 + i * 10, 45, 60 + i * 10}).Image("info.epf", 2);
  }
  t.Control("Content", Rect{60, 10, 400, 590});
  t.Control("BTab", Rect{45, 100, 60, 400});
  // SSHelp gets two pictures, 3 and 4, so each of its states draws its own colour.
  t.Control("SSHelp", Rect{400, 10, 420, 200}).Image("info.epf", 3).Image("info.epf", 4);
  for (char d = '0'; d <= '6'; ++d) {
    const std::string b = std::string("BTab") + d;
    const int x = 100 + (d - '0') * 40;
    t.Control(b.c_str(), Rect{45, x, 60, x + 40}).Image("info.epf", 5).Image("info.epf", 6).Image("info.epf", 7);
    t.Control((b + "R").c_str(), Rect{60, 10, 62, 590}).Image("info.epf", 5).Image("info.epf", 6).Image("info.epf", 7);
  }
  for (char d = '1'; d <= '2'; ++d) {
    const std::string b = std::string("WTab") + d;
    t.Control(b.c_str(), Rect{45, 100 + (d - '1') * 50, 60, 150 + (d - '1') * 50}).Image("info.epf", 5);
    t.Control((b + "R").c_str(), Rect{60, 10, 62, 590}).Image("info.epf", 5);
  }
  return t.Text();
}

inline std::vector<uint8_t> InfoPictures() {
  std::vector<qvfmt::EpfFrame> frames;
  // Eight 8x8 discs with colours 10 to 17, one for each picture index 0 to 7 used by the layout,
  // so a pixel tells which layer is on top.
  for (uint8_t i = 0; i < 8; ++i) frames.push_back(qvfmt::DiscFrame(8, 8, static_cast<uint8_t>(10 + i)));
  return qvfmt::BuildEpf(frames, 8, 8);
}

inline PaneHarness::Options InfoHarnessOptions() {
  PaneHarness::Options o;
  const std::string layout = InfoLayoutText();
  o.advgEntries.push_back({"llinfo.txt", std::vector<uint8_t>(layout.begin(), layout.end())});
  o.advgEntries.push_back({"info.epf", InfoPictures()});
  for (auto& e : info_maps_sample::LayoutEntries()) o.advgEntries.push_back(std::move(e));
  for (auto& e : spell_skill_sample::Entries()) o.advgEntries.push_back(std::move(e));
  for (auto& e : info_deeds_sample::Entries("advg.dat")) o.advgEntries.push_back(std::move(e));
  for (auto& e : info_pages_sample::Entries()) o.advgEntries.push_back(e);
  return o;
}

struct InfoWindowStage {
  // The harness is built first, in the initializer list. By the time the body runs, link is
  // already constructed, so SetLink can take its address.
  InfoWindowStage() : h(InfoHarnessOptions()) {
    Socket::SetLink(&link);
    SpecialPacketManager::Create();
    SpecialPacketManager::SetDirectSend(1);
    gui = std::make_unique<GUI>();
    manager = new MetaTableManager;
    manager->RegisterInput(nullptr, nullptr);
    player.profile = InfoProfile{3, 0, 0};
  }
  ~InfoWindowStage() {
    for (AlertPane* a : Alerts()) BlackHole::DestroyPaneNow(a);
    h.Bin()->Purge();
    manager->UnregisterInput();
    // Input is unregistered on the line before, so the manager is no longer registered when it is
    // destroyed.
    BlackHole::DestroyPaneNow(manager);
    gui.reset();
    SpecialPacketManager::Destroy();
    Socket::SetLink(nullptr);
  }
  // A table as the server sends it; its index in the manager.
  uint32_t Table(const std::string& name, const std::vector<qvfmt::MetaRowContents>& rows) {
    std::vector<uint8_t> bytes = qvfmt::BuildMetaTablePacket(name, qvfmt::BuildMetaTableBody(rows));
    Event e;
    e.kind = kLinkData;
    e.buffer = bytes.data();
    e.length = static_cast<int32_t>(bytes.size());
    manager->HandlePacket(e);
    return manager->GetTableCount() - 1;
  }
  std::vector<AlertPane*> Alerts() {
    std::vector<AlertPane*> out;
    // Depth-first walk over the screen's pane tree from the harness root, collecting every
    // AlertPane whether open or closed.
    std::vector<Pane*> todo = {static_cast<Pane*>(h.Root())};
    while (!todo.empty()) {
      Pane* p = todo.back();
      todo.pop_back();
      if (auto* a = dynamic_cast<AlertPane*>(p)) out.push_back(a);
      for (Pane* c : Screen::GetInstance()->ChildPanes(p)) todo.push_back(c);
    }
    return out;
  }
  static Event InfoKey(uint8_t code) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = code;
    return e;
  }

  PaneHarness h;
  FakeLink link;
  std::unique_ptr<GUI> gui;
  // Held as a raw pointer; the destructor frees it through BlackHole::DestroyPaneNow, not delete.
  MetaTableManager* manager = nullptr;
  FakeInfoPlayer player;
};
