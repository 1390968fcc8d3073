// The bases that every object of the layer shares.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

// The root of everything that can be the sender of an event.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

// A named part of a window: the window itself, a control or a menu item. The name is the one the window's
// layout gives it, and the one its window class binds it by.
class TComponent : public TObject {
public:
    const std::string& Name() const noexcept { return Name_; }
    void SetName(std::string Name) { Name_ = std::move(Name); }

private:
    std::string Name_;
};

// The handler of an event such as OnClick or OnActivate; it gets the object the event came from.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// The backend's halves of the application, the windows, controls and menus. Each backend defines them as it needs;
// the common part knows nothing of their inside and reaches them only through the platform API (forms/Backend.h),
// of which TPeerRelease, which destroys them, is a part.
class TApplicationPeer;
class TControlPeer;
class TFormPeer;
class TMenuItemPeer;
class TMenuPeer;

struct TPeerRelease {
    void operator()(TApplicationPeer* Peer) const noexcept;
    void operator()(TControlPeer* Peer) const noexcept;
    void operator()(TFormPeer* Peer) const noexcept;
    void operator()(TMenuItemPeer* Peer) const noexcept;
    void operator()(TMenuPeer* Peer) const noexcept;
};

// A peer, owned by its window, control or menu.
template <class T> using TPeerPtr = std::unique_ptr<T, TPeerRelease>;
