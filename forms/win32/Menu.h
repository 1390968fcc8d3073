// A window's main menu on Win32: the menu bar and its drop-down lists, as Windows' own menus.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Win32 {

// The items of a menu bar, in a tree: an item with items of its own opens them as a drop-down list; one without is
// a command, on the bar itself too. A caption's '&' marks the mnemonic (Alt with the letter opens or runs the item
// on the bar, the letter alone in an open list); the caption "-" makes a separator. No shortcut keys. A hidden item
// is left out. Windows keeps the menu as it was built: a change builds it again and the window shows the new one.
class TMenuBar {
public:
    struct TItem;

    TMenuBar();
    ~TMenuBar();
    TMenuBar(const TMenuBar&) = delete;
    TMenuBar& operator=(const TMenuBar&) = delete;

    // An item at the end of the bar (Parent nullptr) or of Parent's list. OnClick runs when the command is chosen,
    // or when the item's list opens.
    TItem* Add(TItem* Parent, std::wstring_view Caption, std::function<void()> OnClick = {});
    // An item on no menu yet, and its place at the end of the bar (Parent nullptr) or of Parent's list: an item is
    // made whole before it is put in its place.
    TItem* Make(std::wstring_view Caption = {}, std::function<void()> OnClick = {});
    void Place(TItem* Item, TItem* Parent);
    // Takes an item off the bar or its parent's list, for good: its command runs nothing any more.
    void Remove(TItem* Item);
    void SetCaption(TItem* Item, std::wstring_view Caption);
    void SetVisible(TItem* Item, bool Visible);
    void SetOnClick(TItem* Item, std::function<void()> OnClick);

    // The menu as Windows keeps it now.
    HMENU Handle();
    // The window that shows it (nullptr for none), which takes the new menu at each change.
    void Attach(HWND Window);

    // From the window's WM_COMMAND of a menu: runs the command of that id; false when the id is no item's.
    bool Command(WORD Id);
    // From the window's WM_INITMENUPOPUP: runs the OnClick of the item whose list opens.
    void Opening(HMENU List);

private:
    HMENU Build(const TItem* Parent, bool Bar);
    void Changed();

    // Every item made, by its command's id, and the items on the bar.
    std::vector<std::unique_ptr<TItem>> Items_;
    std::vector<TItem*> Bar_;
    HMENU Menu_ = nullptr;
    HWND Window_ = nullptr;
    bool Dirty_ = true;
};

} // namespace Win32
