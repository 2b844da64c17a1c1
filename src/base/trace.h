// The trace of a run: one line per command, screen, mode, layout, message box,
// audio request and file written, each beginning "tick T". Off unless a file is given.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace base {

struct Trace {
    std::FILE* file = nullptr; // open while tracing
    std::uint64_t tick = 0;    // ticks run since start-up
};

bool openTrace(Trace& t, const std::string& path);
void closeTrace(Trace& t);
// Writes "tick T <what> <a> [<b>]".
void traceEvent(Trace& t, const char* what, long a);
void traceEvent(Trace& t, const char* what, long a, long b);
void traceText(Trace& t, const char* what, const std::string& text);

} // namespace base
