// What the X server tells of the user's own input, and restacking that asks the window manager for one move.
#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>
#include <vector>

class QSocketNotifier;
class QWidget;
struct xcb_connection_t;

namespace X11 {

// Tells the user's activations from the window manager's own focus moves. A click on a title bar, a key in the
// manager's switcher or a taskbar's request reaches the program only as a focus change; the server reports the
// press or key itself to whoever selects XInput 2 raw events on the root window, stamped with the server's time.
// The layer stamps each batch of its own requests the same way (a zero-length property change, whose notification
// carries the time at which the server carried the batch out). A window that gains the focus after input that
// came after the layer's last requests was chosen by the user; one that gains it with no such input was chosen by
// the window manager, in answer to the layer's requests or on its own.
//
// The raw events and the taskbars' requests come on a connection of the watch's own, so that Qt never sees them;
// the focus changes and the stamps come on Qt's, in the order the server made them.
class TInputWatch : public QAbstractNativeEventFilter {
public:
    TInputWatch();
    ~TInputWatch() override;
    TInputWatch(const TInputWatch&) = delete;
    TInputWatch& operator=(const TInputWatch&) = delete;

    // False without an X server or without XInput 2.2; the layer then judges by time alone.
    bool Available() const noexcept { return Own_ != nullptr; }

    // Stamps the requests the layer has just made; input from here on is newer than them.
    void MarkRequests();

    // What the server said about the latest focus change, when it was to this window: whether user input that
    // no activation has used yet came after the layer's last stamped requests. Forgets the answer.
    bool TakeFocusByUser(const QWidget* Window);
    // The input behind the latest user's focus change was used for an activation; it justifies no other.
    void Consume();
    // The input so far, and the taskbars' requests, served to bring the program back from the taskbar: they
    // activate no window of their own.
    void ConsumeAll();
    // Whether there is input newer than the layer's last requests that no activation has used, looked at now.
    bool InputPending();

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    void Drain();
    void Handle(const void* Event);
    bool Newer(std::uint32_t Time, std::uint32_t Than) const;
    bool Unused() const;

    xcb_connection_t* Own_ = nullptr;
    std::unique_ptr<QSocketNotifier> Notifier_;
    std::uint8_t InputOpcode_ = 0;
    std::uint32_t ActiveWindowAtom_ = 0;
    std::uint32_t StampAtom_ = 0;
    std::uint32_t StampWindow_ = 0;
    bool Input_ = false;          // any input seen at all
    std::uint32_t LastInput_ = 0; // server time of the latest press or key
    std::uint32_t LastStamp_ = 0; // server time of the layer's latest stamped requests
    bool Stamped_ = false;
    std::uint32_t UsedInput_ = 0; // the latest input that an activation used
    bool Used_ = false;
    std::uint32_t VerdictInput_ = 0; // the input that the latest user's verdict rests on
    // The window that a taskbar or pager asked to activate last, while it has not had the focus since.
    std::uint32_t PagerRequest_ = 0;
    // The latest ordinary focus change (a grab's start and end are none) and whether the user made it.
    std::uint32_t VerdictWindow_ = 0;
    bool VerdictByUser_ = false;
};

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

// Whether the X server's input focus is on no client window (none, the root, or the pointer's window), as a
// window manager leaves it when it picks no successor.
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

} // namespace X11
