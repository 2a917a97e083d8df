#pragma once
// The short coloured notices of the game screen (the game message pane of
// the game panels). The world view only hands lines over; the panels
// install where they go, and until then they go nowhere.
#include <cstdint>
#include <functional>
#include <string>

using GameMessageSink = std::function<void(const char* text, uint8_t red, uint8_t green, uint8_t blue)>;
void SetGameMessageSink(GameMessageSink sink);
void ShowGameMessage(const char* text, uint8_t red, uint8_t green, uint8_t blue);

// A message table text with one number: its first "%d" becomes the number
// and every other byte stays as it is. Table texts are data, never a
// format for the C library.
std::string FormatMessageNumber(const char* text, int64_t value);
