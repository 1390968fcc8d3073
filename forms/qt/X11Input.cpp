#include "forms/qt/X11Input.h"

#include "forms/qt/X11FocusRules.h"
#include "forms/qt/X11Connection.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <xcb/xinput.h>

#include <cstdlib>

// QT_LOGGING_RULES="kvirbel.input.debug=true" traces, one line each, what the watch feeds the focus rules: the
// lines "raw", "key", "stamp", "pager" and "focus in" are the rules' events as the tests of the rules list them.
Q_LOGGING_CATEGORY(InputTrace, "kvirbel.input", QtWarningMsg)

namespace X11 {

namespace {

// Buttons 4 to 7 are the wheel's: scrolling over a window activates nothing.
bool Activating(std::uint32_t Button)
{
    return Button < 4 || Button > 7;
}

} // namespace

TInputWatch::TInputWatch()
{
    xcb_connection_t* Qt = QtConnection();
    if (!Qt)
        return;
    xcb_connection_t* Own = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(Own)) {
        xcb_disconnect(Own);
        return;
    }
    // Every request is sent before the first answer is awaited: each answer is a round trip, and the start-up
    // waits for them.
    xcb_prefetch_extension_data(Own, &xcb_input_id);
    TAtomRequest ActiveWindow(Own, "_NET_ACTIVE_WINDOW");
    const xcb_query_extension_reply_t* Input = xcb_get_extension_data(Own, &xcb_input_id);
    const auto Version = xcb_input_xi_query_version(Own, 2, 2);
    // The stamps are property changes on a window of Qt's connection that no one else looks at.
    TAtomRequest Stamp(Qt, "_KVIRBEL_REQUESTS");
    xcb_flush(Qt);
    TReply<xcb_input_xi_query_version_reply_t> Reply(xcb_input_xi_query_version_reply(Own, Version, nullptr),
                                                     &std::free);
    // Taken before the connection may be closed, and already answered: it was asked for first.
    const xcb_atom_t ActiveWindowAtom = ActiveWindow.Take();
    if (!Input || !Input->present || !Reply || Reply->major_version < 2 ||
        (Reply->major_version == 2 && Reply->minor_version < 2)) {
        xcb_disconnect(Own);
        return;
    }
    InputOpcode_ = Input->major_opcode;

    // Raw events come from every master device, for presses anywhere: in frames, the taskbar, a switcher.
    struct {
        xcb_input_event_mask_t Head;
        std::uint32_t Mask;
    } Select{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
             XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
    xcb_input_xi_select_events(Own, Root(Own), 1, &Select.Head);
    // A taskbar's or pager's activation request is a client message to the root window, which a client that
    // selects the substructure of the root window receives as well.
    const std::uint32_t RootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(Own, Root(Own), XCB_CW_EVENT_MASK, &RootMask);
    ActiveWindowAtom_ = ActiveWindowAtom;
    xcb_flush(Own);

    StampAtom_ = Stamp.Take();
    StampWindow_ = xcb_generate_id(Qt);
    const std::uint32_t StampMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(Qt, XCB_COPY_FROM_PARENT, StampWindow_, Root(Qt), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &StampMask);
    xcb_flush(Qt);

    Own_ = Own;
    Notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(Own), QSocketNotifier::Read);
    QObject::connect(Notifier_.get(), &QSocketNotifier::activated, Notifier_.get(), [this] { Drain(); });
    qGuiApp->installNativeEventFilter(this);
}

TInputWatch::~TInputWatch()
{
    if (!Own_)
        return;
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
    Notifier_.reset();
    xcb_disconnect(Own_);
    if (xcb_connection_t* Qt = QtConnection()) {
        xcb_destroy_window(Qt, StampWindow_);
        xcb_flush(Qt);
    }
}

void TInputWatch::MarkRequests()
{
    xcb_connection_t* Qt = QtConnection();
    if (!Own_ || !Qt)
        return;
    xcb_change_property(Qt, XCB_PROP_MODE_APPEND, StampWindow_, StampAtom_, XCB_ATOM_INTEGER, 8, 0, nullptr);
    xcb_flush(Qt);
}

void TInputWatch::Drain()
{
    if (!Own_)
        return;
    while (xcb_generic_event_t* Event = xcb_poll_for_event(Own_)) {
        Handle(Event);
        std::free(Event);
    }
}

void TInputWatch::Handle(const void* Message)
{
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    const std::uint8_t Type = Event->response_type & 0x7f;
    if (Type == XCB_GE_GENERIC) {
        const auto* Generic = static_cast<const xcb_ge_generic_event_t*>(Message);
        if (Generic->extension != InputOpcode_)
            return;
        const auto* Raw = static_cast<const xcb_input_raw_button_press_event_t*>(Message);
        const bool Press = Raw->event_type == XCB_INPUT_RAW_KEY_PRESS ||
                           (Raw->event_type == XCB_INPUT_RAW_BUTTON_PRESS && Activating(Raw->detail));
        qCDebug(InputTrace) << "raw" << Raw->event_type << Raw->detail << Raw->time;
        if (Press && Rules_)
            Rules_->Input(Raw->time);
    } else if (Type == XCB_CLIENT_MESSAGE) {
        const auto* Client = static_cast<const xcb_client_message_event_t*>(Message);
        // Source 1 is an application's own request, the layer's among them; 2 a taskbar or pager, 0 an older
        // tool of the user's.
        if (Client->type == ActiveWindowAtom_ && Client->format == 32 && Client->data.data32[0] != 1) {
            if (Client->window == OwnRequest_) {
                OwnRequest_ = 0;
                return;
            }
            qCDebug(InputTrace) << "pager" << Client->window;
            if (Rules_)
                Rules_->PagerRequest(Client->window);
        }
    }
}

bool TInputWatch::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*)
{
    if (EventType != "xcb_generic_event_t")
        return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    const std::uint8_t Type = Event->response_type & 0x7f;
    if (Type == XCB_KEY_RELEASE) {
        const auto* Key = static_cast<const xcb_key_release_event_t*>(Message);
        Repeats_.Release(Key->detail, Key->time);
    } else if (Type == XCB_KEY_PRESS) {
        const auto* Key = static_cast<const xcb_key_press_event_t*>(Message);
        // Asked at the first press that needs it rather than at start-up, which waits for every round trip.
        if (!RepeatDelayAsked_ && Repeats_.MayBeRepeat(Key->detail, Key->time)) {
            RepeatDelayAsked_ = true;
            if (const std::optional<std::uint32_t> Delay = KeyRepeatDelay())
                Repeats_.SetRepeatDelay(*Delay);
        }
        if (Repeats_.Press(Key->detail, Key->time)) {
            qCDebug(InputTrace) << "key repeated" << Key->time;
            return true;
        }
    }
    if (!Rules_)
        return false;
    if (Type == XCB_PROPERTY_NOTIFY) {
        const auto* Property = static_cast<const xcb_property_notify_event_t*>(Message);
        if (Property->window == StampWindow_ && Property->atom == StampAtom_) {
            qCDebug(InputTrace) << "stamp" << Property->time;
            Rules_->Stamp(Property->time);
            return true;
        }
    } else if (Type == XCB_KEY_PRESS) {
        const auto* Key = static_cast<const xcb_key_press_event_t*>(Message);
        qCDebug(InputTrace) << "key" << Key->time;
        Rules_->KeyDelivered(Key->time);
    } else if (Type == XCB_FOCUS_IN) {
        const auto* Focus = static_cast<const xcb_focus_in_event_t*>(Message);
        if (Focus->detail == XCB_NOTIFY_DETAIL_POINTER || Focus->detail == XCB_NOTIFY_DETAIL_INFERIOR)
            return false;
        // The end of a grab, as when a menu of the window closes, gives the focus back to where it was: no one
        // chose the window.
        if (Focus->mode == XCB_NOTIFY_MODE_GRAB || Focus->mode == XCB_NOTIFY_MODE_UNGRAB)
            return false;
        // The input that led to this change was reported before the change itself; whatever of it is still in
        // the watch's own connection is read now.
        Drain();
        qCDebug(InputTrace) << "focus in" << Focus->event << "mode" << Focus->mode << "detail" << Focus->detail
                            << "pending" << Rules_->InputPending();
        Rules_->FocusIn(Focus->event);
    }
    return false;
}

} // namespace X11
