#include "forms/ActivationModel.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

TActivationModel::TActivationModel(TCallbacks Callbacks) : FCallbacks(std::move(Callbacks)) {}

// The order keeps room for every window, so that bringing one to the front never allocates and
// cannot fail halfway through a change.
TActivationModel::TWindowId TActivationModel::AddWindow(std::vector<TControlId> TabOrder)
{
    FOrder.reserve(FWindows.size() + 1);
    FWindows.push_back(TWindow{.TabOrder = std::move(TabOrder)});
    return static_cast<TWindowId>(FWindows.size() - 1);
}

void TActivationModel::Show(TWindowId Window)
{
    RequireWindow(Window);
    FMinimized = false;
    Activate(Window);
}

void TActivationModel::Hide(TWindowId Window)
{
    RequireWindow(Window);
    const auto Found = std::ranges::find(FOrder, Window);
    if (Found == FOrder.end())
        return;
    FOrder.erase(Found);
    if (Window != FActive)
        return;
    // The successor is the front-most window left, provided it can take input; while the error
    // box disables every window none can, and none becomes active.
    if (FOrder.empty() || !Enabled(FOrder.front())) {
        FActive = None;
        FHasFocus = false;
        return;
    }
    FActive = FOrder.front();
    FHasFocus = !FMinimized;
    if (FCallbacks.Activated)
        FCallbacks.Activated(FActive);
}

void TActivationModel::UserActivated(TWindowId Window)
{
    RequireWindow(Window);
    if (ModalBoxUp() || FMinimized || !Visible(Window))
        return;
    Activate(Window);
}

void TActivationModel::ProgramDeactivated()
{
    FHasFocus = false;
}

void TActivationModel::UserFocused(TWindowId Window, TControlId Control)
{
    WindowAt(Window).LastFocused = Control;
}

void TActivationModel::BeginModalBox()
{
    ++FBoxDepth;
}

// Dismissing the box takes a click or a key in it, so the program has the focus again.
void TActivationModel::EndModalBox()
{
    if (FBoxDepth == 0)
        return;
    if (--FBoxDepth == 0)
        FHasFocus = FActive != None && !FMinimized;
}

void TActivationModel::Minimize()
{
    FMinimized = true;
    FHasFocus = false;
}

void TActivationModel::Restore()
{
    if (!FMinimized)
        return;
    FMinimized = false;
    FHasFocus = FActive != None;
}

TActivationModel::TWindowId TActivationModel::Active() const
{
    return FActive;
}

bool TActivationModel::ProgramHasFocus() const
{
    return FHasFocus;
}

bool TActivationModel::Minimized() const
{
    return FMinimized;
}

bool TActivationModel::ModalBoxUp() const
{
    return FBoxDepth > 0;
}

bool TActivationModel::Visible(TWindowId Window) const
{
    RequireWindow(Window);
    return std::ranges::find(FOrder, Window) != FOrder.end();
}

// Nothing but the error box disables a window of this program.
bool TActivationModel::Enabled(TWindowId Window) const
{
    RequireWindow(Window);
    return !ModalBoxUp();
}

const std::vector<TActivationModel::TWindowId>& TActivationModel::FrontToBack() const
{
    return FOrder;
}

TActivationModel::TControlId TActivationModel::FocusTarget(TWindowId Window) const
{
    const TWindow& Entry = WindowAt(Window);
    if (Entry.LastFocused != None && CanFocus(Window, Entry.LastFocused))
        return Entry.LastFocused;
    const auto First =
        std::ranges::find_if(Entry.TabOrder, [&](TControlId Control) { return CanFocus(Window, Control); });
    return First == Entry.TabOrder.end() ? None : *First;
}

TActivationModel::TWindow& TActivationModel::WindowAt(TWindowId Window)
{
    RequireWindow(Window);
    return FWindows[static_cast<std::size_t>(Window)];
}

const TActivationModel::TWindow& TActivationModel::WindowAt(TWindowId Window) const
{
    RequireWindow(Window);
    return FWindows[static_cast<std::size_t>(Window)];
}

void TActivationModel::RequireWindow(TWindowId Window) const
{
    if (Window < 0 || static_cast<std::size_t>(Window) >= FWindows.size())
        throw std::out_of_range("no window with id " + std::to_string(Window));
}

bool TActivationModel::CanFocus(TWindowId Window, TControlId Control) const
{
    return !FCallbacks.CanFocus || FCallbacks.CanFocus(Window, Control);
}

void TActivationModel::BringToFront(TWindowId Window) noexcept
{
    const auto Found = std::ranges::find(FOrder, Window);
    if (Found == FOrder.end())
        FOrder.insert(FOrder.begin(), Window);
    else
        std::rotate(FOrder.begin(), Found, Found + 1);
}

// The common end of Show and of a user's activation: the window comes to the front with the
// focus, and its handler runs last, only when the activation is a change.
void TActivationModel::Activate(TWindowId Window)
{
    const bool Changed = Window != FActive;
    BringToFront(Window);
    FActive = Window;
    FHasFocus = true;
    if (Changed && FCallbacks.Activated)
        FCallbacks.Activated(Window);
}
