// The program's windows, stated once: the classes, in the order the entry creates them, and how each is made.
#pragma once

#include <memory>
#include <span>
#include <string_view>

class TComponent;
class TForm;
class TPublished;

// One window class of the program. Its layout names the window ("object Form5: TForm5"), and the program holds
// its one window in the variable of that name.
struct TWindowClass {
    std::string_view Name;            // "Form5"
    const TPublished& (*Published)(); // the class's binding table, TForm5::Published
    void (*Create)();                 // Application->CreateForm(Form5): the program's one window, hidden
    // A window of the class that is not the program's: the layout is still to be read into it. For the programs
    // that read layouts into the program's classes without running them.
    std::unique_ptr<TForm> (*Make)(TComponent* Owner);
};

// The program's window classes, in the order of their creation: the first is the main window.
std::span<const TWindowClass> WindowClasses();

// Starts the application and creates the program's windows, hidden, in that order. Shared by the entry and by
// the programs that run the windows inside a test or a benchmark.
void CreateProgramWindows();
