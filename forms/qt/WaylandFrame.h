// A window's frame as the program draws it itself under Wayland without X.
#pragma once

#include "forms/TitleBar.h"

#include <QMargins>
#include <QWidget>

class QAbstractButton;
class TForm;

namespace Wayland {
// True on Qt's Wayland platform, where the windows get this frame. The compositor there tells a window nothing of
// its being minimised or brought back.
bool Running();
} // namespace Wayland

// Under Wayland a client draws its own frame, and Qt 6.4's one decoration in Debian 12 offers minimise, maximise and
// close on every window whatever its flags. There the top-levels are frameless and each carries this frame instead:
// a classic border and title bar, lying behind the menu bar and the client area, in the margins that the window's
// layout keeps free for it, so that the client area keeps its designed size. The title bar shows the caption, lit
// while the window is active, and the buttons that the window's frame and icons give it; it moves the window, and a
// sizeable frame's border resizes it, by the compositor's own move and resize. What a button does is what the
// window system's own buttons do elsewhere: a minimise that the window system reports (the program's windows then
// leave the screen together), and the close request of the window manager's close button.
class TWaylandFrame final : public QWidget {
public:
    TWaylandFrame(QWidget& Window, const TForm& Form);

    // Takes the frame's kind and buttons from the window's properties; the margins to keep free for the frame.
    QMargins ApplyDesign();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    QRect TitleBar() const;
    Qt::Edges EdgesAt(QPoint Point) const;
    void PlaceButtons();
    void Minimize();
    void ToggleMaximized();
    void Close();

    QWidget& Window_;
    const TForm& Form_;
    TFrameParts Parts_;
    TTitleBarButtons Offered_;
    bool Sizeable_ = false;
    QAbstractButton* Minimize_ = nullptr;
    QAbstractButton* Maximize_ = nullptr;
    QAbstractButton* Close_ = nullptr;
};
