#pragma once
#include <functional>
#include <string>

// Notes of the map view about data it could not take as it came (a missing
// map file, a short packet). They go to the log sink, which by default writes
// warnings to the error stream and drops debugger traces; tests install
// their own sink to see them.
enum class WorldLogLevel { Trace, Warning };

using WorldLogSink = std::function<void(WorldLogLevel level, const std::string& text)>;

// printf-style; the text is cut at 512 bytes.
void WorldLog(WorldLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces the sink and returns the previous one; an empty sink restores the
// default.
WorldLogSink SetWorldLogSink(WorldLogSink sink);
