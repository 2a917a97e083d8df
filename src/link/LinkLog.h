#pragma once
#include <functional>
#include <string>

// Notes of the link about what a peer or a caller sent that it could not take
// (a frame it dropped, a key it refused). They go to one sink, by default the
// error stream; tests install their own to see them. The link's worker thread
// writes here too, so the sink is called under a lock.
using LinkLogSink = std::function<void(const std::string& text)>;

// printf-style; the text is cut at 512 bytes.
void LinkLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink and returns the previous one; an empty sink restores the
// default.
LinkLogSink SetLinkLogSink(LinkLogSink sink);
