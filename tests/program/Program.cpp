/*
 * Resolves the names that tests and drivers use to the program's live windows, controls and menu
 * items, and ends the process when a name has no match. The label and button lookups narrow the
 * general control lookup by kind, so callers get references and need no null check. Failures are
 * written to stderr before the process ends with status 1, and a watchdog thread does the same for
 * a run that outlasts its time.
 */
#include "tests/program/Program.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace ProgramTest {

std::vector<std::string> WindowNames()
{
    std::vector<std::string> Names;
    for (const TForm* Form : Application->Forms())
        Names.push_back(Form->Name());
    return Names;
}

void Abort(const std::string& Why)
{
    Say("FAILED on " + Driver().Platform() + ": " + Why);
    // Skips atexit handlers and static destructors, so an exit handler that a test has registered
    // cannot run after the failure.
    std::_Exit(1);
}

TForm& WindowNamed(const std::string& Name)
{
    TForm* Form = Application->FindForm(Name);
    if (!Form)
        Abort("there is no window " + Quoted(Name));
    return *Form;
}

TControl& ControlNamed(const std::string& QualifiedName)
{
    TControl* Found = ComponentNamed<TControl>(QualifiedName);
    if (!Found)
        Abort("there is no control " + Quoted(QualifiedName));
    return *Found;
}

TMenuItem& MenuItemNamed(const std::string& QualifiedName)
{
    TMenuItem* Found = ComponentNamed<TMenuItem>(QualifiedName);
    if (!Found)
        Abort("there is no menu item " + Quoted(QualifiedName));
    return *Found;
}

TLabel& LabelNamed(const std::string& QualifiedName)
{
    // An unknown name has already ended the process, so null here means a control of another kind.
    auto* Label = dynamic_cast<TLabel*>(&ControlNamed(QualifiedName));
    if (!Label)
        Abort(QualifiedName + " is not a label");
    return *Label;
}

TButton& ButtonNamed(const std::string& QualifiedName)
{
    auto* Button = dynamic_cast<TButton*>(&ControlNamed(QualifiedName));
    if (!Button)
        Abort(QualifiedName + " is not a button");
    return *Button;
}

#if GTEST_HAS_DEATH_TEST
// GoogleTest's death test: the child is a fork of the test process, or the test program started again for this
// test alone.
void ExpectEndsWithStatusZero(const std::function<void()>& Run, const std::string& Said)
{
    EXPECT_EXIT(Run(), testing::ExitedWithCode(0), Said);
}
#endif

std::string WindowPart(const std::string& QualifiedName)
{
    // Without a dot, find gives npos and the whole name comes back: "Form5" stays "Form5".
    return QualifiedName.substr(0, QualifiedName.find('.'));
}

char Mnemonic(std::string_view Caption)
{
    // Stops one short of the end, so a trailing '&' marks nothing; adding to At instead of
    // subtracting from size() keeps an empty caption from wrapping round.
    for (std::size_t At = 0; At + 1 < Caption.size(); ++At) {
        if (Caption[At] != '&')
            continue;
        if (Caption[At + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[At + 1])));
        // A doubled '&' is a literal one, so its second half is skipped: "A&&B&c" gives 'C', not
        // 'B'.
        ++At;
    }
    return 0;
}

TColor ColorNamed(std::string_view Name)
{
    const std::optional<TColor> Color = ColorFromName(Name);
    if (!Color) {
        Say("FAILED: the tables name a colour " + Quoted(Name) + " that the class library does not have");
        std::_Exit(1);
    }
    return *Color;
}

void Dispatched(const std::function<void()>& Handler)
{
    // Handler is captured by reference, so it must run before this call returns.
    Application->Dispatch([&Handler](TObject*) { Handler(); }, Application);
}

std::string Doing;

// Nothing cancels the detached thread: the limit runs from this call to the end of the process,
// not per step.
void FailIfHung([[maybe_unused]] unsigned Seconds)
{
#ifdef __EMSCRIPTEN__
    // A page has no second thread to keep the time; the host that runs the page ends a run that hangs, and the
    // steps that it had passed are on its stderr.
#else
    std::thread([Seconds] {
        std::this_thread::sleep_for(std::chrono::seconds(Seconds));
        Say("FAILED: the run hung at " + Doing);
        std::_Exit(1);
    }).detach();
#endif
}

void Say(const std::string& Line)
{
    std::fputs((Line + "\n").c_str(), stderr);
    std::fflush(stderr);
}

std::string Quoted(std::string_view Text)
{
    return "\"" + std::string(Text) + "\"";
}

std::string Join(const std::vector<std::string>& Words)
{
    std::string Text;
    for (const std::string& Word : Words)
        Text += (Text.empty() ? "" : " ") + Word;
    return Text.empty() ? "nothing" : Text;
}

} // namespace ProgramTest
