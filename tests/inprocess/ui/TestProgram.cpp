/*
 * Gives tests the program's windows and controls by name, and turns widgets and window numbers
 * back into names for failure messages. Lookups read the global Application, so they find a window
 * only once CreateWindows has run. FailIfHung stands apart: it arms a process-wide alarm whose
 * handler ends the run.
 */
#include "tests/inprocess/ui/TestProgram.h"

#include "forms/ActivationModel.h"
#include "forms/Controls.h"
#include "forms/qt/Peers.h"
#include "forms/qt/WindowSystem.h"
#include "ui/Windows.h"

#include <QWidget>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace KvirbelTest {

namespace {

extern "C" void OnHang(int)
{
    static const char Message[] = "FAILED: the run hung\n";
    // A signal handler may call only async-signal-safe functions, which rules out stdio; the
    // length leaves out the terminating zero.
    [[maybe_unused]] const auto Written = ::write(STDERR_FILENO, Message, sizeof Message - 1);
    // Skips exit handlers and static destructors, which could block on whatever the signal
    // interrupted.
    std::_Exit(1);
}

// The control whose widget this is, with the name of its window; none for any other widget.
std::string ControlName(const QWidget* Widget)
{
    const TControl* Control = ControlOf(const_cast<QWidget*>(Widget));
    return Control ? Control->Form().Name() + "." + Control->Name() : std::string();
}

} // namespace

void CreateWindows()
{
    // Several suites in one process may call this; an existing main form makes later calls do
    // nothing.
    if (Application->MainForm())
        return;
    CreateProgramWindows();
}

void ShowMainWindow()
{
    Application->Dispatch([](TObject*) { Application->MainForm()->Show(); }, Application);
}

std::vector<std::string> WindowNames()
{
    std::vector<std::string> Names;
    for (const TForm* Form : Application->Forms())
        Names.push_back(Form->Name());
    return Names;
}

TForm* WindowNamed(std::string_view Name)
{
    return Application->FindForm(Name);
}

std::string Describe(const QWidget* Widget)
{
    if (!Widget)
        return "none";
    // Tested before isWindow(), or a form would be described by its class and title.
    if (const auto* Form = dynamic_cast<const TFormPeer*>(Widget))
        return Form->Form().Name();
    if (std::string Control = ControlName(Widget); !Control.empty())
        return Control;
    const std::string Kind = std::string("a ") + Widget->metaObject()->className();
    if (Widget->isWindow())
        return Kind + " \"" + Widget->windowTitle().toStdString() + "\"";
    // Recurses once at most, since window() yields a top-level widget: a plain QLabel inside Form5
    // gives "a QLabel of Form5".
    return Kind + " of " + Describe(Widget->window());
}

int IdOf(const QWidget* Window)
{
    const auto* Form = dynamic_cast<const TFormPeer*>(Window);
    // A null Window fails the cast too, and so gives None.
    return Form ? Application->Windows().IdOf(&Form->Form()) : TActivationModel::None;
}

std::string NameOfId(int Id)
{
    for (const TForm* Form : Application->Forms())
        if (Id != TActivationModel::None && IdOf(&WidgetOf(*Form)) == Id)
            return Form->Name();
    // A number that no form has, say 7, reads "window 7".
    return Id == TActivationModel::None ? "none" : "window " + std::to_string(Id);
}

void FailIfHung(unsigned Seconds)
{
    // Installed before the alarm is set, because SIGALRM's default action would kill the process
    // without the message. A later call replaces the pending alarm, and 0 seconds cancels it.
    std::signal(SIGALRM, OnHang);
    ::alarm(Seconds);
}

TControl* ControlNamed(std::string_view QualifiedName)
{
    // The name splits at its first dot; without a dot the result is nullptr.
    return ComponentNamed<TControl>(QualifiedName);
}

TMenuItem* MenuItemNamed(std::string_view QualifiedName)
{
    return ComponentNamed<TMenuItem>(QualifiedName);
}

} // namespace KvirbelTest
