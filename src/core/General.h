#pragma once
#include <cstdint>

// Small helpers shared by the map view, the text panes and the canvas.

int32_t ManhattanDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Cuts a NUL-terminated text in place to at most n bytes without splitting a
// double-byte character; returns the terminating NUL. n below 1 empties it.
char* TruncateText(char* text, int32_t n);

// A message text may start with a class prefix: one digit and a colon.
const char* SkipDigitPrefix(const char* text);
int32_t GetDigitPrefix(const char* text);  // 0..9, or -1 without a prefix

// Fixed colours of the classes 0 to 3; 0 (outputs untouched) for others.
int32_t GetIndexColor(int32_t cls, int32_t* red, int32_t* green, int32_t* blue);
int32_t GetIndexLevel(int32_t cls, int32_t* number);
