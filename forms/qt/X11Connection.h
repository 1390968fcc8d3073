// The X connections of the layer: Qt's, the screen the program is on, and the atoms asked for on them.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QWidget;

namespace X11 {

// A reply of the server, freed as xcb wants it.
template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

// Qt's connection to the X server; null without one (another platform, or before the application exists).
xcb_connection_t* QtConnection();

// Lost, which does not return, is called when Xlib finds Qt's connection to the X server broken, in place of the
// handler that Qt sets as it connects, which writes a line of Qt's and one of Xlib's and ends with status 1. Call
// it once the toolkit has connected.
void OnConnectionLost(void (*Lost)());

// How long the server waits before it repeats a key held down, in milliseconds; nothing without an X server or its
// keyboard extension. One round trip.
std::optional<std::uint32_t> KeyRepeatDelay();

// The root window of the screen that the display names (":0.1" is the second screen's), on which the program's
// windows are and where that screen's window manager listens; a display of several screens has a manager on each.
xcb_window_t Root(xcb_connection_t* C);

// The window's own X id; none while it has no native window.
xcb_window_t IdOf(const QWidget* Window);

// An atom asked for now and taken later, so that the requests of several are answered in one round trip; a
// request whose answer is never taken is discarded. Each atom is asked for once per connection, since asking is a
// round trip and the answer stays the same while the connection lasts.
class TAtomRequest {
public:
    TAtomRequest(xcb_connection_t* C, const char* Name);
    TAtomRequest(const TAtomRequest&) = delete;
    TAtomRequest& operator=(const TAtomRequest&) = delete;
    ~TAtomRequest();

    // XCB_ATOM_NONE when the server did not answer.
    xcb_atom_t Take();

private:
    xcb_connection_t* C_;
    std::pair<xcb_connection_t*, std::string> Key_;
    std::optional<xcb_intern_atom_cookie_t> Cookie_;
    xcb_atom_t Atom_ = XCB_ATOM_NONE;
};

// One atom, at once.
xcb_atom_t Atom(xcb_connection_t* C, const char* Name);

} // namespace X11
