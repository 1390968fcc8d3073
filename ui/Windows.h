// The program's five windows, as its entry makes them.
#pragma once

// Starts the application and creates the five windows, hidden, in the program's order: the first is the main
// window. Shared by the entry and by the programs that run the windows inside a test or a benchmark.
void CreateProgramWindows();
