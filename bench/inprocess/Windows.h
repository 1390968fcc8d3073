// The program's five windows inside a benchmark process, on an X server, and ways to let the events flow.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace KvirbelBench {

// Sets up the toolkit on the X server that DISPLAY names and creates the five windows hidden, as the program's
// entry does; then shows the main window and waits until it is on the screen. Ends the process with a message
// when there is no X server.
void StartProgram();

// Handles events until Done answers true or Limit has passed; whether Done did.
bool PumpUntil(const std::function<bool()>& Done, std::chrono::milliseconds Limit);
// Handles events for a while, for what the window manager and the server send back.
void PumpFor(std::chrono::milliseconds Span);

// Milliseconds since an arbitrary start, with microseconds.
double NowMs();

// The process's resident memory, in bytes.
long long ResidentBytes();

// Writes a number for a JSON object: three decimals.
std::string Json(double Value);

} // namespace KvirbelBench
