// The trace of what the program's windows do, for tests and for finding out what happened, as the common part
// writes it: each backend sends the lines where its own trace goes.
#pragma once

#include <string_view>

// Whether the trace is on; a caller that would build a line for it asks first.
bool EventTraceEnabled();
// One line of the trace ("handler Form5.Button2Click"), when it is on.
void TraceEvent(std::string_view Line);
