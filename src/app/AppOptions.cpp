// The development settings, read from the environment into one record.
#include "app/AppOptions.h"

#include <cstdlib>
#include <cstring>

namespace {
bool Switch(EnvLookup lookup, const char* name) {
  const char* v = lookup(name);
  // Unset, empty and "0" are off; any other value, "false" included, is on.
  return v && *v && std::strcmp(v, "0") != 0;
}
}  // namespace

AppOptions ReadAppOptions(EnvLookup lookup) {
  AppOptions options;
  // A null lookup gives the defaults.
  if (!lookup) return options;
  if (const char* data = lookup("HARROWEN_DATA")) options.dataFolder = data;
  options.headless = Switch(lookup, "HARROWEN_HEADLESS");
  options.windowed = Switch(lookup, "HARROWEN_WINDOWED");
  // Only leading digits count: "12x" gives 12, and a value with no digits gives 0, which means no
  // limit.
  if (const char* passes = lookup("HARROWEN_PASSES")) options.passes = std::strtoull(passes, nullptr, 10);
  const char* format = lookup("HARROWEN_PIXEL_FORMAT");
  options.rgb555 = format && std::strcmp(format, "555") == 0;
  if (const char* input = lookup("HARROWEN_INPUT")) options.inputScript = input;
  return options;
}

AppOptions AnchorAppOptions(AppOptions options, const std::string& startFolder) {
  for (std::string* path : {&options.dataFolder, &options.inputScript})
    if (!path->empty() && path->front() != '/') *path = startFolder + "/" + *path;
  return options;
}
