// A window manager for the tests that frames each window the way mutter now and then does: it puts the window
// into a frame window at once and tells it of its new place, while the frame is still no larger than the window;
// only a moment later does it give the frame its full size and set the window's _NET_FRAME_EXTENTS. Until then,
// a client that asks the window tree for its frame finds a frame that ends above the window's lower edge.
//
// usage: lateframe MILLISECONDS
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using TClock = std::chrono::steady_clock;

// The frame: a title bar above the window and a thin border on the other sides.
constexpr std::uint32_t Left = 5, Right = 5, Top = 30, Bottom = 5;

xcb_connection_t* C = nullptr;
xcb_window_t Root = XCB_WINDOW_NONE;

xcb_atom_t Atom(const char* Name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> Reply(
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name), nullptr),
        &std::free);
    return Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct TFramed {
    xcb_window_t Frame = XCB_WINDOW_NONE;
    std::int16_t X = 0, Y = 0;           // the frame's top-left corner
    std::uint16_t Width = 0, Height = 0; // the window's size
    bool Grown = false;                  // the frame has its full size and the window its extents
    TClock::time_point Due;
};

std::map<xcb_window_t, TFramed> Framed;

void ConfigureFrame(const TFramed& F)
{
    const std::uint32_t Values[] = {static_cast<std::uint32_t>(F.X), static_cast<std::uint32_t>(F.Y),
                                    F.Grown ? F.Width + Left + Right : F.Width,
                                    F.Grown ? F.Height + Top + Bottom : F.Height};
    xcb_configure_window(C, F.Frame,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         Values);
}

// What a manager tells a window after it has framed, moved or resized it: its place on the screen.
void TellPlace(xcb_window_t Window, const TFramed& F)
{
    xcb_configure_notify_event_t Event{};
    Event.response_type = XCB_CONFIGURE_NOTIFY;
    Event.event = Window;
    Event.window = Window;
    Event.x = static_cast<std::int16_t>(F.X + Left);
    Event.y = static_cast<std::int16_t>(F.Y + Top);
    Event.width = F.Width;
    Event.height = F.Height;
    xcb_send_event(C, 0, Window, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&Event));
}

void Manage(xcb_window_t Window, int Delay)
{
    if (auto Known = Framed.find(Window); Known != Framed.end()) {
        xcb_map_window(C, Window);
        xcb_map_window(C, Known->second.Frame);
        TellPlace(Window, Known->second);
        return;
    }
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> Geometry(
        xcb_get_geometry_reply(C, xcb_get_geometry(C, Window), nullptr), &std::free);
    if (!Geometry)
        return;
    TFramed F;
    F.X = Geometry->x;
    F.Y = Geometry->y;
    F.Width = Geometry->width;
    F.Height = Geometry->height;
    F.Due = TClock::now() + std::chrono::milliseconds(Delay);
    F.Frame = xcb_generate_id(C);
    const std::uint32_t Mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(C, XCB_COPY_FROM_PARENT, F.Frame, Root, F.X, F.Y, F.Width, F.Height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, Mask);
    xcb_change_save_set(C, XCB_SET_MODE_INSERT, Window);
    xcb_reparent_window(C, Window, F.Frame, Left, Top);
    xcb_map_window(C, Window);
    xcb_map_window(C, F.Frame);
    TellPlace(Window, F);
    Framed[Window] = F;
}

void Grow(xcb_window_t Window, TFramed& F)
{
    F.Grown = true;
    ConfigureFrame(F);
    const std::uint32_t Extents[] = {Left, Right, Top, Bottom};
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Window, Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                        Extents);
}

// Whether the window's WM_NORMAL_HINTS ask for static gravity: the place it asks for is its own, not its frame's.
bool StaticGravity(xcb_window_t Window)
{
    constexpr std::uint32_t WinGravityGiven = 1U << 9;
    constexpr std::uint32_t Static = 10;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> Hints(
        xcb_get_property_reply(C, xcb_get_property(C, 0, Window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_ANY, 0, 18),
                               nullptr),
        &std::free);
    if (!Hints || Hints->format != 32 || xcb_get_property_value_length(Hints.get()) < 18 * 4)
        return false;
    const auto* Values = static_cast<const std::uint32_t*>(xcb_get_property_value(Hints.get()));
    return (Values[0] & WinGravityGiven) && Values[17] == Static;
}

void Configure(const xcb_configure_request_event_t& Request)
{
    auto Known = Framed.find(Request.window);
    if (Known == Framed.end()) {
        // Not framed yet: as asked.
        std::uint32_t Values[7];
        int N = 0;
        const std::uint16_t Mask = Request.value_mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
        if (Mask & XCB_CONFIG_WINDOW_X)
            Values[N++] = static_cast<std::uint32_t>(Request.x);
        if (Mask & XCB_CONFIG_WINDOW_Y)
            Values[N++] = static_cast<std::uint32_t>(Request.y);
        if (Mask & XCB_CONFIG_WINDOW_WIDTH)
            Values[N++] = Request.width;
        if (Mask & XCB_CONFIG_WINDOW_HEIGHT)
            Values[N++] = Request.height;
        xcb_configure_window(C, Request.window, Mask, Values);
        return;
    }
    // The size asked for is the window's; the place the frame's, or with static gravity the window's own.
    TFramed& F = Known->second;
    const bool Static = StaticGravity(Request.window);
    if (Request.value_mask & XCB_CONFIG_WINDOW_X)
        F.X = static_cast<std::int16_t>(Static ? Request.x - static_cast<int>(Left) : Request.x);
    if (Request.value_mask & XCB_CONFIG_WINDOW_Y)
        F.Y = static_cast<std::int16_t>(Static ? Request.y - static_cast<int>(Top) : Request.y);
    if (Request.value_mask & XCB_CONFIG_WINDOW_WIDTH)
        F.Width = Request.width;
    if (Request.value_mask & XCB_CONFIG_WINDOW_HEIGHT)
        F.Height = Request.height;
    ConfigureFrame(F);
    const std::uint32_t Size[] = {F.Width, F.Height};
    xcb_configure_window(C, Request.window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, Size);
    TellPlace(Request.window, F);
}

// Announces the manager on the root window, as the desktops' managers do; _NET_SUPPORTED before the check
// window, which tells clients that a manager is there.
void Announce()
{
    const xcb_atom_t Supported[] = {Atom("_NET_SUPPORTED"), Atom("_NET_SUPPORTING_WM_CHECK"),
                                    Atom("_NET_FRAME_EXTENTS")};
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Root, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 3, Supported);
    const xcb_window_t Check = xcb_generate_id(C);
    xcb_create_window(C, XCB_COPY_FROM_PARENT, Check, Root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string Name = "lateframe";
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Check, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(Name.size()), Name.data());
    for (const xcb_window_t On : {Check, Root})
        xcb_change_property(C, XCB_PROP_MODE_REPLACE, On, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32, 1,
                            &Check);
}

} // namespace

int main(int Argc, char** Argv)
{
    const int Delay = Argc > 1 ? std::atoi(Argv[1]) : 300;
    C = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(C)) {
        std::fprintf(stderr, "lateframe: no X server\n");
        return 1;
    }
    Root = xcb_setup_roots_iterator(xcb_get_setup(C)).data->root;
    const std::uint32_t Mask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> Error(
            xcb_request_check(C, xcb_change_window_attributes_checked(C, Root, XCB_CW_EVENT_MASK, Mask)), &std::free);
        Error) {
        std::fprintf(stderr, "lateframe: another window manager runs\n");
        return 1;
    }
    Announce();
    xcb_flush(C);
    for (;;) {
        while (xcb_generic_event_t* Event = xcb_poll_for_event(C)) {
            switch (Event->response_type & 0x7f) {
            case XCB_MAP_REQUEST:
                Manage(reinterpret_cast<xcb_map_request_event_t*>(Event)->window, Delay);
                break;
            case XCB_CONFIGURE_REQUEST:
                Configure(*reinterpret_cast<xcb_configure_request_event_t*>(Event));
                break;
            case XCB_UNMAP_NOTIFY: {
                const auto* Unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(Event);
                if (auto Known = Framed.find(Unmap->window); Known != Framed.end())
                    xcb_unmap_window(C, Known->second.Frame);
                break;
            }
            case XCB_DESTROY_NOTIFY: {
                const auto* Destroy = reinterpret_cast<xcb_destroy_notify_event_t*>(Event);
                if (auto Known = Framed.find(Destroy->window); Known != Framed.end()) {
                    xcb_destroy_window(C, Known->second.Frame);
                    Framed.erase(Known);
                }
                break;
            }
            default:
                break;
            }
            std::free(Event);
        }
        int Wait = -1;
        const TClock::time_point Now = TClock::now();
        for (auto& [Window, F] : Framed) {
            if (F.Grown)
                continue;
            if (F.Due <= Now) {
                Grow(Window, F);
                continue;
            }
            const auto Remaining = std::chrono::duration_cast<std::chrono::milliseconds>(F.Due - Now).count() + 1;
            Wait = Wait < 0 ? static_cast<int>(Remaining) : std::min(Wait, static_cast<int>(Remaining));
        }
        xcb_flush(C);
        if (xcb_connection_has_error(C))
            return 0;
        pollfd Fd{xcb_get_file_descriptor(C), POLLIN, 0};
        ::poll(&Fd, 1, Wait);
    }
}
