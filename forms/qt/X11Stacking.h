// How the X server stacks the program's windows, restacking that asks the window manager for one move, and what
// the layer asks of the server and the manager about the focus.
#pragma once

#include <QMargins>

#include <optional>
#include <vector>

class QWidget;

namespace X11 {

struct TStackingOrders {
    // The program's windows front-most first, as the server stacks them; empty without an X server (then the
    // layer goes by what it asked for last).
    std::vector<QWidget*> Server;
    // The same as the window manager lists them in _NET_CLIENT_LIST_STACKING, which pagers and taskbars read:
    // icewm does not update it when it raises a window that is clicked, fluxbox not at all when it restacks.
    std::vector<QWidget*> Listed;
};

// Both orders of these windows, read together: as a rule in one round trip.
TStackingOrders StackingOrders(const std::vector<QWidget*>& Windows);

// Asks the window manager to put the window right below Sibling, or on top of every window when Sibling is
// null: one request, through _NET_RESTACK_WINDOW where the manager supports it.
void Restack(QWidget* Window, QWidget* Sibling);

// Whether the X server's input focus is on no client window (none, a root, the pointer's window, or a window of
// a manager's own that names no client active), as a window manager leaves it when it picks no successor, and as
// the manager of another screen of the display takes it up.
bool FocusOnNoWindow();

// Whether the X server's input focus is on the window itself, as the window manager puts it when it gives the
// window the keyboard; Qt learns of that some time later.
bool HoldsInputFocus(const QWidget* Window);

// Whether the window manager has minimised the window (its WM_STATE is iconic), as it may have done already when
// the program learns of the focus that the manager passed on before.
bool Iconic(const QWidget* Window);

// Whether the window manager grants no client's activation request: weston's, which hands the focus only to a
// window that it maps or that the user clicks, and takes back any focus that a client sets itself.
bool ManagerIgnoresActivation();

// The frame that the window manager draws around the window (left, top, right, bottom), where the manager tells
// it neither in _NET_FRAME_EXTENTS nor by a configure notification after framing it, so that Qt never learns of
// it: weston's, whose frame window also holds the frame's shadow. Nothing under any other manager; no margins
// while the window is not framed.
std::optional<QMargins> UnreportedFrame(const QWidget* Window);

// Whether Event, one of Qt's xcb events, tells that the window manager has set or changed the window's
// _NET_FRAME_EXTENTS.
bool FrameExtentsChanged(const QWidget* Window, const void* Event);

// Whether the window manager has put the window into a frame window of its own: its parent is not the root.
bool Reparented(const QWidget* Window);

} // namespace X11
