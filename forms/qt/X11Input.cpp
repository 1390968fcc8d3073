#include "forms/qt/X11Input.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QWidget>
#include <qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>

// QT_LOGGING_RULES="kvirbel.input.debug=true" traces the input and the stamps behind each verdict.
Q_LOGGING_CATEGORY(InputTrace, "kvirbel.input", QtWarningMsg)

namespace X11 {

namespace {

template <class T> using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t* QtConnection()
{
    auto* Native = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return Native ? Native->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* C)
{
    return xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
}

// Each atom is asked for once per connection: asking is a round trip. Never destroyed: windows may still be
// restacked while the process ends.
std::map<std::pair<xcb_connection_t*, std::string>, xcb_atom_t>& KnownAtoms()
{
    static auto& Known = *new std::map<std::pair<xcb_connection_t*, std::string>, xcb_atom_t>;
    return Known;
}

// An atom asked for now and taken later, so that the requests of several are answered in one round trip; a
// request whose answer is never taken is discarded.
class TAtomRequest {
public:
    TAtomRequest(xcb_connection_t* C, const char* Name) : C_(C), Key_(C, Name)
    {
        if (const auto It = KnownAtoms().find(Key_); It != KnownAtoms().end())
            Atom_ = It->second;
        else
            Cookie_ = xcb_intern_atom(C, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name);
    }
    TAtomRequest(const TAtomRequest&) = delete;
    TAtomRequest& operator=(const TAtomRequest&) = delete;
    ~TAtomRequest()
    {
        if (Cookie_)
            xcb_discard_reply(C_, Cookie_->sequence);
    }

    xcb_atom_t Take()
    {
        if (!Cookie_)
            return Atom_;
        TReply<xcb_intern_atom_reply_t> Reply(xcb_intern_atom_reply(C_, *Cookie_, nullptr), &std::free);
        Cookie_.reset();
        if (!Reply)
            return Atom_ = XCB_ATOM_NONE;
        KnownAtoms().emplace(Key_, Reply->atom);
        return Atom_ = Reply->atom;
    }

private:
    xcb_connection_t* C_;
    std::pair<xcb_connection_t*, std::string> Key_;
    std::optional<xcb_intern_atom_cookie_t> Cookie_;
    xcb_atom_t Atom_ = XCB_ATOM_NONE;
};

xcb_atom_t Intern(xcb_connection_t* C, const char* Name)
{
    return TAtomRequest(C, Name).Take();
}

std::vector<std::uint32_t> Cardinals(xcb_connection_t* C, xcb_window_t Window, xcb_atom_t Property, xcb_atom_t Type)
{
    const auto Cookie = xcb_get_property(C, 0, Window, Property, Type, 0, 1024);
    TReply<xcb_get_property_reply_t> Reply(xcb_get_property_reply(C, Cookie, nullptr), &std::free);
    if (!Reply || Reply->format != 32 || Reply->type != Type)
        return {};
    const auto* Data = static_cast<const std::uint32_t*>(xcb_get_property_value(Reply.get()));
    return {Data, Data + xcb_get_property_value_length(Reply.get()) / 4};
}

bool Supported(xcb_connection_t* C, const char* Name)
{
    const auto List = Cardinals(C, Root(C), Intern(C, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(List.begin(), List.end(), Intern(C, Name)) != List.end();
}

xcb_window_t IdOf(const QWidget* Window)
{
    return Window && Window->windowHandle() ? static_cast<xcb_window_t>(Window->winId())
                                            : xcb_window_t{XCB_WINDOW_NONE};
}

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

bool TInputWatch::Newer(std::uint32_t Time, std::uint32_t Than) const
{
    // Server times are milliseconds that wrap around after 49 days.
    return static_cast<std::int32_t>(Time - Than) > 0;
}

bool TInputWatch::Unused() const
{
    if (!Input_)
        return false;
    if (Stamped_ && !Newer(LastInput_, LastStamp_))
        return false;
    return !Used_ || Newer(LastInput_, UsedInput_);
}

bool TInputWatch::InputPending()
{
    Drain();
    return Unused();
}

bool TInputWatch::TakeFocusByUser(const QWidget* Window)
{
    const bool ByUser = VerdictByUser_ && VerdictWindow_ != 0 && VerdictWindow_ == IdOf(Window);
    VerdictWindow_ = 0;
    VerdictByUser_ = false;
    return ByUser;
}

void TInputWatch::Consume()
{
    if (!Used_ || Newer(VerdictInput_, UsedInput_))
        UsedInput_ = VerdictInput_;
    Used_ = true;
}

void TInputWatch::ConsumeAll()
{
    Drain();
    if (Input_) {
        Used_ = true;
        UsedInput_ = LastInput_;
    }
    PagerRequest_ = 0;
    VerdictWindow_ = 0;
    VerdictByUser_ = false;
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
        if (Press && (!Input_ || Newer(Raw->time, LastInput_))) {
            LastInput_ = Raw->time;
            Input_ = true;
        }
    } else if (Type == XCB_CLIENT_MESSAGE) {
        const auto* Client = static_cast<const xcb_client_message_event_t*>(Message);
        // Source 1 is an application's own request, the layer's among them; 2 a taskbar or pager, 0 an older
        // tool of the user's.
        if (Client->type == ActiveWindowAtom_ && Client->format == 32 && Client->data.data32[0] != 1)
            PagerRequest_ = Client->window;
    }
}

bool TInputWatch::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*)
{
    if (EventType != "xcb_generic_event_t")
        return false;
    const auto* Event = static_cast<const xcb_generic_event_t*>(Message);
    const std::uint8_t Type = Event->response_type & 0x7f;
    if (Type == XCB_PROPERTY_NOTIFY) {
        const auto* Property = static_cast<const xcb_property_notify_event_t*>(Message);
        if (Property->window == StampWindow_ && Property->atom == StampAtom_) {
            LastStamp_ = Property->time;
            qCDebug(InputTrace) << "stamp" << LastStamp_;
            Stamped_ = true;
            return true;
        }
    } else if (Type == XCB_KEY_PRESS) {
        // A key that reaches one of the program's windows is the program's to handle: it chose no window, even
        // when the manager answers the windows that its handler shows before their requests are stamped.
        const auto* Key = static_cast<const xcb_key_press_event_t*>(Message);
        if (!Used_ || Newer(Key->time, UsedInput_)) {
            Used_ = true;
            UsedInput_ = Key->time;
        }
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
        const bool Pager = PagerRequest_ != 0 && PagerRequest_ == Focus->event;
        if (Pager)
            PagerRequest_ = 0;
        const bool ByUser = Pager || Unused();
        VerdictWindow_ = Focus->event;
        VerdictByUser_ = ByUser;
        qCDebug(InputTrace) << "focus in" << Focus->event << "mode" << Focus->mode << "detail" << Focus->detail
                            << "input" << Input_ << LastInput_ << "stamp" << LastStamp_ << "used" << Used_ << UsedInput_
                            << "pager" << Pager << "by user" << ByUser;
        if (ByUser)
            VerdictInput_ = LastInput_;
    }
    return false;
}

namespace {

// Where the manager framed a window: its parent and its frame, the root window's child that holds it. The frame
// is taken from here while the window's parent is the same one, which the same round trip tells; a window that
// the manager puts into another frame is walked up again.
struct TFramePath {
    xcb_window_t Parent = XCB_WINDOW_NONE;
    xcb_window_t Frame = XCB_WINDOW_NONE;
};

std::map<std::pair<xcb_connection_t*, xcb_window_t>, TFramePath>& KnownFrames()
{
    // Never destroyed: windows may still be restacked while the process ends.
    static auto& Known = *new std::map<std::pair<xcb_connection_t*, xcb_window_t>, TFramePath>;
    return Known;
}

std::vector<QWidget*> ListedFrontToBack(const std::vector<std::uint32_t>& Stacking,
                                        const std::vector<QWidget*>& Windows)
{
    std::vector<QWidget*> FrontToBack;
    for (auto It = Stacking.rbegin(); It != Stacking.rend(); ++It) {
        const auto Found =
            std::find_if(Windows.begin(), Windows.end(), [&](const QWidget* W) { return IdOf(W) == *It; });
        if (Found != Windows.end())
            FrontToBack.push_back(*Found);
    }
    return FrontToBack;
}

} // namespace

TStackingOrders StackingOrders(const std::vector<QWidget*>& Windows)
{
    xcb_connection_t* C = QtConnection();
    if (!C)
        return {};
    const xcb_window_t RootId = Root(C);
    // Every question of a round is asked before the first answer is awaited. The first round asks for both lists,
    // every window's state and parent; a window whose frame is not known yet takes one more round for each level
    // between it and its frame.
    const xcb_atom_t ListAtom = Intern(C, "_NET_CLIENT_LIST_STACKING");
    const auto ListCookie = xcb_get_property(C, 0, RootId, ListAtom, XCB_ATOM_WINDOW, 0, 1024);
    const auto TopCookie = xcb_query_tree(C, RootId);
    struct TWalk {
        QWidget* Window;
        xcb_window_t Id;
        xcb_window_t Frame;
        xcb_get_window_attributes_cookie_t Attributes;
        xcb_query_tree_cookie_t Tree;
        xcb_window_t Parent = XCB_WINDOW_NONE;
        int Level = 0;
        bool Done = false;
    };
    std::vector<TWalk> Walks;
    for (QWidget* Window : Windows)
        if (const xcb_window_t Id = IdOf(Window); Id != XCB_WINDOW_NONE)
            Walks.push_back({Window, Id, Id, xcb_get_window_attributes(C, Id), xcb_query_tree(C, Id)});

    TStackingOrders Orders;
    {
        TReply<xcb_get_property_reply_t> List(xcb_get_property_reply(C, ListCookie, nullptr), &std::free);
        if (List && List->format == 32 && List->type == XCB_ATOM_WINDOW) {
            const auto* Data = static_cast<const std::uint32_t*>(xcb_get_property_value(List.get()));
            Orders.Listed = ListedFrontToBack({Data, Data + xcb_get_property_value_length(List.get()) / 4}, Windows);
        }
    }
    // The server's own tree, not the manager's list, which fluxbox does not update when it restacks: the frames
    // are the root window's children, bottom to top.
    const TReply<xcb_query_tree_reply_t> Top(xcb_query_tree_reply(C, TopCookie, nullptr), &std::free);
    const xcb_window_t* Children = Top ? xcb_query_tree_children(Top.get()) : nullptr;
    const int Count = Top ? xcb_query_tree_children_length(Top.get()) : 0;
    const auto IsFrame = [&](xcb_window_t Window) {
        return Window != XCB_WINDOW_NONE && std::find(Children, Children + Count, Window) != Children + Count;
    };
    for (TWalk& Walk : Walks) {
        // A window the manager has not framed yet will be put on top when it is; where it was created says
        // nothing.
        TReply<xcb_get_window_attributes_reply_t> Attributes(
            xcb_get_window_attributes_reply(C, Walk.Attributes, nullptr), &std::free);
        if (!Top || !Attributes || Attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            xcb_discard_reply(C, Walk.Tree.sequence);
            Walk.Done = true;
            Walk.Frame = XCB_WINDOW_NONE;
        }
    }
    if (!Top)
        return Orders;
    // A reparenting manager puts a window one or two levels below its frame.
    constexpr int MaxLevels = 8;
    auto& Known = KnownFrames();
    for (bool Walking = true; Walking;) {
        Walking = false;
        for (TWalk& Walk : Walks) {
            if (Walk.Done)
                continue;
            const TReply<xcb_query_tree_reply_t> Tree(xcb_query_tree_reply(C, Walk.Tree, nullptr), &std::free);
            if (!Tree || Tree->parent == RootId) {
                Walk.Done = true;
                if (Tree && Walk.Level > 0)
                    Known[{C, Walk.Id}] = {Walk.Parent, Walk.Frame};
                continue;
            }
            if (Walk.Level == 0) {
                Walk.Parent = Tree->parent;
                const auto It = Known.find({C, Walk.Id});
                if (It != Known.end() && It->second.Parent == Walk.Parent && IsFrame(It->second.Frame)) {
                    Walk.Frame = It->second.Frame;
                    Walk.Done = true;
                    continue;
                }
            }
            Walk.Frame = Tree->parent;
            if (++Walk.Level == MaxLevels || Walk.Frame == XCB_WINDOW_NONE) {
                Walk.Done = true;
                continue;
            }
            Walk.Tree = xcb_query_tree(C, Walk.Frame);
            Walking = true;
        }
    }
    std::vector<std::pair<int, QWidget*>> Placed;
    for (const TWalk& Walk : Walks)
        if (IsFrame(Walk.Frame))
            Placed.emplace_back(static_cast<int>(std::find(Children, Children + Count, Walk.Frame) - Children),
                                Walk.Window);
    std::sort(Placed.begin(), Placed.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
    for (const auto& [Index, Window] : Placed)
        Orders.Server.push_back(Window);
    return Orders;
}

void Restack(QWidget* Window, QWidget* Sibling)
{
    xcb_connection_t* C = QtConnection();
    if (!C || !Window->windowHandle())
        return;
    const xcb_window_t Id = IdOf(Window);
    const xcb_window_t SiblingId = Sibling ? IdOf(Sibling) : xcb_window_t{XCB_WINDOW_NONE};
    const std::uint32_t Mode = Sibling ? XCB_STACK_MODE_BELOW : XCB_STACK_MODE_ABOVE;
    const std::uint32_t Events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (Supported(C, "_NET_RESTACK_WINDOW")) {
        // As a pager asks: some managers judge an application's own restacking by their focus-stealing rules, and
        // the layer only puts its own windows in the order the user gave them.
        xcb_client_message_event_t Message{};
        Message.response_type = XCB_CLIENT_MESSAGE;
        Message.format = 32;
        Message.window = Id;
        Message.type = Intern(C, "_NET_RESTACK_WINDOW");
        Message.data.data32[0] = 2;
        Message.data.data32[1] = SiblingId;
        Message.data.data32[2] = Mode;
        xcb_send_event(C, 0, Root(C), Events, reinterpret_cast<const char*>(&Message));
    } else if (!Sibling) {
        xcb_configure_window(C, Id, XCB_CONFIG_WINDOW_STACK_MODE, &Mode);
    } else {
        // The sibling is not a sibling in the server's tree once the manager has framed both windows, so the
        // request goes to the manager as the synthetic configure request that the window-manager conventions
        // describe.
        xcb_configure_request_event_t Request{};
        Request.response_type = XCB_CONFIGURE_REQUEST;
        Request.stack_mode = static_cast<std::uint8_t>(Mode);
        Request.parent = Root(C);
        Request.window = Id;
        Request.sibling = SiblingId;
        Request.value_mask = XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE;
        xcb_send_event(C, 0, Root(C), Events, reinterpret_cast<const char*>(&Request));
    }
    xcb_flush(C);
}

bool FocusOnNoWindow()
{
    xcb_connection_t* C = QtConnection();
    if (!C)
        return false;
    TReply<xcb_get_input_focus_reply_t> Focus(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr),
                                              &std::free);
    if (!Focus)
        return false;
    if (Focus->focus == XCB_WINDOW_NONE || Focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || Focus->focus == Root(C))
        return true;
    // Managers that hold the focus on a window of their own say so in _NET_ACTIVE_WINDOW; weston's leaves it
    // naming the window that was just hidden.
    const auto Active = Cardinals(C, Root(C), Intern(C, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (Active.empty())
        return false;
    if (Active.front() == XCB_WINDOW_NONE)
        return true;
    TReply<xcb_get_window_attributes_reply_t> Attributes(
        xcb_get_window_attributes_reply(C, xcb_get_window_attributes(C, Active.front()), nullptr), &std::free);
    return !Attributes || Attributes->map_state != XCB_MAP_STATE_VIEWABLE;
}

bool HoldsInputFocus(const QWidget* Window)
{
    xcb_connection_t* C = QtConnection();
    const xcb_window_t Id = IdOf(Window);
    if (!C || Id == XCB_WINDOW_NONE)
        return false;
    TReply<xcb_get_input_focus_reply_t> Focus(xcb_get_input_focus_reply(C, xcb_get_input_focus(C), nullptr),
                                              &std::free);
    return Focus && Focus->focus == Id;
}

bool Iconic(const QWidget* Window)
{
    xcb_connection_t* C = QtConnection();
    const xcb_window_t Id = IdOf(Window);
    if (!C || Id == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t State = Intern(C, "WM_STATE");
    constexpr std::uint32_t IconicState = 3;
    const auto Value = Cardinals(C, Id, State, State);
    return !Value.empty() && Value.front() == IconicState;
}

bool ManagerIgnoresActivation()
{
    xcb_connection_t* C = QtConnection();
    if (!C)
        return false;
    // Both atoms in one round trip.
    TAtomRequest CheckAtom(C, "_NET_SUPPORTING_WM_CHECK");
    TAtomRequest NameAtom(C, "_NET_WM_NAME");
    const auto Check = Cardinals(C, Root(C), CheckAtom.Take(), XCB_ATOM_WINDOW);
    if (Check.empty())
        return false;
    const auto Cookie = xcb_get_property(C, 0, Check.front(), NameAtom.Take(), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    TReply<xcb_get_property_reply_t> Reply(xcb_get_property_reply(C, Cookie, nullptr), &std::free);
    if (!Reply || Reply->format != 8)
        return false;
    const std::string Name(static_cast<const char*>(xcb_get_property_value(Reply.get())),
                           static_cast<std::size_t>(xcb_get_property_value_length(Reply.get())));
    return Name == "Weston WM";
}

} // namespace X11
