#include "forms/qt/X11Stacking.h"

#include "forms/qt/X11Connection.h"

#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace X11 {

namespace {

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
    const auto List = Cardinals(C, Root(C), Atom(C, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(List.begin(), List.end(), Atom(C, Name)) != List.end();
}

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
    const xcb_atom_t ListAtom = Atom(C, "_NET_CLIENT_LIST_STACKING");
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
        Message.type = Atom(C, "_NET_RESTACK_WINDOW");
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
    if (Focus->focus == XCB_WINDOW_NONE || Focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return true;
    // On a display of several screens the focus that a hide left on no window may be taken up by the manager of
    // another screen, onto a window of its own, while the manager of the program's screen still names the
    // program's window active: that screen's manager tells whether one of its clients has the focus.
    TReply<xcb_get_geometry_reply_t> Where(xcb_get_geometry_reply(C, xcb_get_geometry(C, Focus->focus), nullptr),
                                           &std::free);
    const xcb_window_t FocusRoot = Where ? Where->root : Root(C);
    if (Focus->focus == FocusRoot)
        return true;
    // Managers that hold the focus on a window of their own say so in _NET_ACTIVE_WINDOW, or leave it out, as
    // openbox does while it holds the focus on the window that names it (_NET_SUPPORTING_WM_CHECK); weston's leaves
    // it naming the window that was just hidden.
    const auto Manager = Cardinals(C, FocusRoot, Atom(C, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!Manager.empty() && Manager.front() == Focus->focus)
        return true;
    const auto Active = Cardinals(C, FocusRoot, Atom(C, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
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
    const xcb_atom_t State = Atom(C, "WM_STATE");
    constexpr std::uint32_t IconicState = 3;
    const auto Value = Cardinals(C, Id, State, State);
    return !Value.empty() && Value.front() == IconicState;
}

namespace {

// The name that the window manager gives its check window; empty where there is none.
std::string ManagerName(xcb_connection_t* C)
{
    // Both atoms in one round trip.
    TAtomRequest CheckAtom(C, "_NET_SUPPORTING_WM_CHECK");
    TAtomRequest NameAtom(C, "_NET_WM_NAME");
    const auto Check = Cardinals(C, Root(C), CheckAtom.Take(), XCB_ATOM_WINDOW);
    if (Check.empty())
        return {};
    const auto Cookie = xcb_get_property(C, 0, Check.front(), NameAtom.Take(), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    TReply<xcb_get_property_reply_t> Reply(xcb_get_property_reply(C, Cookie, nullptr), &std::free);
    if (!Reply || Reply->format != 8)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(Reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(Reply.get()))};
}

constexpr const char* WestonManager = "Weston WM";

} // namespace

bool ManagerIgnoresActivation()
{
    xcb_connection_t* C = QtConnection();
    return C && ManagerName(C) == WestonManager;
}

std::optional<QMargins> UnreportedFrame(const QWidget* Window)
{
    xcb_connection_t* C = QtConnection();
    const xcb_window_t Id = IdOf(Window);
    if (!C || Id == XCB_WINDOW_NONE || ManagerName(C) != WestonManager)
        return std::nullopt;
    // weston's frame window reaches this far beyond the frame it draws on every side, for the shadow (its theme's
    // margin, also around a window that it draws no frame for); it puts the drawn frame where the window asked to
    // be.
    constexpr int Shadow = 32;
    const xcb_window_t RootId = Root(C);
    xcb_window_t Frame = Id;
    for (;;) {
        const TReply<xcb_query_tree_reply_t> Tree(xcb_query_tree_reply(C, xcb_query_tree(C, Frame), nullptr),
                                                  &std::free);
        if (!Tree || Tree->parent == XCB_WINDOW_NONE)
            return QMargins();
        if (Tree->parent == RootId)
            break;
        Frame = Tree->parent;
    }
    if (Frame == Id)
        return QMargins();
    const auto OffsetCookie = xcb_translate_coordinates(C, Id, Frame, 0, 0);
    const auto FrameCookie = xcb_get_geometry(C, Frame);
    const auto ClientCookie = xcb_get_geometry(C, Id);
    const TReply<xcb_translate_coordinates_reply_t> Offset(xcb_translate_coordinates_reply(C, OffsetCookie, nullptr),
                                                           &std::free);
    const TReply<xcb_get_geometry_reply_t> Outer(xcb_get_geometry_reply(C, FrameCookie, nullptr), &std::free);
    const TReply<xcb_get_geometry_reply_t> Client(xcb_get_geometry_reply(C, ClientCookie, nullptr), &std::free);
    if (!Offset || !Outer || !Client)
        return QMargins();
    const QMargins Drawn(Offset->dst_x - Shadow, Offset->dst_y - Shadow,
                         Outer->width - Client->width - Offset->dst_x - Shadow,
                         Outer->height - Client->height - Offset->dst_y - Shadow);
    if (Drawn.left() < 0 || Drawn.top() < 0 || Drawn.right() < 0 || Drawn.bottom() < 0)
        return QMargins();
    return Drawn;
}

bool FrameExtentsChanged(const QWidget* Window, const void* Event)
{
    const auto* Generic = static_cast<const xcb_generic_event_t*>(Event);
    if ((Generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* Property = static_cast<const xcb_property_notify_event_t*>(Event);
    xcb_connection_t* C = QtConnection();
    return C && Property->window == IdOf(Window) && Property->atom == Atom(C, "_NET_FRAME_EXTENTS");
}

bool Reparented(const QWidget* Window)
{
    xcb_connection_t* C = QtConnection();
    const xcb_window_t Id = IdOf(Window);
    if (!C || Id == XCB_WINDOW_NONE)
        return false;
    const TReply<xcb_query_tree_reply_t> Tree(xcb_query_tree_reply(C, xcb_query_tree(C, Id), nullptr), &std::free);
    return Tree && Tree->parent != XCB_WINDOW_NONE && Tree->parent != Root(C);
}

} // namespace X11
