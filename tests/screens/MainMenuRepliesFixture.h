#pragma once
// The stage of the online-start tests: the start screens with the packet
// factory, an open main menu, a counted game-screen builder, the link's log
// captured, and helpers that play the server's packets through the link.
#include <zlib.h>

#include <string>
#include <vector>

#include "core/Language.h"
#include "core/VelkoClubAuthUrl.h"
#include "link/LinkLog.h"
#include "packet/PacketFactory.h"
#include "screens/ServerSelectDialogPane.h"
#include "screens/StartScreensFixture.h"
#include "support/formats/PacketWriter.h"
#include "support/formats/ServerListWriter.h"

class MainMenuRepliesFixture : public StartScreensFixture {
 protected:
  void SetUp() override {
    StartScreensFixture::SetUp();
    harness->Dispatcher()->SetPacketFactory(std::make_unique<server_pck_factory>());
    GetServerChoice() = ServerChoice{};
    MainMenuPane::PortalAddressReceived = 0;
    ResetVelkoClubAuthUrl();
    auto hooks = start_screens::GetHooks();
    hooks.buildGameScreen = [this](MainMenu&) { ++builds; };
    start_screens::SetHooks(hooks);
    previousSink_ = SetLinkLogSink([this](const std::string& line) { logLines_.push_back(line); });
    menu = OpenMainMenu();
    ASSERT_NE(menu, nullptr);
    link.sent.clear();
  }
  void TearDown() override {
    SetLinkLogSink(previousSink_);
    CloseSelection();
    MainMenuPane::PortalAddressReceived = 0;
    ResetVelkoClubAuthUrl();
    GetServerChoice() = ServerChoice{};
    StartScreensFixture::TearDown();
  }

  // A server packet as it arrives on the link, and the pass that hands it out.
  void Feed(const std::vector<uint8_t>& packet) {
    harness->Events()->PostReceivedPacket(packet.data(), static_cast<int32_t>(packet.size()));
    harness->RunPasses(1);
  }
  // A greeting whose checksum matches the list.
  void Greet() {
    Feed(PacketWriter(0x00).U8(0).U32(config->serverList.Checksum()).U8(1).Str8("k"));
    CloseSelection();
  }
  // The portal address came, so the terms ask no more for it.
  void PortalKnown() { MainMenuPane::PortalAddressReceived = 1; }

  void SetList(int n) {
    std::vector<qvfmt::ServerRow> rows;
    for (int i = 0; i < n; ++i)
      rows.push_back({static_cast<uint8_t>(10 + i), 0x0A000001u, 2610, "server" + std::to_string(i), 0, " "});
    const std::vector<uint8_t> wire = qvfmt::BuildServerListWire(rows);
    if (n == 0) {
      config->serverList.entries.clear();
      return;
    }
    ASSERT_TRUE(config->serverList.SetFromWire(wire.data(), wire.size()));
  }
  void CloseSelection() {
    std::vector<Pane*> open;
    Collect<ServerSelectDialogPane>(harness->Tree(), open);
    for (Pane* p : open) BlackHole::DestroyPaneNow(p);
  }

  // The description of entry i in the saved list file.
  static std::string SavedDescription(size_t i) {
    ServerList saved;
    if (!saved.LoadTable2() || i >= saved.entries.size()) return "(none)";
    return saved.entries[i].description;
  }
  static uint32_t Crc(const std::string& text) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
  }
  static std::vector<uint8_t> Zip(const std::string& text) {
    return qvfmt::ZlibCompress(std::vector<uint8_t>(text.begin(), text.end()));
  }
  static std::vector<uint8_t> Terms1(const std::vector<uint8_t>& zlib) {
    PacketWriter w(0x60);
    w.U8(1)
        .U16(static_cast<uint32_t>(zlib.size()))
        .Raw(std::string_view(reinterpret_cast<const char*>(zlib.data()), zlib.size()));
    return w;
  }

  // The panes of class T in the tree; alerts that closed already are left out.
  template <class T>
  std::vector<T*> Panes() const {
    std::vector<Pane*> found;
    Collect<T>(harness->Tree(), found);
    std::vector<T*> out;
    for (Pane* p : found) {
      auto* t = static_cast<T*>(p);
      if constexpr (requires { t->IsClosed(); }) {
        if (t->IsClosed()) continue;
      }
      out.push_back(t);
    }
    return out;
  }
  std::vector<std::string> AlertTexts() const {
    std::vector<std::string> texts;
    for (AlertPane* a : Panes<AlertPane>()) texts.push_back(a->Text());
    return texts;
  }
  const std::vector<std::string>& LogLines() const { return logLines_; }

  MainMenuPane* menu = nullptr;
  int builds = 0;

 private:
  template <class T>
  static void Collect(const HierList* list, std::vector<Pane*>& out) {
    for (int32_t i = 0; i < list->GetCount(); ++i) {
      const HierList::Entry* e = list->EntryAt(i);
      const PaneNode* node = Screen::NodeOf(e);
      if (!Screen::IsNodeAlive(node) || node->removed) continue;
      if (dynamic_cast<T*>(node->pane)) out.push_back(node->pane);
      if (e->child) Collect<T>(e->child, out);
    }
  }

  LinkLogSink previousSink_;
  std::vector<std::string> logLines_;
};
