// What a window's widget reports of the window system's events, and the end of the message loop.
#include "forms/qt/EventTrace.h"
#include "forms/Form.h"
#include "forms/Backend.h"
#include "forms/BackendEvents.h"
#include "forms/qt/Peers.h"
#include "forms/qt/X11Stacking.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

void Backend::EndLoop()
{
    // Not quit(): that would ask every window to close first, and a close request may be what brought us here.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool TFormPeer::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::WindowStateChange:
        BackendEvents::StateChanged(Form_);
        break;
    case QEvent::Show:
        // Sent before the native window is mapped, on every showing.
        ApplyFrameHints();
        FitFrame();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        FitFrame();
        if (!FrameFitted_ && !FrameAwaited_ && X11::Reparented(this))
            FrameAwaited_ = true;
        break;
    case QEvent::KeyPress:
        // The window itself has the focus, as when its focused button has been hidden: an arrow goes to the first
        // or the last control in tab order, as Tab and Shift+Tab do.
        if (const std::optional<TArrowKey> Arrow = ArrowKeyOf(*static_cast<QKeyEvent*>(Event))) {
            BackendEvents::ArrowPressed(Form_, nullptr, *Arrow);
            return true;
        }
        break;
    case QEvent::WindowActivate:
        // A manager that tells the window nothing once it has framed it (weston's) has framed it by the time it
        // activates it. Under the others the frame is fitted on the move or resize that tells of the framing: fitted
        // on the activation, kwin's result window came out a title bar's height above its designed place.
        if (!FrameFitted_ && X11::UnreportedFrame(this))
            FitFrame();
        break;
    default:
        break;
    }
    return QWidget::event(Event);
}

bool TFormPeer::nativeEvent(const QByteArray& EventType, void* Message, qintptr* Result)
{
    // mutter now and then tells the window of its framing before it has grown the frame to its full size and set
    // _NET_FRAME_EXTENTS, when the frame is not known yet (FitFrame). With no other move or resize to come, the fit
    // follows the extents, once Qt has read them as it handles the change. Fitted on extents that come before the
    // framing's move, the window came out a title bar above its designed place.
    if (FrameAwaited_ && !FrameFitted_ && EventType == "xcb_generic_event_t" &&
        X11::FrameExtentsChanged(this, Message)) {
        qCDebug(EventTrace).noquote() << "frame extents after framing" << QString::fromStdString(Form_.Name());
        QMetaObject::invokeMethod(this, &TFormPeer::FitFrame, Qt::QueuedConnection);
    }
    return QWidget::nativeEvent(EventType, Message, Result);
}

void TFormPeer::closeEvent(QCloseEvent* Event)
{
    // Accepting would make Qt destroy the native window; a close request takes the path of Close instead.
    Event->ignore();
    qCDebug(EventTrace).noquote() << "close request" << QString::fromStdString(Form_.Name());
    BackendEvents::CloseRequested(Form_);
}

void TFormPeer::FitFrame()
{
    // The frame is known only once the window manager has framed the window. Then the client area is sized so
    // that the outer size is the designed one, and the frame is put where it was designed, in case the window
    // manager placed it before its size was known. Only the first time: later sizes and places are the user's.
    if (FrameFitted_ || !windowHandle())
        return;
    const QMargins Frame = X11::UnreportedFrame(this).value_or(windowHandle()->frameMargins());
    // Without _NET_FRAME_EXTENTS Qt reads the frame off the window tree, where a frame that the manager has not
    // grown to its full size yet ends above the window's lower edge (mutter's, now and then): not known yet.
    if (Frame.isNull() || Frame.left() < 0 || Frame.top() < 0 || Frame.right() < 0 || Frame.bottom() < 0)
        return;
    FrameFitted_ = true;
    if (const std::optional<TSize> Outer = Form_.DesignedOuterSize())
        resize(Outer->Width - Frame.left() - Frame.right(), Outer->Height - Frame.top() - Frame.bottom());
    Place();
}
