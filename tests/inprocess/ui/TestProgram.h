// The program inside a test process: its windows, created as its entry creates them, and their controls, found by
// the names the program gives them ("Form5", "Form5.Button2").
#pragma once

#include "forms/Application.h"
#include "forms/Form.h"

#include <string>
#include <string_view>
#include <vector>

class QWidget;
class TControl;
class TMenuItem;

namespace KvirbelTest {

// Creates the program's windows hidden, in the entry's order, as the entry does. Once per process: the quiz state
// that they share never resets.
void CreateWindows();
// Shows the main window as the message loop does when it starts.
void ShowMainWindow();

// The windows' names, "Form1" ..., in the order of their creation.
std::vector<std::string> WindowNames();
// A window by its name; nullptr when there is none.
TForm* WindowNamed(std::string_view Name);
// What a test says of a widget: a window's name, a component's "Form5.Button2", or a description of any other.
std::string Describe(const QWidget* Widget);

// The activation model's number of a window of the program; TActivationModel::None for any other widget.
int IdOf(const QWidget* Window);
// The name of the window with that number in the activation model; "none" for TActivationModel::None.
std::string NameOfId(int Id);

// Ends the process with a failure message and status 1 once the given number of seconds have passed: a run
// that hangs fails instead of waiting for the test's time limit.
void FailIfHung(unsigned Seconds);

// A component of kind T by "window.component", as "Form1.Buttoni"; nullptr when there is none of that kind.
template <class T> T* ComponentNamed(std::string_view QualifiedName)
{
    const auto Dot = QualifiedName.find('.');
    if (Dot == std::string_view::npos)
        return nullptr;
    const TForm* Form = WindowNamed(QualifiedName.substr(0, Dot));
    return Form ? dynamic_cast<T*>(Form->FindComponent(QualifiedName.substr(Dot + 1))) : nullptr;
}

// Every component of kind T in every window, "Form1.Image1" ..., in the order of the windows and of their layouts.
template <class T> std::vector<std::string> ComponentNames()
{
    std::vector<std::string> Names;
    for (const TForm* Form : Application->Forms())
        for (TComponent* Component : Form->Components())
            if (dynamic_cast<T*>(Component))
                Names.push_back(Form->Name() + "." + Component->Name());
    return Names;
}

TControl* ControlNamed(std::string_view QualifiedName);
TMenuItem* MenuItemNamed(std::string_view QualifiedName);

} // namespace KvirbelTest
