#pragma once
#include <cstdint>
#include <string>

// The development settings the program starts with. main reads them once from
// the environment and hands the record down; nothing else reads the
// environment.
struct AppOptions {
  std::string dataFolder;  // HARROWEN_DATA: empty means the program's own folder
  bool headless = false;   // HARROWEN_HEADLESS: no window (unattended runs)
  bool windowed = false;   // HARROWEN_WINDOWED: a window instead of full screen
  uint64_t passes = 0;     // HARROWEN_PASSES: main-loop passes before the end; 0 no limit
  bool rgb555 = false;     // HARROWEN_PIXEL_FORMAT=555: frames shown in RGB555
  std::string inputScript;  // HARROWEN_INPUT: a play to replay (platform/InputScript.h); empty: none
};

// The value of one variable, or null when it is not set.
using EnvLookup = const char* (*)(const char* name);

// A switch is on when set, not empty and not "0"; a pass count that is not a
// number counts as no limit.
AppOptions ReadAppOptions(EnvLookup lookup);

// The options with a relative data folder and input script made absolute
// against startFolder, the folder the program was started in: they mean what
// they meant to the shell that named them, though the program later works in
// its data folder (and enters it again when it opens the window).
AppOptions AnchorAppOptions(AppOptions options, const std::string& startFolder);
