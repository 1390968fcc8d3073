#include "forms/qt/X11.h"

#include "forms/qt/X11Connection.h"

#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace X11 {

bool Available()
{
    return QtConnection() != nullptr;
}

void SetFrameHints(QWidget* Window, const TFrameHints& Hints)
{
    xcb_connection_t* C = QtConnection();
    if (!C)
        return;
    constexpr std::uint32_t HasFunctions = 1;
    constexpr std::uint32_t HasDecorations = 2;
    // Flags, functions, decorations, input mode and status, as the Motif window manager reads them.
    const std::uint32_t Data[5] = {HasFunctions | HasDecorations, Hints.Functions, Hints.Decorations, 0, 0};
    const xcb_atom_t Property = Atom(C, "_MOTIF_WM_HINTS");
    // The property's type is the same atom as its name. winId() creates the native window if there
    // is none yet, so the hints can be set before the first showing.
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(Window->winId()), Property, Property, 32, 5,
                        Data);
    xcb_flush(C);
}

void SkipTaskbar(QWidget* Window)
{
    xcb_connection_t* C = QtConnection();
    if (!C)
        return;
    const auto Id = static_cast<xcb_window_t>(Window->winId());
    const xcb_atom_t State = Atom(C, "_NET_WM_STATE");
    // kwin lists skip-taskbar windows in its switcher unless they carry its own state as well.
    const std::vector<xcb_atom_t> Wanted{Atom(C, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(C, "_NET_WM_STATE_SKIP_PAGER"),
                                         Atom(C, "_KDE_NET_WM_STATE_SKIP_SWITCHER")};

    // Keep whatever else is already set on the window.
    std::vector<xcb_atom_t> Atoms;
    const auto Cookie = xcb_get_property(C, 0, Id, State, XCB_ATOM_ATOM, 0, 64);
    TReply<xcb_get_property_reply_t> Reply(xcb_get_property_reply(C, Cookie, nullptr), &std::free);
    if (Reply && Reply->format == 32 && Reply->type == XCB_ATOM_ATOM) {
        const auto* Data = static_cast<const xcb_atom_t*>(xcb_get_property_value(Reply.get()));
        // The length is in bytes: 12 bytes make three atoms.
        Atoms.assign(Data, Data + xcb_get_property_value_length(Reply.get()) / sizeof(xcb_atom_t));
    }
    // Adding only what is absent keeps repeated calls from growing the list. An atom that the
    // server did not supply is left out.
    for (xcb_atom_t A : Wanted)
        if (A != XCB_ATOM_NONE && std::find(Atoms.begin(), Atoms.end(), A) == Atoms.end())
            Atoms.push_back(A);
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Id, State, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(Atoms.size()), Atoms.data());
    xcb_flush(C);
}

void ClearDemandsAttention(QWidget* Window)
{
    xcb_connection_t* C = QtConnection();
    // The handle is tested first because winId() would create a native window just to send a
    // message about it.
    if (!C || !Window->windowHandle())
        return;
    constexpr std::uint32_t Remove = 0;
    constexpr std::uint32_t FromApplication = 1;
    xcb_client_message_event_t Message{};
    Message.response_type = XCB_CLIENT_MESSAGE;
    Message.format = 32;
    Message.window = static_cast<xcb_window_t>(Window->winId());
    Message.type = Atom(C, "_NET_WM_STATE");
    Message.data.data32[0] = Remove;
    Message.data.data32[1] = Atom(C, "_NET_WM_STATE_DEMANDS_ATTENTION");
    Message.data.data32[3] = FromApplication;
    // Nothing is flushed here: the message may wait in the buffer until the next flush, such as
    // Flush() below.
    xcb_send_event(C, 0, Root(C), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&Message));
}

namespace {

// Whether the manager of the program's screen names the window its active one.
bool NamedActive(xcb_connection_t* C, xcb_window_t Id)
{
    const auto Cookie = xcb_get_property(C, 0, Root(C), Atom(C, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1);
    TReply<xcb_get_property_reply_t> Reply(xcb_get_property_reply(C, Cookie, nullptr), &std::free);
    return Reply && xcb_get_property_value_length(Reply.get()) == sizeof(xcb_window_t) &&
           *static_cast<const xcb_window_t*>(xcb_get_property_value(Reply.get())) == Id;
}

} // namespace

bool ActivateAsTaskbar(QWidget* Window)
{
    xcb_connection_t* C = QtConnection();
    if (!C || !Window->windowHandle())
        return false;
    // A manager that names the window active already takes the request as done (icewm does), also when the focus
    // has gone meanwhile to a window of the manager of another screen of the display, which took up the focus
    // that a hide left on no window. The window then takes the focus itself, where its manager holds it belongs.
    if (NamedActive(C, static_cast<xcb_window_t>(Window->winId())))
        xcb_set_input_focus(C, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(Window->winId()), XCB_CURRENT_TIME);
    constexpr std::uint32_t FromTaskbar = 2;
    xcb_client_message_event_t Message{};
    Message.response_type = XCB_CLIENT_MESSAGE;
    Message.format = 32;
    Message.window = static_cast<xcb_window_t>(Window->winId());
    Message.type = Atom(C, "_NET_ACTIVE_WINDOW");
    Message.data.data32[0] = FromTaskbar;
    Message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(C, 0, Root(C), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&Message));
    xcb_flush(C);
    return true;
}

bool ConnectionBroken()
{
    xcb_connection_t* C = QtConnection();
    // An xcb connection that has failed stays failed, so the answer does not go back to false
    // while Qt keeps that connection.
    return C && xcb_connection_has_error(C) != 0;
}

void Flush()
{
    if (xcb_connection_t* C = QtConnection())
        xcb_flush(C);
}

} // namespace X11
