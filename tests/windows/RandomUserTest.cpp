// The whole program in one process on Win32, used at random as an impatient person would: buttons pressed in any
// window that shows them, the Help menu's commands, clicks from one window into another, until the program ends.
// Each run is a child process (a death test), as the program ends its process itself; it must end with status 0
// by the program's own ways out, with the quiz's state sound after every action.
#include "core/QuestionCatalogue.h"
#include "core/Quiz.h"
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/Peers.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Windows.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

bool Shown(const TForm* Form)
{
    HWND Window = WindowOf(*Form).Handle();
    return Window && IsWindowVisible(Window);
}

// Ends the child with a status of its own, which the death test reports, when the program's state is unsound.
void Require(bool Holds, const char* What)
{
    if (Holds)
        return;
    std::fprintf(stderr, "unsound: %s\n", What);
    std::fflush(stderr);
    std::_Exit(3);
}

void CheckState()
{
    const int Position = Quiz.Position();
    Require(Position >= 0 && Position <= TQuestionCatalogue::EndPosition, "the position is within the catalogue");
    Require(Quiz.Score() >= 0 && Quiz.Score() <= 54 * 8 + 10 * TQuiz::BonusPoints, "the score is within its bounds");
    const bool Playing = !Form1->Button1->Visible() && Position < TQuestionCatalogue::EndPosition;
    Require(Form1->Buttoni->Visible() == Playing && Form1->Buttonn->Visible() == Playing,
            "the answer buttons show while the questions do");
    Require(!Shown(Form4) || Position == TQuestionCatalogue::EndPosition, "the result only at the end");
    HWND Active = GetActiveWindow();
    bool Ours = false;
    for (const TForm* Form : Application->Forms())
        Ours = Ours || (Shown(Form) && WindowOf(*Form).Handle() == Active);
    Require(Ours, "one of the program's shown windows is active");
}

// One action of a person in a hurry, among those the windows offer now.
void Act(std::mt19937& Random)
{
    std::vector<HWND> Buttons;
    std::vector<HWND> Windows;
    for (const TForm* Form : Application->Forms()) {
        if (!Shown(Form))
            continue;
        Windows.push_back(WindowOf(*Form).Handle());
        for (TComponent* Component : Form->Components())
            if (auto* Button = dynamic_cast<TButton*>(Component); Button && Button->Visible())
                Buttons.push_back(WindowOf(*Button));
    }
    HMENU Help = GetSubMenu(GetMenu(WindowOf(*Form1).Handle()), 0);
    switch (std::uniform_int_distribution<int>(0, 9)(Random)) {
    case 0:
        // A click into another of the program's windows activates it.
        SetActiveWindow(Windows[std::uniform_int_distribution<std::size_t>(0, Windows.size() - 1)(Random)]);
        break;
    case 1: {
        // "Help" or "About", past the separator.
        const int Item = std::uniform_int_distribution<int>(0, 1)(Random) * 2;
        SendMessageW(WindowOf(*Form1).Handle(), WM_COMMAND, GetMenuItemID(Help, Item), 0);
        break;
    }
    default:
        if (!Buttons.empty())
            SendMessageW(Buttons[std::uniform_int_distribution<std::size_t>(0, Buttons.size() - 1)(Random)], BM_CLICK,
                         0, 0);
        break;
    }
}

void PlayAtRandom(unsigned Seed)
{
    std::mt19937 Random(Seed);
    CreateProgramWindows();
    Application->ShowMainForm();
    for (int Action = 0; Action < 5000; ++Action) {
        CheckState();
        Act(Random);
    }
    std::fprintf(stderr, "the program did not end\n");
    std::_Exit(2);
}

class TWin32RandomUserTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(TWin32RandomUserTest, EndsWithStatusZeroAndStaysSound)
{
    EXPECT_EXIT(PlayAtRandom(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, TWin32RandomUserTest, ::testing::Values(1u, 2u, 3u));

} // namespace
