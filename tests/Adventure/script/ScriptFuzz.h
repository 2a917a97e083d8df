#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>

#include "Adventure/script/ZA_Script.h"
#include "Adventure/script/ZA_Script_ID.h"
#include "Adventure/script/ZA_Script_Token.h"
#include "Adventure/script/za_script_parse.h"
#include "support/RecordingScriptInterface.h"

// Entry points shared by the bounded test runs and the libFuzzer targets.

// Compiles arbitrary bytes as a script and releases everything it made.
inline int32_t CompileScriptForFuzzing(const uint8_t* data, size_t size) {
  ZA_Script_Parse_Context context;
  ZA_token_StatementList* root = nullptr;
  const int32_t result = ParseScriptText(reinterpret_cast<const char*>(data), size, &context, &root);
  try {
    if (root) TranslateParseTree(root, &context);
  } catch (ZA_SCRIPT_EXCEPTION* e) {
    delete e;
  }
  DeleteAllParseTokens();
  return result;
}

// Compiles the text before the first zero byte and runs it for 50 ticks;
// the bytes after it choose the events between the ticks (clicks, answers,
// deaths, movie ends, fades, world-map choices, spells). Returns whether a
// script ran.
inline bool RunScriptForFuzzing(const uint8_t* data, size_t size) {
  size_t textLength = 0;
  while (textLength < size && data[textLength] != 0) ++textLength;
  const uint8_t* events = data + textLength;
  const size_t eventCount = size - textLength;
  size_t next = 0;
  auto byte = [&]() -> uint8_t { return eventCount ? events[next++ % eventCount] : 0; };

  ZA_Script_Manager manager;
  manager.SetFailureHandler([](const ZA_SCRIPT_EXCEPTION&, const char*) {});
  RecordingScriptInterface game;
  try {
    manager.LoadScript("fuzz", reinterpret_cast<const char*>(data), static_cast<int32_t>(textLength));
  } catch (ZA_SCRIPT_EXCEPTION* e) {
    delete e;
    return false;
  }
  if (manager.Start("fuzz", &game) < 0) return false;
  for (int32_t tick = 0; tick < 50 && !manager.IsIdle(); ++tick) {
    const ZA_SCRIPT_EVENT t = ZA_SCRIPT_EVENT::Tick(tick);
    manager.DispatchEvent(&t);
    std::deque<ZA_SCRIPT_EVENT> posted;
    posted.swap(game.posted);
    const uint8_t what = byte();
    const uint32_t id = (byte() % 3 == 0 ? 0x20000000u : 0x10000000u) + byte() % 4;
    switch (what % 8) {
      case 0: posted.push_back(ZA_SCRIPT_EVENT::Clicked(id)); break;
      case 1: posted.push_back(ZA_SCRIPT_EVENT::Menu(byte() % 4, byte())); break;
      case 2: posted.push_back(ZA_SCRIPT_EVENT::Died(id)); break;
      case 3: posted.push_back(ZA_SCRIPT_EVENT::MovieEnded(byte() % 2 ? 1234 : 0)); break;
      case 4: posted.push_back(ZA_SCRIPT_EVENT::Fade(byte() % 2)); break;
      case 5: posted.push_back(ZA_SCRIPT_EVENT::WorldMap(byte())); break;
      case 6: posted.push_back(ZA_SCRIPT_EVENT::Spelled(id, byte() % 2 ? "Fire" : "x")); break;
      default: posted.push_back(ZA_SCRIPT_EVENT::HelperWindow(byte() % 3, 2)); break;
    }
    for (const ZA_SCRIPT_EVENT& e : posted) manager.DispatchEvent(&e);
    if (what & 0x80) manager.OnObjectRemoved(id);
  }
  return true;
}

// Restores arbitrary bytes as the engine state; a blob that is accepted
// must save back to bytes that restore to the same state.
inline bool RestoreBlobForFuzzing(const uint8_t* data, size_t size) {
  ZA_Script_Manager manager;
  if (!manager.RestoreStateBlob(data, static_cast<int32_t>(size < 0x7fffffff ? size : 0x7fffffff))) return false;
  const int32_t n = manager.GetStateBlob(nullptr);
  std::vector<uint8_t> first(static_cast<size_t>(n));
  manager.GetStateBlob(first.data());
  ZA_Script_Manager again;
  if (!again.RestoreStateBlob(first.data(), n)) __builtin_trap();
  std::vector<uint8_t> second(static_cast<size_t>(again.GetStateBlob(nullptr)));
  again.GetStateBlob(second.data());
  if (first != second) __builtin_trap();
  return true;
}
