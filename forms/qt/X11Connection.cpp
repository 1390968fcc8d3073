/*
 * Reaches the X server through Qt's connection and looks up what other code needs there: root
 * window, window ids, key repeat delay and atoms. Without an application on X11, the functions
 * that go through Qt return null or nothing. Atoms live in one process-wide map keyed by
 * connection and name; a request consults it first, asks the server only on a miss, and Take
 * stores the answer.
 */
#include "forms/qt/X11Connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <cstring>
#include <map>

// Last: Xlib's macros (None, Bool, Status ...) would clash with Qt's names.
#include <X11/XKBlib.h>

namespace X11 {

namespace {

// Never destroyed: windows may still be shown, hidden or restacked while the process ends.
std::map<std::pair<xcb_connection_t*, std::string>, xcb_atom_t>& KnownAtoms()
{
    static auto& Known = *new std::map<std::pair<xcb_connection_t*, std::string>, xcb_atom_t>;
    return Known;
}

// The screen that DISPLAY names, as xcb_connect and Qt take it: the first when it names none.
int ScreenNumber()
{
    static const int Number = [] {
        char* Host = nullptr;
        int Display = 0;
        int Screen = 0;
        if (!xcb_parse_display(nullptr, &Host, &Display, &Screen))
            Screen = 0;
        std::free(Host);
        return Screen;
    }();
    return Number;
}

void (*LostCall)() = nullptr;

int OnIoError(Display*)
{
    LostCall();
    return 0;
}

} // namespace

void OnConnectionLost(void (*Lost)())
{
    // Set before the handler is installed, since OnIoError calls it without a null check.
    LostCall = Lost;
    XSetIOErrorHandler(OnIoError);
}

xcb_connection_t* QtConnection()
{
    auto* Native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return Native ? Native->connection() : nullptr;
}

std::optional<std::uint32_t> KeyRepeatDelay()
{
    auto* Native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* Xlib = Native ? Native->display() : nullptr;
    unsigned Delay = 0;
    unsigned Interval = 0;
    // A delay of zero counts as no answer.
    if (!Xlib || !XkbGetAutoRepeatRate(Xlib, XkbUseCoreKbd, &Delay, &Interval) || Delay == 0)
        return std::nullopt;
    return Delay;
}

xcb_window_t Root(xcb_connection_t* C)
{
    xcb_screen_iterator_t It = xcb_setup_roots_iterator(xcb_get_setup(C));
    const xcb_window_t First = It.data->root;
    for (int Screen = ScreenNumber(); Screen > 0 && It.rem > 0; --Screen)
        xcb_screen_next(&It);
    // A number past the last screen falls back to the first: with 2 on a two-screen display, rem
    // drops from 2 to 0.
    return It.rem > 0 ? It.data->root : First;
}

xcb_window_t IdOf(const QWidget* Window)
{
    // windowHandle() is tested first because winId() would itself create the native window.
    return Window && Window->windowHandle() ? static_cast<xcb_window_t>(Window->winId())
                                            : xcb_window_t{XCB_WINDOW_NONE};
}

TAtomRequest::TAtomRequest(xcb_connection_t* C, const char* Name) : C_(C), Key_(C, Name)
{
    if (const auto It = KnownAtoms().find(Key_); It != KnownAtoms().end())
        Atom_ = It->second;
    else
        Cookie_ = xcb_intern_atom(C, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name);
}

TAtomRequest::~TAtomRequest()
{
    // Without this, an untaken reply would stay queued in the connection.
    if (Cookie_)
        xcb_discard_reply(C_, Cookie_->sequence);
}

xcb_atom_t TAtomRequest::Take()
{
    if (!Cookie_)
        return Atom_;
    TReply<xcb_intern_atom_reply_t> Reply(xcb_intern_atom_reply(C_, *Cookie_, nullptr), &std::free);
    // The reply is consumed, so the destructor must not discard it, and a second Take returns
    // Atom_.
    Cookie_.reset();
    // A failure is not stored in the map, so a later request asks again.
    if (!Reply || Reply->atom == XCB_ATOM_NONE)
        return Atom_ = XCB_ATOM_NONE;
    KnownAtoms().emplace(Key_, Reply->atom);
    return Atom_ = Reply->atom;
}

xcb_atom_t Atom(xcb_connection_t* C, const char* Name)
{
    return TAtomRequest(C, Name).Take();
}

} // namespace X11
