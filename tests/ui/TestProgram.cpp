/*
 * Lets tests reach the program's windows, controls and menu items through short strings, by
 * walking small tables that pair each name with a pointer taken from the globals Form1 to Form5.
 * WindowNames fixes the order of the windows, and IdOf and Describe go through it with WindowNamed
 * to turn a widget back into a number or a name. CreateWindows has to run before a control or menu
 * item is looked up, because those tables read members through the form pointers.
 */
#include "tests/ui/TestProgram.h"

#include "forms/ActivationModel.h"
#include "forms/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Windows.h"

#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace KvirbelTest {

namespace {

// Runs as a signal handler at an arbitrary point of the program, so it keeps to write and _Exit,
// which are safe there; stdio or a normal exit could deadlock on a lock the interrupted code
// holds.
extern "C" void OnHang(int)
{
    static const char Message[] = "FAILED: the run hung\n";
    [[maybe_unused]] const auto Written = ::write(STDERR_FILENO, Message, sizeof Message - 1);
    std::_Exit(1);
}

struct TNamedControl {
    std::string_view Window;
    std::string_view Name;
    TControl* Control;
};

// Reads members of all five forms, so even a lookup in one window needs every window to exist.
std::vector<TNamedControl> AllControls()
{
    return {
        {"main", "Image1", Form1->Image1},    {"main", "Button1", Form1->Button1},
        {"main", "Label1", Form1->Label1},    {"main", "Buttonn", Form1->Buttonn},
        {"main", "Buttoni", Form1->Buttoni},  {"main", "Label3", Form1->Label3},
        {"help", "Label1", Form2->Label1},    {"help", "Button1", Form2->Button1},
        {"about", "BitBtn1", Form3->BitBtn1}, {"about", "Label1", Form3->Label1},
        {"about", "Label2", Form3->Label2},   {"about", "Label3", Form3->Label3},
        {"result", "Label1", Form4->Label1},  {"result", "Button1", Form4->Button1},
        {"result", "Label2", Form4->Label2},  {"result", "Label3", Form4->Label3},
        {"result", "Label4", Form4->Label4},  {"result", "Label5", Form4->Label5},
        {"bonus", "Label1", Form5->Label1},   {"bonus", "Label2", Form5->Label2},
        {"bonus", "Button1", Form5->Button1}, {"bonus", "Button2", Form5->Button2},
    };
}

} // namespace

void CreateWindows()
{
    if (Form1)
        return;
    CreateProgramWindows();
}

int IdOf(const QWidget* Window)
{
    // The index in WindowNames is the number returned, "help" giving 1, so reordering that list
    // changes the numbers.
    const auto& Names = WindowNames();
    for (std::size_t Id = 0; Id < Names.size(); ++Id)
        if (WindowNamed(Names[Id]) == Window)
            return static_cast<int>(Id);
    return TActivationModel::None;
}

void FailIfHung(unsigned Seconds)
{
    // The handler goes in before the timer starts, since an unhandled SIGALRM would end the
    // process without the message.
    std::signal(SIGALRM, OnHang);
    ::alarm(Seconds);
}

void ShowMainWindow()
{
    Application->Dispatch([](TObject*) { Application->MainForm()->Show(); }, Application);
}

const std::vector<std::string_view>& WindowNames()
{
    static const std::vector<std::string_view> Names{"main", "help", "about", "result", "bonus"};
    return Names;
}

TForm* WindowNamed(std::string_view Name)
{
    // Built anew on each call: a static table would keep the null pointers of a call made before
    // CreateWindows.
    const std::pair<std::string_view, TForm*> Windows[] = {
        {"main", Form1}, {"help", Form2}, {"about", Form3}, {"result", Form4}, {"bonus", Form5}};
    for (const auto& [WindowName, Form] : Windows)
        if (WindowName == Name)
            return Form;
    return nullptr;
}

std::string Describe(const QWidget* Widget)
{
    if (!Widget)
        return "none";
    for (std::string_view Name : WindowNames())
        if (WindowNamed(Name) == Widget)
            return std::string(Name);
    return "a " + std::string(Widget->metaObject()->className()) + " \"" + Widget->windowTitle().toStdString() + "\"";
}

TControl* ControlNamed(std::string_view QualifiedName)
{
    // "main.Buttoni" splits into "main" and "Buttoni"; the window part is needed because all five
    // windows have a Label1.
    const auto Dot = QualifiedName.find('.');
    if (Dot == std::string_view::npos)
        return nullptr;
    for (const TNamedControl& Entry : AllControls())
        if (Entry.Window == QualifiedName.substr(0, Dot) && Entry.Name == QualifiedName.substr(Dot + 1))
            return Entry.Control;
    return nullptr;
}

TMenuItem* MenuItemNamed(std::string_view Name)
{
    const std::pair<std::string_view, TMenuItem*> Items[] = {{"Help1", Form1->Help1},
                                                             {"Exit1", Form1->Exit1},
                                                             {"Help2", Form1->Help2},
                                                             {"N1", Form1->N1},
                                                             {"About1", Form1->About1}};
    for (const auto& [ItemName, Item] : Items)
        if (ItemName == Name)
            return Item;
    return nullptr;
}

} // namespace KvirbelTest
