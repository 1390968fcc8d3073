#include "forms/win32/Menu.h"

namespace Win32 {

namespace {

// The commands' ids, far from the dialog manager's IDOK and IDCANCEL and from the controls' ids.
constexpr WORD FirstId = 1000;

} // namespace

struct TMenuBar::TItem {
    std::wstring Caption;
    bool Visible = true;
    std::function<void()> OnClick;
    WORD Id = 0;
    std::vector<TItem*> Items; // its drop-down list, top to bottom
    HMENU List = nullptr;      // the drop-down list built for it, while it has items
};

TMenuBar::TMenuBar() = default;

TMenuBar::~TMenuBar()
{
    if (Window_ && IsWindow(Window_))
        SetMenu(Window_, nullptr);
    if (Menu_)
        DestroyMenu(Menu_);
}

TMenuBar::TItem* TMenuBar::Add(TItem* Parent, std::wstring_view Caption, std::function<void()> OnClick)
{
    TItem* Item = Make(Caption, std::move(OnClick));
    Place(Item, Parent);
    return Item;
}

TMenuBar::TItem* TMenuBar::Make(std::wstring_view Caption, std::function<void()> OnClick)
{
    auto Item = std::make_unique<TItem>();
    Item->Caption = Caption;
    Item->OnClick = std::move(OnClick);
    Item->Id = static_cast<WORD>(FirstId + Items_.size());
    Items_.push_back(std::move(Item));
    return Items_.back().get();
}

void TMenuBar::Place(TItem* Item, TItem* Parent)
{
    (Parent ? Parent->Items : Bar_).push_back(Item);
    Changed();
}

void TMenuBar::Remove(TItem* Item)
{
    std::erase(Bar_, Item);
    for (const auto& Other : Items_)
        std::erase(Other->Items, Item);
    Item->Items.clear();
    Item->OnClick = {};
    // A window on the screen shows the menu without it at once; one that is not, as the process ends and its
    // windows are released, builds it again when it next needs it.
    Dirty_ = true;
    if (Window_ && IsWindowVisible(Window_))
        Changed();
}

void TMenuBar::SetCaption(TItem* Item, std::wstring_view Caption)
{
    Item->Caption = Caption;
    Changed();
}

void TMenuBar::SetVisible(TItem* Item, bool Visible)
{
    Item->Visible = Visible;
    Changed();
}

void TMenuBar::SetOnClick(TItem* Item, std::function<void()> OnClick)
{
    Item->OnClick = std::move(OnClick);
}

HMENU TMenuBar::Build(const TItem* Parent, bool Bar)
{
    HMENU Menu = Bar ? CreateMenu() : CreatePopupMenu();
    for (TItem* Item : Parent ? Parent->Items : Bar_) {
        if (!Item->Visible)
            continue;
        if (Item->Caption == L"-") {
            AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
        } else if (!Item->Items.empty()) {
            Item->List = Build(Item, false);
            AppendMenuW(Menu, MF_POPUP, reinterpret_cast<UINT_PTR>(Item->List), Item->Caption.c_str());
        } else {
            AppendMenuW(Menu, MF_STRING, Item->Id, Item->Caption.c_str());
        }
    }
    return Menu;
}

HMENU TMenuBar::Handle()
{
    if (Dirty_ || !Menu_) {
        HMENU Old = Menu_;
        for (const auto& Item : Items_)
            Item->List = nullptr;
        Menu_ = Build(nullptr, true);
        Dirty_ = false;
        if (Window_)
            SetMenu(Window_, Menu_);
        // A menu that no window shows any more is the program's to destroy, its lists with it.
        if (Old)
            DestroyMenu(Old);
    }
    return Menu_;
}

void TMenuBar::Attach(HWND Window)
{
    // Windows destroys the menu of a window that is destroyed: the window that showed it gives it back first.
    if (Window_ && Window_ != Window && IsWindow(Window_) && GetMenu(Window_) == Menu_)
        SetMenu(Window_, nullptr);
    Window_ = Window;
    if (Window_)
        SetMenu(Window_, Handle());
}

void TMenuBar::Changed()
{
    Dirty_ = true;
    if (Window_) {
        Handle();
        DrawMenuBar(Window_);
    }
}

bool TMenuBar::Command(WORD Id)
{
    const std::size_t Index = static_cast<std::size_t>(Id) - FirstId;
    if (Id < FirstId || Index >= Items_.size())
        return false;
    // Copied: the command may change the menu.
    const std::function<void()> Run = Items_[Index]->OnClick;
    if (Run)
        Run();
    return true;
}

void TMenuBar::Opening(HMENU List)
{
    for (const auto& Item : Items_)
        if (Item->List == List && List) {
            const std::function<void()> Run = Item->OnClick;
            if (Run)
                Run();
            return;
        }
}

} // namespace Win32
