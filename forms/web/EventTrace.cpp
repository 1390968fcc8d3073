#include "forms/EventTrace.h"

#include <cstdio>
#include <cstdlib>

// The trace goes to the browser's console when the environment names it, as a test under node may.
bool EventTraceEnabled()
{
    static const bool Enabled = std::getenv("KVIRBEL_TRACE") != nullptr;
    return Enabled;
}

void TraceEvent(std::string_view Line)
{
    // Written as it is rather than through printf, whose formatting would otherwise be in the program.
    if (!EventTraceEnabled())
        return;
    std::fwrite(Line.data(), 1, Line.size(), stderr);
    std::fputc('\n', stderr);
}
