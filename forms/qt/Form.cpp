// TForm's construction and the window properties that its widget shows.
#include "forms/Form.h"

#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/qt/Graphics.h"
#include "forms/qt/FormFrame.h"
#include "forms/qt/Peers.h"
#include "forms/qt/WaylandFrame.h"
#include "forms/qt/X11.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The area below the menu on which the controls lie, filled with the window's colour. In a resizable window it
// sits in a scroll area and never gets smaller than what its controls cover, so a window dragged smaller than
// its controls shows scroll bars and the controls keep their places and sizes.
class TClientArea : public QWidget {
public:
    explicit TClientArea(TFormPeer& Window) : QWidget(&Window), Form_(Window.Form()) {}

    void SetCoversControls(bool Covers)
    {
        Covers_ = Covers;
        Refit();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ToQColor(Form_.Color())); }

    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::Show)
            Refit();
        return QWidget::event(Event);
    }

    void childEvent(QChildEvent* Event) override
    {
        if (Event->added() && Event->child()->isWidgetType())
            Event->child()->installEventFilter(this);
        QWidget::childEvent(Event);
    }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Move || Event->type() == QEvent::Resize)
            Refit();
        return QWidget::eventFilter(Watched, Event);
    }

private:
    // The extent matters only on the screen, and it is taken again as the area is shown: a window that is still
    // hidden leaves its labels' text unmeasured, and their fonts unloaded.
    void Refit()
    {
        if (!Covers_ || !isVisible() || Refitting_)
            return;
        // One pass at a time: what a pass sets may report here again, and this pass has taken every size already.
        Refitting_ = true;
        QSize Extent(0, 0);
        for (const QWidget* Child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const auto* Peer = dynamic_cast<const TControlPeer*>(Child);
            if (Peer) {
                const TRect Bounds = Peer->Control().BoundsRect();
                Extent = Extent.expandedTo(QSize(Bounds.Right, Bounds.Bottom));
            } else {
                const QRect Bounds = Child->geometry();
                Extent = Extent.expandedTo(QSize(Bounds.right() + 1, Bounds.bottom() + 1));
            }
        }
        Refitting_ = false;
        setMinimumSize(Extent);
    }

    const TForm& Form_;
    bool Covers_ = false;
    bool Refitting_ = false;
};

// The title-bar buttons Qt asks the window manager for. The default frame (resizable, with system menu,
// minimise and maximise) is a plain window; every other one names its buttons, and none without a system menu.
Qt::WindowFlags FlagsFor(TBorderStyle Style, TBorderIcons Icons)
{
    if (Style == bsNone)
        return Qt::Window | Qt::FramelessWindowHint;
    const bool Sizeable = Style == bsSizeable || Style == bsSizeToolWin;
    if (Sizeable && Icons == (biSystemMenu | biMinimize | biMaximize))
        return Qt::Window;
    Qt::WindowFlags Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (Icons & biSystemMenu) {
        Flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // A dialog frame has neither minimise nor maximise, whatever the icons say.
        if ((Icons & biMinimize) && Style != bsDialog)
            Flags |= Qt::WindowMinimizeButtonHint;
        if ((Icons & biMaximize) && Style != bsDialog)
            Flags |= Qt::WindowMaximizeButtonHint;
        if (Icons & biHelp)
            Flags |= Qt::WindowContextHelpButtonHint;
    }
    return Flags;
}

// What the frame offers, as the window manager is told. Qt's own hints say too little: for a title bar without
// buttons they leave the decorations to the manager, which then draws a close button and a window menu that
// work, and for a fixed frame they still offer resizing, which some managers take for leave to maximise.
X11::TFrameHints FrameHintsFor(TBorderStyle Style, TBorderIcons Icons)
{
    using namespace X11::Motif;
    const bool Sizeable = Style == bsSizeable || Style == bsSizeToolWin;
    X11::TFrameHints Hints{FuncMove, DecorBorder | DecorTitle};
    if (Sizeable) {
        Hints.Functions |= FuncResize;
        Hints.Decorations |= DecorResizeHandle;
    }
    if (Icons & biSystemMenu) {
        Hints.Functions |= FuncClose;
        Hints.Decorations |= DecorMenu;
        if ((Icons & biMinimize) && Style != bsDialog) {
            Hints.Functions |= FuncMinimize;
            Hints.Decorations |= DecorMinimize;
        }
        if ((Icons & biMaximize) && Style != bsDialog && Sizeable) {
            Hints.Functions |= FuncMaximize;
            Hints.Decorations |= DecorMaximize;
        }
    }
    return Hints;
}

TClientArea& ClientAreaOf(QWidget& Client)
{
    return static_cast<TClientArea&>(Client);
}

} // namespace

TPeerPtr<TFormPeer> Backend::MakeWindow(TForm& Form)
{
    return TPeerPtr<TFormPeer>(new TFormPeer(Form));
}

void TPeerRelease::operator()(TFormPeer* Peer) const noexcept
{
    delete Peer;
}

TFormPeer::TFormPeer(TForm& Form) : QWidget(nullptr, Qt::Window), Form_(Form), Client_(new TClientArea(*this))
{
    auto* Frame = new QVBoxLayout(this);
    Frame->setContentsMargins(0, 0, 0, 0);
    Frame->setSpacing(0);
}

TForm* FormOf(const QWidget* Widget)
{
    const auto* Peer = Widget ? dynamic_cast<const TFormPeer*>(Widget->window()) : nullptr;
    return Peer ? &Peer->Form() : nullptr;
}

TControl* ControlOf(QObject* Object)
{
    auto* Peer = dynamic_cast<TControlPeer*>(Object);
    return Peer ? &Peer->Control() : nullptr;
}

void Backend::CaptionChanged(TForm& Form)
{
    WidgetOf(Form).setWindowTitle(QString::fromStdString(Form.Caption()));
}

void Backend::PlaceChanged(TForm& Form)
{
    WidgetOf(Form).Place();
}

void Backend::ColorChanged(TForm& Form)
{
    WidgetOf(Form).update();
    ClientOf(Form).update();
}

void Backend::IconChanged(TForm& Form)
{
    WidgetOf(Form).setWindowIcon(QIcon(ToQPixmap(Form.FormIcon())));
}

void Backend::MenuChanged(TForm& Form, TMainMenu* Old)
{
    if (Old)
        Old->Peer().hide();
    TMainMenu* Menu = Form.Menu();
    WidgetOf(Form).layout()->setMenuBar(Menu ? &Menu->Peer() : nullptr);
    if (Menu)
        Menu->Peer().show();
}

void Backend::TabOrderChanged(TForm& Form)
{
    const std::vector<TControl*>& Order = Form.TabOrder();
    for (std::size_t Index = 1; Index < Order.size(); ++Index)
        QWidget::setTabOrder(&WidgetOf(*Order[Index - 1]), &WidgetOf(*Order[Index]));
}

void Backend::ApplyDesign(TForm& Form)
{
    WidgetOf(Form).ApplyDesign();
    WidgetOf(Form).Place();
}

void TFormPeer::ApplyDesign()
{
    const TBorderStyle BorderStyle = Form_.BorderStyle();
    // Where the window draws its frame itself, Qt draws none. The buttons' flags would bring Qt's frame back.
    if (BorderStyle != bsNone && Wayland::Running()) {
        if (!OwnFrame_)
            OwnFrame_ = new TWaylandFrame(*this, Form_);
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    } else {
        setWindowFlags(FlagsFor(BorderStyle, Form_.BorderIcons()));
    }
    auto* Frame = static_cast<QVBoxLayout*>(layout());
    const bool Sizeable = BorderStyle == bsSizeable || BorderStyle == bsSizeToolWin;
    if (Sizeable && !Scroller_) {
        Scroller_ = new QScrollArea(this);
        Scroller_->setFrameShape(QFrame::NoFrame);
        Scroller_->setFocusPolicy(Qt::NoFocus);
        Scroller_->setWidgetResizable(true);
        Scroller_->setWidget(Client_);
        Frame->addWidget(Scroller_);
        ClientAreaOf(*Client_).SetCoversControls(true);
    } else if (!Sizeable && Frame->indexOf(Client_) < 0) {
        Frame->addWidget(Client_);
    }

    // The window's margins keep its own frame clear of the menu bar and the client area.
    const QMargins OwnFrame = OwnFrame_ ? OwnFrame_->ApplyDesign() : QMargins();
    setContentsMargins(OwnFrame);

    const TMainMenu* Menu = Form_.Menu();
    const int MenuHeight = Menu ? Menu->Peer().sizeHint().height() : 0;
    const std::optional<TSize> Outer = Form_.DesignedOuterSize();
    const TSize Designed = Outer ? *Outer : Form_.DesignedClientSize().value_or(TSize{});
    if (!Sizeable) {
        // A fixed frame: the client area has its designed size and the window is just large enough for it and
        // the menu.
        // FIXME: a fixed window designed by its outer size takes that size for its client and menu; the fixed
        // size keeps FitFrame from taking the frame off once it is known. No window of the program has one.
        Client_->setFixedSize(Outer ? QSize(Designed.Width, Designed.Height - MenuHeight)
                                    : QSize(Designed.Width, Designed.Height));
        Frame->setSizeConstraint(QLayout::SetFixedSize);
    } else if (Outer) {
        // The first guess; the frame's size is known only once the window manager has framed the window.
        resize(Designed.Width, Designed.Height);
    } else {
        resize(Designed.Width + OwnFrame.left() + OwnFrame.right(),
               Designed.Height + MenuHeight + OwnFrame.top() + OwnFrame.bottom());
    }
    Frame->activate();
}

std::optional<X11::TFrameHints> FrameHints(const TForm& Form)
{
    // Qt's hints for a window without a frame ask for no decorations at all, as they should.
    if (Form.BorderStyle() == bsNone)
        return std::nullopt;
    return FrameHintsFor(Form.BorderStyle(), Form.BorderIcons());
}

void TFormPeer::ApplyFrameHints()
{
    if (const std::optional<X11::TFrameHints> Hints = FrameHints(Form_))
        X11::SetFrameHints(this, *Hints);
}

void TFormPeer::Place()
{
    std::optional<QPoint> Target;
    switch (Form_.Position()) {
    case poDesigned:
        Target = QPoint(Form_.Left(), Form_.Top());
        break;
    case poScreenCenter:
    case poDesktopCenter:
    case poMainFormCenter:
    case poOwnerFormCenter:
        // The windows of this program are never owned by another one, so every centred kind centres on the
        // screen.
        if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
            const std::optional<TSize> Designed = Form_.DesignedOuterSize();
            const QSize Outer = Designed ? QSize(Designed->Width, Designed->Height) : size();
            Target = Screen->availableGeometry().center() - QPoint(Outer.width() / 2, Outer.height() / 2);
        }
        break;
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly:
        // The window manager places the window.
        break;
    }
    if (!Target)
        return;
    // Inside the screen's work area, with the frame once the window manager has told of it; a guess without it,
    // made good when it is known (FitFrame).
    const QScreen* Screen = QGuiApplication::screenAt(*Target + QPoint(1, 1));
    if (!Screen)
        Screen = QGuiApplication::primaryScreen();
    if (Screen) {
        const QMargins Frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const QSize Outer = size().grownBy(Frame);
        const TPoint Inside = PlacedInside(Bounds(Target->x(), Target->y(), Outer.width(), Outer.height()),
                                           FromQRect(Screen->availableGeometry()));
        Target = QPoint(Inside.X, Inside.Y);
    }
    // Once the window manager has framed the window, its place is the frame's. Where the manager already put it
    // where it was asked, moving it again would only be one more configure request and its answer.
    const bool Framed = windowHandle() && !windowHandle()->frameMargins().isNull();
    if (Framed && pos() == *Target)
        return;
    move(*Target);
}
