// TForm's part in activation: the program's Show and Close, and what the window system reports, passed on to the
// window's host. A window that no host has taken in, such as one a test builds from a layout, passes nothing on.
#include "forms/qt/EventTrace.h"
#include "forms/Form.h"
#include "forms/FormHost.h"
#include "forms/qt/Peers.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>

void TForm::Show()
{
    qCDebug(EventTrace).noquote() << "show" << QString::fromStdString(Name());
    // What the running handler has changed in the windows on the screen is drawn first, as it was changed first: a
    // window that comes up, which the window system has to map and frame, does not hold back the answer to what the
    // user did.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (Host_)
        Host_->Show(this);
}

void TForm::Close()
{
    qCDebug(EventTrace).noquote() << "close" << QString::fromStdString(Name());
    if (!Host_)
        return;
    if (this == Host_->MainForm()) {
        // The loop ends once the running handler has returned. Not quit(): that would ask every window to close
        // first, and a close request is what brought us here.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        return;
    }
    Host_->Hide(this);
}

bool TFormPeer::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::WindowStateChange:
        if (TFormHost* Host = Form_.Host())
            Host->StateChanged(&Form_);
        break;
    case QEvent::Show:
        // Sent before the native window is mapped, on every showing.
        ApplyFrameHints();
        FitFrame();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        FitFrame();
        break;
    default:
        break;
    }
    return QWidget::event(Event);
}

void TFormPeer::closeEvent(QCloseEvent* Event)
{
    // Accepting would make Qt destroy the native window; a close request takes the path of Close instead.
    Event->ignore();
    qCDebug(EventTrace).noquote() << "close request" << QString::fromStdString(Form_.Name());
    if (TFormHost* Host = Form_.Host())
        Host->CloseRequested(&Form_);
}

void TFormPeer::FitFrame()
{
    // The frame is known only once the window manager has framed the window. Then the client area is sized so
    // that the outer size is the designed one, and the frame is put where it was designed, in case the window
    // manager placed it before its size was known. Only the first time: later sizes and places are the user's.
    if (FrameFitted_ || !windowHandle())
        return;
    const QMargins Frame = windowHandle()->frameMargins();
    if (Frame.isNull())
        return;
    FrameFitted_ = true;
    if (const std::optional<TSize> Outer = Form_.DesignedOuterSize())
        resize(Outer->Width - Frame.left() - Frame.right(), Outer->Height - Frame.top() - Frame.bottom());
    Place();
}
