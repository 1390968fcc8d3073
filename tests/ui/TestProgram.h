// The program inside a test process: its five windows, created as its entry creates them, found by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QWidget;
class TControl;
class TForm;
class TMenuItem;

namespace KvirbelTest {

// Creates the five windows hidden, in the entry's order, as the entry does. Once per process: the quiz state
// that they share never resets.
void CreateWindows();
// Shows the main window as the message loop does when it starts.
void ShowMainWindow();

// The windows by the names the tests use: "main", "help", "about", "result", "bonus".
const std::vector<std::string_view>& WindowNames();
TForm* WindowNamed(std::string_view Name);
// The test's name of a window of the program, or a description of any other top-level widget.
std::string Describe(const QWidget* Widget);

// The activation model's number of a window of the program; TActivationModel::None for any other widget.
int IdOf(const QWidget* Window);

// Ends the process with a failure message and status 1 once the given number of seconds have passed: a run
// that hangs fails instead of waiting for the test's time limit.
void FailIfHung(unsigned Seconds);

// A control by "window.control", as "main.Buttoni"; nullptr when there is none.
TControl* ControlNamed(std::string_view QualifiedName);
// A menu item of the main window by its name, "Help2"; nullptr when there is none.
TMenuItem* MenuItemNamed(std::string_view Name);

} // namespace KvirbelTest
