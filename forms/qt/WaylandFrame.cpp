#include "forms/qt/WaylandFrame.h"

#include "forms/Form.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>

namespace {

// The title bar's colours, lit and unlit, from its left end to its right, and its caption's.
const QColor LitFrom(10, 36, 106);
const QColor LitTo(166, 202, 240);
const QColor UnlitFrom(128, 128, 128);
const QColor UnlitTo(192, 192, 192);
const QColor LitCaption(255, 255, 255);
const QColor UnlitCaption(212, 208, 200);

// The buttons' place in the title bar: the close button apart from the others by a gap, all of them as far from the
// bar's right end as from its top and bottom, and two pixels wider than high (16 by 14 in a full title bar).
constexpr int ButtonInset = 2;
constexpr int CloseGap = 2;
constexpr int IconSize = 16;
constexpr int CaptionGap = 3;
// How far along the border from a corner a press resizes both ways.
constexpr int CornerReach = 16;

// A raised edge two pixels wide, or sunken when Sunken: the outer line lit at the top and left and dark at the
// bottom and right, the inner one in between.
void DrawBevel(QPainter& P, const QRect& R, const QPalette& Colours, bool Sunken)
{
    const QColor Outer[2] = {Colours.color(QPalette::Light), Colours.color(QPalette::Shadow)};
    const QColor Inner[2] = {Colours.color(QPalette::Button), Colours.color(QPalette::Dark)};
    const auto Edge = [&P](const QRect& Box, const QColor& TopLeft, const QColor& BottomRight) {
        P.fillRect(Box.left(), Box.top(), Box.width(), 1, TopLeft);
        P.fillRect(Box.left(), Box.top(), 1, Box.height(), TopLeft);
        P.fillRect(Box.left(), Box.bottom(), Box.width(), 1, BottomRight);
        P.fillRect(Box.right(), Box.top(), 1, Box.height(), BottomRight);
    };
    Edge(R, Outer[Sunken ? 1 : 0], Outer[Sunken ? 0 : 1]);
    Edge(R.adjusted(1, 1, -1, -1), Inner[Sunken ? 1 : 0], Inner[Sunken ? 0 : 1]);
}

enum class TGlyph { Minimize, Maximize, Close };

// A title-bar button: a small raised face with its glyph, sunken while it is held down. It never takes the keyboard
// focus, as the window manager's buttons do not.
class TTitleButton final : public QAbstractButton {
public:
    TTitleButton(TGlyph Glyph, const QString& Name, int Height, QWidget& Parent)
        : QAbstractButton(&Parent), Glyph_(Glyph)
    {
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(Name);
        resize(Height + 2, Height);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter P(this);
        const QPalette& Colours = palette();
        P.fillRect(rect(), Colours.color(QPalette::Button));
        DrawBevel(P, rect(), Colours, isDown());
        // The glyph moves with the face as it is pressed in.
        const int Shift = isDown() ? 1 : 0;
        const QColor Ink = Colours.color(QPalette::ButtonText);
        switch (Glyph_) {
        case TGlyph::Minimize:
            P.fillRect(4 + Shift, 9 + Shift, 6, 2, Ink);
            break;
        case TGlyph::Maximize:
            if (window()->isMaximized()) {
                // Restore: a window in front of another.
                DrawBox(P, QRect(5 + Shift, 2 + Shift, 6, 5), Ink);
                P.fillRect(3 + Shift, 5 + Shift, 6, 5, Colours.color(QPalette::Button));
                DrawBox(P, QRect(3 + Shift, 5 + Shift, 6, 5), Ink);
            } else {
                DrawBox(P, QRect(3 + Shift, 2 + Shift, 9, 8), Ink);
            }
            break;
        case TGlyph::Close:
            // Two strokes two pixels thick, crossing in the middle.
            for (int Row = 0; Row < 7; ++Row) {
                P.fillRect(4 + Shift + Row, 3 + Shift + Row, 2, 1, Ink);
                P.fillRect(4 + Shift + 6 - Row, 3 + Shift + Row, 2, 1, Ink);
            }
            break;
        }
    }

private:
    // A window's outline, its top edge the thicker one, as a title bar is.
    static void DrawBox(QPainter& P, const QRect& Box, const QColor& Ink)
    {
        P.fillRect(Box.left(), Box.top(), Box.width(), 2, Ink);
        P.fillRect(Box.left(), Box.top(), 1, Box.height(), Ink);
        P.fillRect(Box.right(), Box.top(), 1, Box.height(), Ink);
        P.fillRect(Box.left(), Box.bottom(), Box.width(), 1, Ink);
    }

    TGlyph Glyph_;
};

} // namespace

TWaylandFrame::TWaylandFrame(QWidget& Window, const TForm& Form) : QWidget(&Window), Window_(Window), Form_(Form)
{
    // Only for the cursor over a sizeable frame's border, which the frame shows where the pointer rests on it.
    setMouseTracking(true);
    Window_.installEventFilter(this);
}

bool Wayland::Running()
{
    // Also "wayland-egl", the same platform by another name.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QMargins TWaylandFrame::ApplyDesign()
{
    const TBorderStyle Style = Form_.BorderStyle();
    Parts_ = FramePartsOf(Style);
    Offered_ = TitleBarButtonsOf(Style, Form_.BorderIcons());
    Sizeable_ = Style == bsSizeable || Style == bsSizeToolWin;
    setGeometry(Window_.rect());
    const int ButtonHeight = TitleBar().height() - 2 * ButtonInset;
    const auto Make = [this, ButtonHeight](QAbstractButton*& Slot, bool Offered, TGlyph Glyph, const char* Name,
                                           void (TWaylandFrame::*Action)()) {
        delete Slot;
        Slot = nullptr;
        if (!Offered)
            return;
        Slot = new TTitleButton(Glyph, QString::fromLatin1(Name), ButtonHeight, *this);
        connect(Slot, &QAbstractButton::clicked, this, Action);
    };
    Make(Minimize_, Offered_.Minimize, TGlyph::Minimize, "Minimise", &TWaylandFrame::Minimize);
    Make(Maximize_, Offered_.Maximize, TGlyph::Maximize, "Maximise", &TWaylandFrame::ToggleMaximized);
    Make(Close_, Offered_.Close, TGlyph::Close, "Close", &TWaylandFrame::Close);
    lower();
    PlaceButtons();
    update();
    return QMargins(Parts_.Border, Parts_.Border + Parts_.TitleBar, Parts_.Border, Parts_.Border);
}

QRect TWaylandFrame::TitleBar() const
{
    // The title bar's part of the frame ends in a line of the frame's face.
    return QRect(Parts_.Border, Parts_.Border, width() - 2 * Parts_.Border, std::max(Parts_.TitleBar - 1, 0));
}

void TWaylandFrame::PlaceButtons()
{
    const QRect Bar = TitleBar();
    int Right = Bar.right() + 1 - ButtonInset;
    for (QAbstractButton* Button : {Close_, Maximize_, Minimize_}) {
        if (!Button)
            continue;
        Button->move(Right - Button->width(), Bar.top() + ButtonInset);
        Right -= Button->width() + (Button == Close_ ? CloseGap : 0);
    }
}

Qt::Edges TWaylandFrame::EdgesAt(QPoint Point) const
{
    if (!Sizeable_ || Window_.isMaximized() || !rect().contains(Point))
        return {};
    const int Border = Parts_.Border;
    const QRect Inside = rect().adjusted(Border, Border, -Border, -Border);
    if (Inside.contains(Point))
        return {};
    // Near a corner the border resizes both ways, along either edge.
    const QRect Core = rect().adjusted(CornerReach, CornerReach, -CornerReach, -CornerReach);
    Qt::Edges Edges;
    if (Point.x() < Core.left())
        Edges |= Qt::LeftEdge;
    if (Point.x() > Core.right())
        Edges |= Qt::RightEdge;
    if (Point.y() < Core.top())
        Edges |= Qt::TopEdge;
    if (Point.y() > Core.bottom())
        Edges |= Qt::BottomEdge;
    return Edges;
}

void TWaylandFrame::Minimize()
{
    // Reported as the window system reports a minimise by its own button: the window layer then takes the program's
    // other windows off the screen with it. Not showMinimized(), which shows the window again after the report.
    Window_.setWindowState(Window_.windowState() | Qt::WindowMinimized);
}

void TWaylandFrame::ToggleMaximized()
{
    if (Window_.isMaximized())
        Window_.showNormal();
    else
        Window_.showMaximized();
}

void TWaylandFrame::Close()
{
    // The path of the window manager's close button elsewhere: Qt's close event, which the window answers with the
    // program's close request.
    Window_.close();
}

bool TWaylandFrame::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == &Window_) {
        switch (Event->type()) {
        case QEvent::Resize:
            setGeometry(Window_.rect());
            PlaceButtons();
            break;
        case QEvent::WindowStateChange:
            if (Maximize_)
                Maximize_->update();
            break;
        case QEvent::ActivationChange:
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
            update(TitleBar());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TWaylandFrame::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    const QPalette& Colours = palette();
    P.fillRect(rect(), Colours.color(QPalette::Button));
    // The outer edge's lit line is the face itself, as on a classic frame, which is raised twice over.
    DrawBevel(P, rect(), Colours, false);
    P.fillRect(0, 0, width(), 1, Colours.color(QPalette::Button));
    P.fillRect(0, 0, 1, height(), Colours.color(QPalette::Button));
    const QRect Bar = TitleBar();
    if (Bar.isEmpty())
        return;

    const bool Lit = isActiveWindow();
    QLinearGradient Shade(Bar.topLeft(), Bar.topRight());
    Shade.setColorAt(0, Lit ? LitFrom : UnlitFrom);
    Shade.setColorAt(1, Lit ? LitTo : UnlitTo);
    P.fillRect(Bar, Shade);

    int Left = Bar.left() + ButtonInset;
    if (Offered_.Icon) {
        // The title bar's own size of the window's icon, its pixels doubled on a denser screen: the larger sizes
        // are the program's icon, for switchers and taskbars.
        P.drawPixmap(QRect(Left, Bar.top() + 1, IconSize, IconSize),
                     Window_.windowIcon().pixmap(QSize(IconSize, IconSize), 1.0));
        Left += IconSize + CaptionGap;
    }
    int Right = Bar.right() - ButtonInset;
    for (const QAbstractButton* Button : {Minimize_, Maximize_, Close_})
        if (Button)
            Right = std::min(Right, Button->x() - CaptionGap);
    if (Right <= Left)
        return;
    QFont Face(QStringLiteral("MS Sans Serif"));
    Face.setPixelSize(11);
    Face.setBold(true);
    P.setFont(Face);
    P.setPen(Lit ? LitCaption : UnlitCaption);
    const QRect Room(Left, Bar.top(), Right - Left, Bar.height());
    P.drawText(Room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               P.fontMetrics().elidedText(Window_.windowTitle(), Qt::ElideRight, Room.width()));
}

void TWaylandFrame::mousePressEvent(QMouseEvent* Event)
{
    QWindow* Handle = Window_.windowHandle();
    if (Event->button() != Qt::LeftButton || !Handle)
        return QWidget::mousePressEvent(Event);
    // The compositor moves and resizes the window itself from the press on, as it does with the frames it draws.
    const QPoint At = Event->position().toPoint();
    if (const Qt::Edges Edges = EdgesAt(At))
        Handle->startSystemResize(Edges);
    else if (TitleBar().contains(At))
        Handle->startSystemMove();
}

void TWaylandFrame::mouseMoveEvent(QMouseEvent* Event)
{
    if (Event->buttons() == Qt::NoButton) {
        const Qt::Edges Edges = EdgesAt(Event->position().toPoint());
        if (Edges == (Qt::LeftEdge | Qt::TopEdge) || Edges == (Qt::RightEdge | Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if (Edges == (Qt::RightEdge | Qt::TopEdge) || Edges == (Qt::LeftEdge | Qt::BottomEdge))
            setCursor(Qt::SizeBDiagCursor);
        else if (Edges & (Qt::LeftEdge | Qt::RightEdge))
            setCursor(Qt::SizeHorCursor);
        else if (Edges & (Qt::TopEdge | Qt::BottomEdge))
            setCursor(Qt::SizeVerCursor);
        else
            unsetCursor();
    }
    QWidget::mouseMoveEvent(Event);
}

void TWaylandFrame::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // A double click on the title bar maximises and restores a window that can be maximised, and does nothing to
    // any other.
    if (Event->button() == Qt::LeftButton && Offered_.Maximize && TitleBar().contains(Event->position().toPoint()))
        ToggleMaximized();
}
