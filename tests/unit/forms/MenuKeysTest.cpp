// The keys in a main menu, as the desktops' menus answer them: rows of key sequences from a closed menu, each with
// where the keyboard ends up and what was chosen.
#include "forms/MenuKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int None = TMenuState::None;

// The program's bar: "&Help" with "Help", a separator and "About" (no mnemonics), then the command "E&xit".
const std::vector<TMenuEntry> ProgramBar = {
    {U'h', true, {{0, true, {}}, {0, false, {}}, {0, true, {}}}},
    {U'x', true, {}},
};

// Two lists with mnemonics and a command between them: "&File" with "&Open", a separator, a hidden "&Save" and
// "&Quit"; the command "&Run"; "&Edit" with "&Copy".
const std::vector<TMenuEntry> TwoLists = {
    {U'f', true, {{U'o', true, {}}, {0, false, {}}, {U's', false, {}}, {U'q', true, {}}}},
    {U'r', true, {}},
    {U'e', true, {{U'c', true, {}}}},
};

struct TRow {
    const char* Name;
    const std::vector<TMenuEntry>* Bar;
    // Keys by name: Alt+x, Up, Down, Left, Right, Enter, Escape, Tab, a plain letter, or Press0 (a press of bar entry
    // 0).
    std::vector<std::string_view> Keys;
    TMenuState Expected;
    // The command that the last key chose, as entry and item, and whether the last key was the menu's.
    int ChosenEntry = None;
    int ChosenItem = None;
    bool Taken = true;
    // Whether the last key opened a list, and whether the keyboard left the menu with it.
    bool Opened = false;
    bool Left = false;
};

TMenuOutcome Press(const std::vector<TMenuEntry>& Bar, TMenuState& State, std::string_view Key)
{
    if (Key.starts_with("Alt+")) {
        const char32_t Letter = static_cast<unsigned char>(Key[4]);
        return State.InUse() ? MenuKey(Bar, State, TMenuKey::AltLetter, Letter) : MenuMnemonic(Bar, State, Letter);
    }
    if (Key.starts_with("Press"))
        return MenuEntryPressed(Bar, State, Key[5] - '0');
    if (Key.starts_with("Over"))
        return MenuEntryHovered(Bar, State, Key[4] - '0');
    if (Key.size() == 1)
        return MenuKey(Bar, State, TMenuKey::Letter, static_cast<unsigned char>(Key[0]));
    const TMenuKey Named = Key == "Up"       ? TMenuKey::Up
                           : Key == "Down"   ? TMenuKey::Down
                           : Key == "Left"   ? TMenuKey::Left
                           : Key == "Right"  ? TMenuKey::Right
                           : Key == "Enter"  ? TMenuKey::Enter
                           : Key == "Escape" ? TMenuKey::Escape
                                             : TMenuKey::Other;
    return MenuKey(Bar, State, Named);
}

const TRow Rows[] = {
    // Opened by its mnemonic, the list highlights its first item; Enter chooses it.
    {"MnemonicHighlightsTheFirstItem", &ProgramBar, {"Alt+h"}, {0, true, 0}, None, None, true, true},
    {"EnterChoosesTheFirstItem", &ProgramBar, {"Alt+h", "Enter"}, {}, 0, 0, true, false, true},
    // Down passes over the separator, and both ways go round the ends.
    {"DownSkipsTheSeparator", &ProgramBar, {"Alt+h", "Down", "Enter"}, {}, 0, 2, true, false, true},
    {"DownGoesRoundTheEnd", &ProgramBar, {"Alt+h", "Down", "Down"}, {0, true, 0}},
    {"UpGoesRoundTheTop", &ProgramBar, {"Alt+h", "Up"}, {0, true, 2}},
    {"UpFromTheLastSkipsTheSeparator", &ProgramBar, {"Alt+h", "Up", "Up"}, {0, true, 0}},
    // A letter that no item has does nothing; Alt with the open entry's own letter neither.
    {"AnUnknownLetterDoesNothing", &ProgramBar, {"Alt+h", "Down", "q"}, {0, true, 2}},
    {"AltWithTheOpenEntrysLetterKeepsTheList", &ProgramBar, {"Alt+h", "Down", "Alt+h"}, {0, true, 2}},
    // Alt with a letter of the window's closes the list and leaves the key to the window: a button's, or the
    // command on the bar.
    {"AltWithAButtonsLetterClosesTheList", &ProgramBar, {"Alt+h", "Alt+n"}, {}, None, None, false, false, true},
    // Escape closes the list and leaves the entry highlighted on the bar, where Enter opens it again; a second
    // Escape leaves the menu.
    {"EscapeLeavesTheEntryOnTheBar", &ProgramBar, {"Alt+h", "Escape"}, {0, false, None}},
    {"EnterOnTheBarOpensTheListAgain", &ProgramBar, {"Alt+h", "Escape", "Enter"}, {0, true, 0}, None, None, true, true},
    {"DownOnTheBarOpensTheList", &ProgramBar, {"Alt+h", "Escape", "Down"}, {0, true, 0}, None, None, true, true},
    {"ASecondEscapeLeavesTheMenu", &ProgramBar, {"Alt+h", "Escape", "Escape"}, {}, None, None, true, false, true},
    // Right reaches the command, highlighted on the bar; Enter chooses it; Right again opens the list.
    {"RightHighlightsTheCommand", &ProgramBar, {"Alt+h", "Right"}, {1, false, None, true}},
    {"EnterChoosesTheHighlightedCommand", &ProgramBar, {"Alt+h", "Right", "Enter"}, {}, 1, None, true, false, true},
    {"RightGoesRoundToTheList", &ProgramBar, {"Alt+h", "Right", "Right"}, {0, true, 0}, None, None, true, true},
    {"LeftGoesRoundToo", &ProgramBar, {"Alt+h", "Left"}, {1, false, None, true}},
    // The command's mnemonic is chosen at once, also from the open list.
    {"TheCommandsMnemonic", &ProgramBar, {"Alt+x"}, {}, 1, None, true, false, true},
    {"TheCommandsMnemonicFromTheList", &ProgramBar, {"Alt+h", "Alt+x"}, {}, None, None, false, false, true},
    {"ALetterNoEntryHasIsNotTheMenus", &ProgramBar, {"Alt+q"}, {}, None, None, false},
    // A press opens the list without a highlight, where Enter does nothing and Down starts at the top; a second
    // press closes it.
    {"APressHighlightsNothing", &ProgramBar, {"Press0"}, {0, true, None}, None, None, true, true},
    {"EnterAfterAPressDoesNothing", &ProgramBar, {"Press0", "Enter"}, {0, true, None}},
    {"DownAfterAPressHighlightsTheFirst", &ProgramBar, {"Press0", "Down"}, {0, true, 0}},
    {"UpAfterAPressHighlightsTheLast", &ProgramBar, {"Press0", "Up"}, {0, true, 2}},
    {"ASecondPressCloses", &ProgramBar, {"Press0", "Press0"}, {}, None, None, true, false, true},
    {"APressOfTheCommandChoosesIt", &ProgramBar, {"Press1"}, {}, 1, None, true, false, true},
    // The pointer along the bar takes the lists with it while one is open, and only then.
    {"ThePointerOntoTheCommand", &ProgramBar, {"Alt+h", "Over1"}, {1, false, None, true}},
    {"ThePointerBackOpensTheList", &ProgramBar, {"Alt+h", "Over1", "Over0"}, {0, true, None}, None, None, true, true},
    {"ThePointerOnTheBarAloneDoesNothing", &ProgramBar, {"Alt+h", "Escape", "Over1"}, {0, false, None}},
    {"ThePointerOntoAnotherList", &TwoLists, {"Press0", "Over2"}, {2, true, None}, None, None, true, true},
    // Keys that the menu has no use for are its own all the same while it is open.
    {"OtherKeysAreTheMenus", &ProgramBar, {"Alt+h", "Tab"}, {0, true, 0}},

    // A letter in the open list chooses the item of that mnemonic, plainly or with Alt; a hidden one is passed
    // over by the letter and by the arrows.
    {"AnItemsLetterChoosesIt", &TwoLists, {"Alt+f", "q"}, {}, 0, 3, true, false, true},
    {"AnItemsLetterWithAlt", &TwoLists, {"Alt+f", "Alt+o"}, {}, 0, 0, true, false, true},
    {"AHiddenItemsLetterDoesNothing", &TwoLists, {"Alt+f", "s"}, {0, true, 0}},
    {"DownSkipsTheHiddenItem", &TwoLists, {"Alt+f", "Down"}, {0, true, 3}},
    // Right and Left go along the bar: past the command, the next list opens where the lists were open.
    {"RightFromAListToTheCommand", &TwoLists, {"Alt+f", "Right"}, {1, false, None, true}},
    {"RightOnToTheNextList", &TwoLists, {"Alt+f", "Right", "Right"}, {2, true, 0}, None, None, true, true},
    {"LeftFromTheFirstToTheLast", &TwoLists, {"Alt+f", "Left"}, {2, true, 0}, None, None, true, true},
    // On the bar after Escape, Right only moves the highlight; a letter there is an entry's.
    {"RightOnTheBarOnlyMoves", &TwoLists, {"Alt+f", "Escape", "Right", "Right"}, {2, false, None}},
    {"ALetterOnTheBarOpensItsEntry", &TwoLists, {"Alt+f", "Escape", "e"}, {2, true, 0}, None, None, true, true},
    {"ALetterOnTheBarChoosesACommand", &TwoLists, {"Alt+f", "Escape", "r"}, {}, 1, None, true, false, true},
    {"AltWithAnotherEntrysLetterFromAList", &TwoLists, {"Alt+f", "Alt+e"}, {}, None, None, false, false, true},
};

class MenuKeys : public testing::TestWithParam<TRow> {};

TEST_P(MenuKeys, EndWhereTheDesktopsMenusDo)
{
    const TRow& Row = GetParam();
    TMenuState State;
    TMenuOutcome Last;
    for (const std::string_view Key : Row.Keys)
        Last = Press(*Row.Bar, State, Key);
    EXPECT_EQ(State.Entry, Row.Expected.Entry);
    EXPECT_EQ(State.Open, Row.Expected.Open);
    EXPECT_EQ(State.Item, Row.Expected.Item);
    EXPECT_EQ(State.Dropping, Row.Expected.Dropping);
    EXPECT_EQ(Last.Entry, Row.ChosenEntry);
    EXPECT_EQ(Last.Item, Row.ChosenItem);
    EXPECT_EQ(Last.Taken, Row.Taken);
    EXPECT_EQ(Last.Opened, Row.Opened);
    EXPECT_EQ(Last.Left, Row.Left);
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuKeys, testing::ValuesIn(Rows),
                         [](const testing::TestParamInfo<TRow>& Info) { return std::string(Info.param.Name); });

TEST(MenuKeys, NoEntryCanBeChosen)
{
    const std::vector<TMenuEntry> Separators = {{0, false, {}}, {0, false, {}}};
    EXPECT_EQ(NextMenuEntry(Separators, None, 1), None);
    EXPECT_EQ(NextMenuEntry({}, None, -1), None);
    EXPECT_EQ(MenuEntryByMnemonic(Separators, 0), None);
}

} // namespace
