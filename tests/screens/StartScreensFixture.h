/*
 * SetUp resets the edition state, then builds the harness, GUI, keyboard manager and a Config
 * forced to one fixed connection state. It routes sockets to the recording link and the quit hook
 * to a counter, and finally builds the three archives in memory. TearDown destroys the start
 * screens and any alerts, purges the bin, then deletes the singletons and closes the archives.
 * OpenArchives rebuilds every archive from the sample entries plus the stored overrides on each
 * call, and opens each over a byte vector held by the fixture. Tests play the server through
 * Deliver and read what the client sent through SentHex.
 */
#pragma once
// The stage of the start-screen tests: the pane harness with the interface
// layouts, the adventure, national and extra-picture archives of the sample
// set (entries may be replaced), the configuration, the keyboard manager and
// a recording link on which the tests play the server's part.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/FastFile.h"
#include "core/KeyboardMan.h"
#include "core/LObject.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "screens/AgreementDialogPane.h"
#include "screens/ClientVersion.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "screens/LogoPane.h"
#include "screens/MainMenu.h"
#include "screens/StartScreenHooks.h"
#include "screens/TerminalPane.h"
#include "support/formats/ArchiveWriter.h"
#include "support/FakeLink.h"
#include "support/formats/GuiSampleData.h"
#include "support/PaneHarness.h"

class StartScreensFixture : public testing::Test {
 protected:
  void SetUp() override {
    SetEditionCode(0);
    ResetEditionSettings();
    ResetFatalErrorForTests();
    MainMenuPane::ForgetBackgroundScan();
    harness = std::make_unique<PaneHarness>();
    gui = new GUI;
    keyboard = new KeyboardMan;
    config = new Config("Adv.cfg");
    // These are set after loading, so every test starts from network off, port 5 and 57600
    // whatever Adv.cfg held.
    config->networkFlag = 0;
    config->returnFlag = 0;
    config->connectionPort = 5;
    config->lineSpeed = 57600;
    config->freeWord[0] = 0;
    Socket::SetLink(&link);
    harness->Events()->SetPacketBufferPool(link.GetPool());
    start_screens::Hooks hooks;
    // Quitting only counts, so tests can check that a path did not quit.
    hooks.quit = [this] { ++quits; };
    start_screens::SetHooks(std::move(hooks));
    OpenArchives();
  }

  void TearDown() override {
    // Panes are destroyed and the bin is purged before config, keyboard, GUI and harness are
    // deleted. The archives are closed last.
    DestroyAlerts(harness->Tree());
    BlackHole::DestroyPaneNow(AgreementDialogPane::GetInstance());
    BlackHole::DestroyPaneNow(MainMenuPane::GetInstance());
    BlackHole::DestroyPaneNow(TerminalPane::GetInstance());
    BlackHole::DestroyPaneNow(LogoPane::GetInstance());
    harness->Bin()->Purge();
    TerminalPane::ReleaseCornerPicture();
    start_screens::ResetHooks();
    Socket::SetLink(nullptr);
    delete config;
    delete keyboard;
    delete gui;
    harness.reset();
    GetAdvArchive()->Close();
    GetNationalArchive()->Close();
    GetSetoaArchive()->Close();
    MainMenuPane::ForgetBackgroundScan();
    SetEditionCode(0);
    ResetEditionSettings();
    ResetFatalErrorForTests();
  }

  // Replaces (or, with empty bytes and remove set, drops) an entry of the
  // adventure archive and opens the archives again.
  void SetAdvEntry(const std::string& name, const std::string& bytes, bool remove = false) {
    advOverrides.erase(
        std::remove_if(advOverrides.begin(), advOverrides.end(), [&](const auto& e) { return e.first == name; }),
        advOverrides.end());
    advOverrides.emplace_back(name, remove ? std::string("\x01removed") : bytes);
    OpenArchives();
  }
  void DropSetoaPictures() {
    // The extra-picture archive then holds only the one-byte empty.txt.
    setoaEmpty = true;
    OpenArchives();
  }

  void OpenArchives() {
    std::vector<qvfmt::ArchiveEntry> adv;
    for (auto& e : gui_sample::Entries("adv.dat")) adv.push_back(std::move(e));
    // Overrides apply in the order stored: each removes the sample entry of that name and, unless
    // it is the removal marker, adds its own bytes.
    for (const auto& [name, bytes] : advOverrides) {
      const std::string& wanted = name;  // a lambda cannot capture a structured binding in every compiler
      adv.erase(std::remove_if(adv.begin(), adv.end(), [&](const auto& e) { return e.name == wanted; }), adv.end());
      if (bytes != "\x01removed") adv.push_back({name, std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    adv.push_back({"empty.txt", {'x'}});
    Open(GetAdvArchive(), std::move(adv), advBytes);
    std::vector<qvfmt::ArchiveEntry> national = gui_sample::Entries("national.dat");
    Open(GetNationalArchive(), std::move(national), nationalBytes);
    std::vector<qvfmt::ArchiveEntry> setoa;
    if (!setoaEmpty) setoa = gui_sample::Entries("setoa.dat");
    setoa.push_back({"empty.txt", {'x'}});
    Open(GetSetoaArchive(), std::move(setoa), setoaBytes);
  }

  // The server's part: bytes arriving on the link as raw text.
  void Deliver(const std::string& bytes) {
    harness->Events()->PostReceivedText(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        static_cast<int32_t>(bytes.size()));
  }
  // Opens a terminal whose reset delivers the local link's greeting.
  void GreetOnReset() {
    link.onReset = [this] { Deliver(std::string("\x1bS ", 3)); };
  }
  // Gives lower-case two-digit bytes split by single spaces, so {0x57, 0x01, 0x00} becomes "57 01
  // 00". An empty vector gives "". h holds a space, two digits and the NUL.
  static std::string Hex(const std::vector<uint8_t>& b) {
    std::string s;
    char h[4];
    for (uint8_t x : b) {
      std::snprintf(h, sizeof h, s.empty() ? "%02x" : " %02x", x);
      s += h;
    }
    return s;
  }
  // One string for each packet sent, in sending order.
  std::vector<std::string> SentHex() const {
    std::vector<std::string> out;
    for (const auto& p : link.sent) out.push_back(Hex(p));
    return out;
  }
  // Matches a substring of the implementation-defined typeid name, so "ServerSelectDialogPane"
  // also counts ServerSelectDialogPane2 panes.
  int CountPanes(const char* className) const { return CountIn(harness->Tree(), className); }

  std::unique_ptr<PaneHarness> harness;
  GUI* gui = nullptr;
  KeyboardMan* keyboard = nullptr;
  Config* config = nullptr;
  FakeLink link;
  int quits = 0;

 private:
  // The archive is closed before reopening and reads from bytes, which the caller keeps in a
  // fixture member. A failed ASSERT only leaves this helper.
  static void Open(FastFile* archive, std::vector<qvfmt::ArchiveEntry> entries, std::vector<uint8_t>& bytes) {
    std::string error;
    ASSERT_TRUE(qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes, &error)) << error;
    archive->Close();
    ASSERT_EQ(archive->OpenMemory(bytes.data(), bytes.size()), 1);
  }

 protected:
  // Alerts are collected first and destroyed afterwards, so the tree is not changed while it is
  // being walked.
  static void DestroyAlerts(const HierList* list) {
    std::vector<Pane*> alerts;
    CollectAlerts(list, alerts);
    for (Pane* p : alerts) BlackHole::DestroyPaneNow(p);
  }
  // A dead node is skipped along with its children. Unlike CountIn, nodes marked removed are still
  // collected.
  static void CollectAlerts(const HierList* list, std::vector<Pane*>& out) {
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      const HierList::Entry* e = list->EntryAt(i);
      const PaneNode* node = Screen::NodeOf(e);
      if (!Screen::IsNodeAlive(node)) continue;
      if (dynamic_cast<AlertPane*>(node->pane)) out.push_back(node->pane);
      if (e->child) CollectAlerts(e->child, out);
    }
  }
  static int CountIn(const HierList* list, const char* className) {
    int n = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      const HierList::Entry* e = list->EntryAt(i);
      const PaneNode* node = Screen::NodeOf(e);
      if (!Screen::IsNodeAlive(node) || node->removed) continue;
      const std::string name = typeid(*node->pane).name();
      if (name.find(className) != std::string::npos) ++n;
      if (e->child) n += CountIn(e->child, className);
    }
    return n;
  }

 private:
  // Pairs of name and bytes, applied in order by OpenArchives.
  std::vector<std::pair<std::string, std::string>> advOverrides;
  bool setoaEmpty = false;
  std::vector<uint8_t> advBytes, nationalBytes, setoaBytes;
};
