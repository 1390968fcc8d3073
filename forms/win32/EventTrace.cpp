// The trace of what the windows do has nowhere to go in the Windows program, which reads no settings: it is off.
#include "forms/EventTrace.h"

bool EventTraceEnabled()
{
    return false;
}

void TraceEvent(std::string_view) {}
