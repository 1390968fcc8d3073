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
    if (EventTraceEnabled())
        std::fprintf(stderr, "%.*s\n", static_cast<int>(Line.size()), Line.data());
}
