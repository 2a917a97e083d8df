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

// The album snapshot's notices: their message numbers and colours. A
// picture taken says so in blue, then a grey note; a refusal is red.
struct NoticeColour {
  uint8_t red, green, blue;
};
namespace album_notice {
inline constexpr int kStoredMessage = 68, kStoredNote = 69, kNoAlbumMessage = 70, kStoreFailedMessage = 71,
                     kWaitMessage = 72, kWaitNote = 73;
inline constexpr NoticeColour kStored{48, 48, 255}, kWait{255, 48, 48}, kFailed{255, 0, 0}, kNote{176, 176, 176};
}  // namespace album_notice
