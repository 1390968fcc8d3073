/*
 * Steps a menu's state through keys and pointer events and tells the caller what to show or run.
 * The caller owns the TMenuState, which is changed in place; its indices refer to the Bar passed
 * with each call. MenuMnemonic and MenuEntryPressed can bring an idle menu into use, MenuKey and
 * MenuEntryHovered carry on from there, and choosing or leaving resets the state. A default
 * outcome means that the event was taken and at most the highlight moved or a list closed.
 */
#include "forms/MenuKeys.h"

#include <cstddef>

namespace {

constexpr int None = TMenuState::None;

bool HasList(const TMenuEntry& Entry)
{
    return !Entry.Items.empty();
}

// The entry's list open, with its first item highlighted, as a mnemonic or an arrow key opens it.
TMenuOutcome OpenList(const std::vector<TMenuEntry>& Bar, TMenuState& State, int Entry)
{
    // Searching from None passes over a leading separator; Item stays None when no item can be
    // chosen.
    State = {Entry, true, NextMenuEntry(Bar[static_cast<std::size_t>(Entry)].Items, None, 1), false};
    TMenuOutcome Outcome;
    Outcome.Opened = true;
    return Outcome;
}

// A command chosen closes the menu, and the keyboard goes back to the window.
TMenuOutcome Choose(TMenuState& State, int Entry, int Item)
{
    // Entry and Item came by value, so this reset does not touch them even when the caller passed
    // State.Entry and State.Item.
    State = {};
    TMenuOutcome Outcome;
    Outcome.Entry = Entry;
    Outcome.Item = Item;
    Outcome.Left = true;
    return Outcome;
}

// Closes the menu with nothing chosen; Taken false passes the key on to the window.
TMenuOutcome Leave(TMenuState& State, bool Taken)
{
    State = {};
    TMenuOutcome Outcome;
    Outcome.Taken = Taken;
    Outcome.Left = true;
    return Outcome;
}

// The entry's own: its list opens, or the command is chosen.
TMenuOutcome Enter(const std::vector<TMenuEntry>& Bar, TMenuState& State, int Entry)
{
    if (HasList(Bar[static_cast<std::size_t>(Entry)]))
        return OpenList(Bar, State, Entry);
    return Choose(State, Entry, None);
}

// Left or Right: the neighbouring entry on the bar, round its ends. Its list opens where the lists were open; a
// command is only highlighted.
TMenuOutcome Beside(const std::vector<TMenuEntry>& Bar, TMenuState& State, int Step)
{
    const int Next = NextMenuEntry(Bar, State.Entry, Step);
    // Remembers open lists across a command: from an open list, Right onto a command sets
    // Dropping, and Right again onto an entry with a list opens it.
    const bool Dropping = State.Open || State.Dropping;
    // With one selectable entry the search comes back to it, and its open list keeps its
    // highlight.
    if (Next == None || Next == State.Entry)
        return {};
    if (Dropping && HasList(Bar[static_cast<std::size_t>(Next)]))
        return OpenList(Bar, State, Next);
    State = {Next, false, None, Dropping};
    return {};
}

} // namespace

int NextMenuEntry(const std::vector<TMenuEntry>& Entries, int From, int Step)
{
    const int Count = static_cast<int>(Entries.size());
    if (Count == 0)
        return None;
    // With three entries, None starts at 2 for a step of +1, so index 0 is tried first, and at 0
    // for -1, so index 2 is.
    const int Start = From == None ? (Step > 0 ? Count - 1 : 0) : From;
    for (int Moved = 1; Moved <= Count; ++Moved) {
        // The remainder takes the dividend's sign: from 0 by -1 among three it is -1, which the
        // added Count turns into 2.
        const int At = ((Start + Step * Moved) % Count + Count) % Count;
        if (Entries[static_cast<std::size_t>(At)].Selectable)
            return At;
    }
    return None;
}

int MenuEntryByMnemonic(const std::vector<TMenuEntry>& Entries, char32_t Letter)
{
    // Entries without a mnemonic hold 0, so a zero Letter would match one of them.
    if (Letter == 0)
        return None;
    for (std::size_t At = 0; At < Entries.size(); ++At)
        if (Entries[At].Selectable && Entries[At].Mnemonic == Letter)
            return static_cast<int>(At);
    return None;
}

TMenuOutcome MenuMnemonic(const std::vector<TMenuEntry>& Bar, TMenuState& State, char32_t Letter)
{
    const int Entry = MenuEntryByMnemonic(Bar, Letter);
    if (Entry == None) {
        TMenuOutcome Outcome;
        Outcome.Taken = false;
        return Outcome;
    }
    return Enter(Bar, State, Entry);
}

TMenuOutcome MenuEntryPressed(const std::vector<TMenuEntry>& Bar, TMenuState& State, int Entry)
{
    if (Entry < 0 || Entry >= static_cast<int>(Bar.size()) || !Bar[static_cast<std::size_t>(Entry)].Selectable)
        return {};
    if (!HasList(Bar[static_cast<std::size_t>(Entry)]))
        return Choose(State, Entry, None);
    // Only an open list closes on a press; an entry merely highlighted on the bar opens below.
    if (State.Entry == Entry && State.Open)
        return Leave(State, true);
    State = {Entry, true, None, false};
    TMenuOutcome Outcome;
    Outcome.Opened = true;
    return Outcome;
}

TMenuOutcome MenuEntryHovered(const std::vector<TMenuEntry>& Bar, TMenuState& State, int Entry)
{
    // Staying on the current entry changes nothing, so a highlighted item is kept.
    if (!(State.Open || State.Dropping) || Entry == State.Entry || Entry < 0 || Entry >= static_cast<int>(Bar.size()) ||
        !Bar[static_cast<std::size_t>(Entry)].Selectable)
        return {};
    if (!HasList(Bar[static_cast<std::size_t>(Entry)])) {
        State = {Entry, false, None, true};
        return {};
    }
    State = {Entry, true, None, false};
    TMenuOutcome Outcome;
    Outcome.Opened = true;
    return Outcome;
}

TMenuOutcome MenuKey(const std::vector<TMenuEntry>& Bar, TMenuState& State, TMenuKey Key, char32_t Letter)
{
    // A bar that has become shorter than the stored entry ends the menu's use before the index is
    // applied.
    if (!State.InUse() || State.Entry >= static_cast<int>(Bar.size())) {
        State = {};
        TMenuOutcome Outcome;
        Outcome.Taken = false;
        return Outcome;
    }
    const std::vector<TMenuEntry>& Items = Bar[static_cast<std::size_t>(State.Entry)].Items;
    if (State.Open) {
        switch (Key) {
        case TMenuKey::Up:
        case TMenuKey::Down:
            // After a pointer press no item is highlighted, so Down goes to the first selectable
            // item and Up to the last.
            State.Item = NextMenuEntry(Items, State.Item, Key == TMenuKey::Down ? 1 : -1);
            return {};
        case TMenuKey::Enter:
            return State.Item == None ? TMenuOutcome{} : Choose(State, State.Entry, State.Item);
        case TMenuKey::Letter:
        case TMenuKey::AltLetter: {
            const int Item = MenuEntryByMnemonic(Items, Letter);
            if (Item != None)
                return Choose(State, State.Entry, Item);
            // Alt with the open entry's own letter leaves its list as it is; another is the window's (a button's
            // mnemonic, another entry of the bar), and the list closes first.
            if (Key == TMenuKey::Letter || MenuEntryByMnemonic(Bar, Letter) == State.Entry)
                return {};
            return Leave(State, false);
        }
        case TMenuKey::Escape:
            // Only the list closes here; a second Escape, with the entry still highlighted, leaves
            // the menu.
            State = {State.Entry, false, None, false};
            return {};
        case TMenuKey::Left:
        case TMenuKey::Right:
            return Beside(Bar, State, Key == TMenuKey::Right ? 1 : -1);
        case TMenuKey::Other:
            return {};
        }
        return {};
    }
    switch (Key) {
    case TMenuKey::Left:
    case TMenuKey::Right:
        return Beside(Bar, State, Key == TMenuKey::Right ? 1 : -1);
    case TMenuKey::Up:
    case TMenuKey::Down:
        return HasList(Bar[static_cast<std::size_t>(State.Entry)]) ? OpenList(Bar, State, State.Entry) : TMenuOutcome{};
    case TMenuKey::Enter:
        return Enter(Bar, State, State.Entry);
    case TMenuKey::Letter:
    case TMenuKey::AltLetter: {
        const int Entry = MenuEntryByMnemonic(Bar, Letter);
        if (Entry != None)
            return Enter(Bar, State, Entry);
        // An unmatched plain letter is swallowed and the menu stays; with Alt the menu closes and
        // the window gets the key.
        return Key == TMenuKey::Letter ? TMenuOutcome{} : Leave(State, false);
    }
    case TMenuKey::Escape:
        return Leave(State, true);
    case TMenuKey::Other:
        return {};
    }
    return {};
}
