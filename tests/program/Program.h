// What the suite's tests share: the program's windows and controls by the names the program gives them, the
// designed values by name, and the ends of a run in a child process.
#pragma once

#include "tests/program/Driver.h"

#include "forms/ActivationModel.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"

#include <functional>
#include <set>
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

// Ends the process with a failure message of the driver's platform and status 1: the driver was asked for what
// the program does not have.
[[noreturn]] void Abort(const std::string& Why);

// The program's window, control or menu item of that name ("Form5", "Form5.Button2"), or the end of the process.
TForm& WindowNamed(const std::string& Name);
TControl& ControlNamed(const std::string& QualifiedName);
TMenuItem& MenuItemNamed(const std::string& QualifiedName);
TLabel& LabelNamed(const std::string& QualifiedName);
TButton& ButtonNamed(const std::string& QualifiedName);

// The window that the backend's window system numbers Id in its activation model; "none" for none.
template <class TSystem> std::string NameOfId(const TSystem& Windows, int Id)
{
    if (Id == TActivationModel::None)
        return "none";
    for (const TForm* Form : Application->Forms())
        if (Windows.IdOf(Form) == Id)
            return Form->Name();
    return "window " + std::to_string(Id);
}

// The activation model's account of the windows, held against itself: each visible window once in its order, one
// of them active, visible and enabled, and the focus that it would give a control of that window. Empty when it
// holds, otherwise a sentence that says where not.
template <class TSystem> std::string ModelAccount(const TSystem& Windows)
{
    const TActivationModel& Model = Windows.Model();
    const int Count = static_cast<int>(Application->Forms().size());
    std::set<int> Seen;
    for (int Id : Model.FrontToBack()) {
        if (!Seen.insert(Id).second)
            return NameOfId(Windows, Id) + " stands twice in the layer's order of the windows";
        if (!Model.Visible(Id))
            return NameOfId(Windows, Id) + " is in the layer's order of the windows but not visible";
    }
    for (int Id = 0; Id < Count; ++Id)
        if (Model.Visible(Id) != Seen.contains(Id))
            return NameOfId(Windows, Id) + " is visible but not in the layer's order of the windows";
    const int Active = Model.Active();
    if (Active == TActivationModel::None)
        return "no window is active for the layer";
    if (!Model.Visible(Active) || !Model.Enabled(Active))
        return "the layer's active window " + NameOfId(Windows, Active) + " is not visible and enabled";
    const int Target = Model.FocusTarget(Active);
    if (Target != TActivationModel::None &&
        (Target < 0 || static_cast<std::size_t>(Target) >= WindowNamed(NameOfId(Windows, Active)).TabOrder().size()))
        return "the layer's focus target of " + NameOfId(Windows, Active) + " is not one of its controls";
    return {};
}

// Plays Run in a process of its own, which must end with status 0, having said what Said matches on stderr.
void ExpectEndsWithStatusZero(const std::function<void()>& Run, const std::string& Said);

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
