// The run trace written by headless runs.
#include "base/trace.h"

namespace base {

// Writes trace lines through a C file handle whose null value means tracing is off, so callers
// needn't check before sending an event. Opening closes an earlier trace first and truncates the
// named file.
bool openTrace(Trace& t, const std::string& path)
{
    closeTrace(t);
    t.file = std::fopen(path.c_str(), "w");
    return t.file != nullptr;
}

void closeTrace(Trace& t)
{
    if (t.file)
        std::fclose(t.file);
    // Clearing the handle makes a second close harmless and silences later events.
    t.file = nullptr;
}

void traceEvent(Trace& t, const char* what, long a)
{
    if (t.file)
        std::fprintf(t.file, "tick %llu %s %ld\n", static_cast<unsigned long long>(t.tick), what, a);
}

void traceEvent(Trace& t, const char* what, long a, long b)
{
    if (t.file)
        std::fprintf(t.file, "tick %llu %s %ld %ld\n", static_cast<unsigned long long>(t.tick), what, a, b);
}

void traceText(Trace& t, const char* what, const std::string& text)
{
    if (t.file)
        std::fprintf(t.file, "tick %llu %s %s\n", static_cast<unsigned long long>(t.tick), what, text.c_str());
}

} // namespace base
