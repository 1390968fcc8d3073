// What the suite's tests share: the program's windows and controls by the names the program gives them, the
// designed values by name, and the ends of a run in a child process.
#pragma once

#include "tests/program/Driver.h"

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ProgramTest {

// The windows' names, "Form1" ..., in the order of their creation.
std::vector<std::string> WindowNames();

// A component of kind T by "window.component", as "Form1.Buttoni"; nullptr when there is none of that kind.
template <class T> T* ComponentNamed(std::string_view QualifiedName)
{
    const auto Dot = QualifiedName.find('.');
    if (Dot == std::string_view::npos)
        return nullptr;
    const TForm* Form = Application->FindForm(QualifiedName.substr(0, Dot));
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

// The window part of "Form5.Button2".
std::string WindowPart(const std::string& QualifiedName);

// The letter that an '&' in a caption marks, in upper case; none for a caption without a mnemonic.
char Mnemonic(std::string_view Caption);

// A colour by its name in the class library, as the tables give it.
TColor ColorNamed(std::string_view Name);

// Runs a handler the way the message loop dispatches it, as the program's own events are.
void Dispatched(const std::function<void()>& Handler);

// Ends the process with a failure message and status 1 once the given number of seconds have passed: a run that
// hangs fails instead of waiting for the test's time limit. The message tells what the run was doing: the
// description that the run keeps in Doing.
void FailIfHung(unsigned Seconds);
extern std::string Doing;

// A line on stderr, at once.
void Say(const std::string& Line);

std::string Quoted(std::string_view Text);
std::string Join(const std::vector<std::string>& Words);

} // namespace ProgramTest
