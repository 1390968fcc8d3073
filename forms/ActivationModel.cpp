#include "forms/ActivationModel.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

TActivationModel::TActivationModel(TCallbacks Callbacks) : Callbacks_(std::move(Callbacks)) {}

// The order keeps room for every window, so that bringing one to the front never allocates and
// cannot fail halfway through a change.
TActivationModel::TWindowId TActivationModel::AddWindow(std::vector<TControlId> TabOrder)
{
    Order_.reserve(Windows_.size() + 1);
    Windows_.push_back(TWindow{.TabOrder = std::move(TabOrder)});
    return static_cast<TWindowId>(Windows_.size() - 1);
}

void TActivationModel::Show(TWindowId Window)
{
    RequireWindow(Window);
    Minimized_ = false;
    Activate(Window);
}

void TActivationModel::Hide(TWindowId Window)
{
    RequireWindow(Window);
    const auto Found = std::find(Order_.begin(), Order_.end(), Window);
    if (Found == Order_.end())
        return;
    Order_.erase(Found);
    if (Window != Active_)
        return;
    // The successor is the front-most window left, provided it can take input; while the error
    // box disables every window none can, and none becomes active.
    if (Order_.empty() || !Enabled(Order_.front())) {
        Active_ = None;
        return;
    }
    Active_ = Order_.front();
    if (Callbacks_.Activated)
        Callbacks_.Activated(Active_);
}

void TActivationModel::UserActivated(TWindowId Window)
{
    RequireWindow(Window);
    if (ModalBoxUp() || Minimized_ || !Visible(Window))
        return;
    Activate(Window);
}

void TActivationModel::UserFocused(TWindowId Window, TControlId Control)
{
    WindowAt(Window).LastFocused = Control;
}

void TActivationModel::BeginModalBox()
{
    ++BoxDepth_;
}

void TActivationModel::EndModalBox()
{
    if (BoxDepth_ > 0)
        --BoxDepth_;
}

void TActivationModel::Minimize()
{
    Minimized_ = true;
}

void TActivationModel::Restore()
{
    Minimized_ = false;
}

TActivationModel::TWindowId TActivationModel::Active() const
{
    return Active_;
}

bool TActivationModel::Minimized() const
{
    return Minimized_;
}

bool TActivationModel::ModalBoxUp() const
{
    return BoxDepth_ > 0;
}

bool TActivationModel::Visible(TWindowId Window) const
{
    RequireWindow(Window);
    return std::find(Order_.begin(), Order_.end(), Window) != Order_.end();
}

// Nothing but the error box disables a window of this program.
bool TActivationModel::Enabled(TWindowId Window) const
{
    RequireWindow(Window);
    return !ModalBoxUp();
}

const std::vector<TActivationModel::TWindowId>& TActivationModel::FrontToBack() const
{
    return Order_;
}

TActivationModel::TControlId TActivationModel::FocusTarget(TWindowId Window) const
{
    const TWindow& Entry = WindowAt(Window);
    if (Entry.LastFocused != None && CanFocus(Window, Entry.LastFocused))
        return Entry.LastFocused;
    const auto First = std::find_if(Entry.TabOrder.begin(), Entry.TabOrder.end(),
                                    [&](TControlId Control) { return CanFocus(Window, Control); });
    return First == Entry.TabOrder.end() ? None : *First;
}

TActivationModel::TWindow& TActivationModel::WindowAt(TWindowId Window)
{
    RequireWindow(Window);
    return Windows_[static_cast<std::size_t>(Window)];
}

const TActivationModel::TWindow& TActivationModel::WindowAt(TWindowId Window) const
{
    RequireWindow(Window);
    return Windows_[static_cast<std::size_t>(Window)];
}

void TActivationModel::RequireWindow(TWindowId Window) const
{
    if (Window < 0 || static_cast<std::size_t>(Window) >= Windows_.size())
        throw std::out_of_range("no window with id " + std::to_string(Window));
}

bool TActivationModel::CanFocus(TWindowId Window, TControlId Control) const
{
    return !Callbacks_.CanFocus || Callbacks_.CanFocus(Window, Control);
}

void TActivationModel::BringToFront(TWindowId Window) noexcept
{
    const auto Found = std::find(Order_.begin(), Order_.end(), Window);
    if (Found == Order_.end())
        Order_.insert(Order_.begin(), Window);
    else
        std::rotate(Order_.begin(), Found, Found + 1);
}

// The common end of Show and of a user's activation: the window comes to the front, and its
// handler runs last, only when the activation is a change.
void TActivationModel::Activate(TWindowId Window)
{
    const bool Changed = Window != Active_;
    BringToFront(Window);
    Active_ = Window;
    if (Changed && Callbacks_.Activated)
        Callbacks_.Activated(Window);
}
