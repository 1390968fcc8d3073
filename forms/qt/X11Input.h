// What the X server tells of the user's own input, read for the focus rules.
#pragma once

#include "forms/qt/X11KeyRepeats.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <memory>

class QSocketNotifier;
class TFocusRules;
struct xcb_connection_t;

namespace X11 {

// Reads what TFocusRules judges by and feeds it to them as the server reports it. A click on a title bar, a key in
// the manager's switcher or a taskbar's request reaches the program only as a focus change; the server reports the
// press or key itself to whoever selects XInput 2 raw events on the root window, stamped with the server's time.
// The layer stamps each batch of its own requests the same way (a zero-length property change, whose notification
// carries the time at which the server carried the batch out).
//
// The raw events and the taskbars' requests come on a connection of the watch's own, so that Qt never sees them;
// the focus changes, the keys that reach the program and the stamps come on Qt's, in the order the server made
// them. A key held down reaches the program once: the server's repeats of it are dropped here, before Qt sees them.
class TInputWatch : public QAbstractNativeEventFilter {
public:
    TInputWatch();
    ~TInputWatch() override;
    TInputWatch(const TInputWatch&) = delete;
    TInputWatch& operator=(const TInputWatch&) = delete;

    // False without an X server or without XInput 2.2. The X servers of today's desktops have it: Xorg, Xvfb,
    // Xwayland and Xephyr are all built from the X.Org server, which has offered XInput 2.2 since 1.12 (2012).
    bool Available() const noexcept { return Own_ != nullptr; }

    // From here on the watch feeds these rules; they outlive it.
    void Feed(TFocusRules& Rules) noexcept { Rules_ = &Rules; }

    // Stamps the requests the layer has just made; input from here on is newer than them.
    void MarkRequests();
    // Reads what is waiting on the watch's own connection: before the rules are asked about input.
    void Drain();
    // The layer itself asks for the window as a taskbar does: that request is not the user's.
    void OwnTaskbarRequest(std::uint32_t Window) noexcept { OwnRequest_ = Window; }

    bool nativeEventFilter(const QByteArray& EventType, void* Message, qintptr* Result) override;

private:
    void Handle(const void* Event);

    TFocusRules* Rules_ = nullptr;
    TKeyRepeats Repeats_;
    bool RepeatDelayAsked_ = false;
    xcb_connection_t* Own_ = nullptr;
    std::unique_ptr<QSocketNotifier> Notifier_;
    std::uint8_t InputOpcode_ = 0;
    std::uint32_t ActiveWindowAtom_ = 0;
    std::uint32_t StampAtom_ = 0;
    std::uint32_t StampWindow_ = 0;
    std::uint32_t OwnRequest_ = 0;
};

} // namespace X11
