#pragma once
// The stage of the options menu's dialogs (macros, game settings, friends):
// the panel rows' stage with the sample layouts, a message table whose
// setting texts are known, the keyboard, the player's personal lists read
// from the stage's adventure folder and the settings the dialogs switch,
// both reached through the panels' hooks as in the game, and the later
// windows opening the real dialogs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/KeyboardMan.h"
#include "core/Language.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelHooks.h"
#include "panels/PanelRowsStage.h"
#include "panes/DialogPane.h"
#include "panes/PaneRoles.h"
#include "panes/Screen.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "screens/FormatScanner.h"
#include "screens/UserInfo.h"
#include "support/formats/PacketWriter.h"
#include "support/ScopedArchive.h"

// Message n of the stage's table reads "M<n>".
inline std::string OptionDialogMessage(int n) { return "M" + std::to_string(n); }

struct OptionDialogStage : PanelRowsStage {
  explicit OptionDialogStage(PanelHarness::Options options = {})
      : PanelRowsStage(std::move(options)), national(GetNationalArchive(), {{"msg.tbl", Messages()}}) {
    Language::SetLanguage(0);
    keyboard.SetHangulMode(0);
    lists = std::make_unique<UserInfo>();
    PanelHooks& h = GetPanelHooks();
    h.saveSettings = [this] { ++settingsSaves; };
    h.groupAnswer = [this] { return groupAnswer != 0; };
    h.setGroupAnswer = [this](bool on) { groupAnswer = on ? 1 : 0; };
    h.scrollLevel = [this] { return scrollLevel; };
    h.setScrollLevel = [this](uint32_t level) { scrollLevel = level; };
    h.skillSpellSelectByToggle = [this] { return pageToggle != 0; };
    h.setSkillSpellSelectByToggle = [this](bool on) { pageToggle = on ? 1 : 0; };
    h.macro = [this](int32_t n) { return std::string(lists->macros[n]); };
    h.setMacro = [this](int32_t n, const std::string& text) { CopyText(lists->macros[n], text); };
    h.saveMacros = [this] { return lists->SaveMacros(); };
    h.friendName = [this](int32_t n) { return std::string(lists->friendNames[n]); };
    h.setFriendName = [this](int32_t n, const std::string& name) { CopyText(lists->friendNames[n], name); };
    h.saveFriendList = [this] { return lists->SaveFriendList(); };
    Windows().realDialogs = true;
  }
  ~OptionDialogStage() {
    ClearDialogs();
    game_screen::Forget();
    pane_roles::Reset();
  }

  static std::vector<uint8_t> Messages() {
    std::string table;
    for (int i = 0; i < Language::kMessageCount; ++i) table += OptionDialogMessage(i) + "\r\n";
    return std::vector<uint8_t>(table.begin(), table.end());
  }

  // The whole file of the adventure folder, none when it does not exist.
  std::optional<std::string> AdventureFile(const char* name) {
    std::ifstream in(std::filesystem::path(Harness().Folder()) / "adventure" / name, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Replaces an edit line's text.
  static void Type(TextEditControlPane* line, const std::string& text) {
    ASSERT_NE(line, nullptr);
    line->ClearText();
    line->Editor()->InsertText(text.c_str());
  }
  static std::string TextOf(const TextEditControlPane* line) {
    if (!line) return "<none>";
    char text[256] = {};
    line->GetText(text, 255);
    return text;
  }
  static Rect FrameOf(const Pane* pane) {
    Rect r;
    pane->GetFrame(&r);
    return r;
  }
  // The input block, first field mode.
  bool Block(uint8_t mode) { return Feed(PacketWriter(0x51).U8(mode).U8(0).Bytes()); }
  // The dialogs standing under the game screen's root.
  template <class T>
  std::vector<T*> Standing() {
    std::vector<T*> out;
    for (Pane* p : Screen::GetInstance()->ChildPanes(Root()))
      if (auto* t = dynamic_cast<T*>(p)) out.push_back(t);
    return out;
  }
  // Every dialog under the root thrown away.
  void ClearDialogs() {
    for (Pane* p : Screen::GetInstance()->ChildPanes(Root()))
      if (dynamic_cast<DialogPane*>(p)) panels.Throw(p);
    Run(1);
  }

  qvtest::ScopedArchive national;
  Language language;
  KeyboardMan keyboard;
  std::unique_ptr<UserInfo> lists;
  int settingsSaves = 0;
  uint8_t groupAnswer = 0;
  uint32_t scrollLevel = 0;
  uint8_t pageToggle = 0;
};
