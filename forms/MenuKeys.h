// What the keys do to a window's main menu while the keyboard is in it, as the desktops' menus answer them.
//
// Plain C++, for a backend whose platform draws no menus of its own (the page): it knows the bar only as the
// entries' mnemonics and whether each entry and item can be chosen, and it says which entry is highlighted, whether
// its list is open, which of its items is highlighted, and what the key chose. It shows nothing and runs nothing:
// the backend shows the state and reports what was chosen. The desktops' own menus need none of it.
#pragma once

#include <vector>

// An entry on the bar, or an item in an entry's list, as the keyboard sees it.
struct TMenuEntry {
    // The mnemonic's letter in lower case, 0 for none.
    char32_t Mnemonic = 0;
    // False for a separator and for a hidden entry, which the keys pass over.
    bool Selectable = true;
    // The entry's drop-down list, top to bottom; none for a command.
    std::vector<TMenuEntry> Items;
};

// The keys that a menu answers; a letter comes with its character.
enum class TMenuKey : unsigned char { Up, Down, Left, Right, Enter, Escape, Letter, AltLetter, Other };

// Where the keyboard is in the menu. Entry is None while the menu is not in use; with Open false the entry is
// highlighted on the bar without its list (after Escape in the list, or on a command reached by Left or Right).
// Dropping: the lists were open as Left or Right reached a command, and the next entry with a list opens it again.
struct TMenuState {
    static constexpr int None = -1;
    int Entry = None;
    bool Open = false;
    int Item = None;
    bool Dropping = false;

    bool InUse() const noexcept { return Entry != None; }
    friend bool operator==(const TMenuState&, const TMenuState&) = default;
};

// What a key did.
struct TMenuOutcome {
    // The menu took the key: nothing else acts on it. A key that the menu leaves (an Alt with a letter that is no
    // mnemonic of the open list) has closed the menu first, and goes to the window.
    bool Taken = true;
    // An entry's list has just opened: that entry's OnClick runs.
    bool Opened = false;
    // A command was chosen: the entry's, or with Item an item of its list. The menu is closed.
    int Entry = TMenuState::None;
    int Item = TMenuState::None;
    // The keyboard has left the menu: the focus goes back where it was in the window.
    bool Left = false;

    bool Chose() const noexcept { return Entry != TMenuState::None; }
};

// The next entry that can be chosen from From, a step of +1 or -1, round the end; From None starts before the
// first (or after the last). None when no entry can be chosen.
int NextMenuEntry(const std::vector<TMenuEntry>& Entries, int From, int Step);
// The first entry that can be chosen whose mnemonic is Letter (lower case); None when there is none.
int MenuEntryByMnemonic(const std::vector<TMenuEntry>& Entries, char32_t Letter);

// Alt with a letter on a window whose menu is not in use: the bar's entry of that mnemonic opens its list with its
// first item highlighted, or, a command, is chosen. Not taken when no entry has the letter.
TMenuOutcome MenuMnemonic(const std::vector<TMenuEntry>& Bar, TMenuState& State, char32_t Letter);
// A press of Entry on the bar, by the pointer: opens its list without a highlight, closes the list that is open
// there already, or chooses the command.
TMenuOutcome MenuEntryPressed(const std::vector<TMenuEntry>& Bar, TMenuState& State, int Entry);
// The pointer onto Entry on the bar while a list is open, or after Left or Right left one for a command: the lists
// follow it, as they follow Left and Right, with no item highlighted. Nothing otherwise.
TMenuOutcome MenuEntryHovered(const std::vector<TMenuEntry>& Bar, TMenuState& State, int Entry);
// A key while the menu is in use. Letter is the character of a Letter or AltLetter key, in lower case.
TMenuOutcome MenuKey(const std::vector<TMenuEntry>& Bar, TMenuState& State, TMenuKey Key, char32_t Letter = 0);
