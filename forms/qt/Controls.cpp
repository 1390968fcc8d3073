#include "forms/Controls.h"

#include "forms/Backend.h"
#include "forms/BackendEvents.h"
#include "forms/Dispatch.h"
#include "forms/qt/EventTrace.h"
#include "forms/Form.h"
#include "forms/qt/Graphics.h"
#include "forms/qt/Peers.h"
#include "forms/qt/Text.h"

#include <QAccessible>
#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QString FromUtf8(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// The same font a pixel smaller; false when it cannot be.
bool Smaller(QFont& Font)
{
    if (Font.pixelSize() <= 1)
        return false;
    Font.setPixelSize(Font.pixelSize() - 1);
    return true;
}

// The caption a button shows: its mnemonic's '&' is not drawn.
QString ShownCaption(const QString& Caption)
{
    QString Shown;
    for (qsizetype At = 0; At < Caption.size(); ++At) {
        if (Caption[At] == QLatin1Char('&') && At + 1 < Caption.size())
            ++At;
        Shown += Caption[At];
    }
    return Shown;
}

// A click that Qt hands to a control of a window already hidden was queued before the hiding; it counts for
// nothing, as for a button.
bool ClickedInside(const QWidget& Widget, const QMouseEvent& Event)
{
    return Widget.isVisible() && Event.button() == Qt::LeftButton && Widget.rect().contains(Event.position().toPoint());
}

// "Form4.Label4": the control by its window's name and its own, as the event trace names it.
QString TraceName(const TLabel& Label)
{
    return QString::fromStdString(Label.Form().Name() + "." + Label.Name());
}

} // namespace

void TPeerRelease::operator()(TControlPeer* Peer) const noexcept
{
    delete Peer;
}

void TPeerRelease::operator()(TMenuPeer* Peer) const noexcept
{
    delete Peer;
}

void TPeerRelease::operator()(TMenuItemPeer* Peer) const noexcept
{
    delete Peer;
}

void Backend::BoundsGiven(TControl& Control)
{
    WidgetOf(Control).setAttribute(Qt::WA_Resized);
}

void Backend::BoundsChanged(TControl& Control)
{
    WidgetOf(Control).setGeometry(ToQRect(Control.DesignedBounds()));
}

void Backend::VisibleChanged(TControl& Control)
{
    QWidget& Widget = WidgetOf(Control);
    const bool Visible = Control.Visible();
    const bool HadFocus = Widget.hasFocus();
    Widget.setVisible(Visible);
    // Qt passes the focus on to the next control that can take it at this moment, and when there is none it
    // leaves the focus on the hidden control, where Enter would still press it. The window takes it instead.
    if (HadFocus && !Visible && Widget.hasFocus())
        Widget.window()->setFocus(Qt::OtherFocusReason);
}

void Backend::FontChanged(TControl& Control)
{
    WidgetOf(Control).setFont(ToQFont(Control.Font()));
    Control.Peer().FontChanged();
}

TPeerPtr<TControlPeer> Backend::MakeLabel(TLabel& Label)
{
    return TPeerPtr<TControlPeer>(new TLabelPeer(Label, ClientOf(Label.Form())));
}

TLabelPeer::TLabelPeer(TLabel& Label, QWidget& Parent) : QWidget(&Parent), Label_(Label)
{
    setFocusPolicy(Qt::NoFocus);
}

void Backend::LabelChanged(TLabel& Label, TLabelChange What)
{
    static_cast<TLabelPeer&>(Label.Peer()).Changed(What);
}

void TLabelPeer::Changed(TLabelChange What)
{
    if (What == TLabelChange::Caption) {
        qCDebug(EventTrace).noquote() << "caption" << TraceName(Label_)
                                      << ("'" + QString::fromStdString(Label_.Caption()) + "'");
        // A screen reader announces the new text as it appears.
        if (QAccessible::isActive()) {
            QAccessibleEvent Event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&Event);
        }
    }
    if (What != TLabelChange::Look) {
        const TRect& Designed = Label_.DesignedBounds();
        if (Label_.AutoSize())
            move(Designed.Left, Designed.Top);
        else
            setGeometry(ToQRect(Designed));
        // The size of an auto-sized label is its text's, and whoever holds the widget may read it at once. While
        // the layout reader sets the properties one by one, each of which changes the text box, it waits instead.
        if (!Label_.Loading())
            SettleSize();
    }
    update();
}

void TLabelPeer::SettleSize()
{
    if (Label_.AutoSize()) {
        const TSize Size = Label_.TextBox().Size;
        resize(Size.Width, Size.Height);
    }
}

void TLabelPeer::showEvent(QShowEvent* Event)
{
    // Before the window is on the screen: its first paint then needs no new layout, nor its controls' extent.
    SettleSize();
    QWidget::showEvent(Event);
}

void TLabelPeer::paintEvent(QPaintEvent*)
{
    const TTextBox& Box = Label_.TextBox();
    QPainter Painter(this);
    if (!Label_.Transparent())
        Painter.fillRect(rect(), ToQColor(Label_.Color()));
    Painter.setPen(ToQColor(Label_.Font().Color));
    DrawTextBox(Painter, Label_.Font(), Box);
}

void TLabelPeer::mouseReleaseEvent(QMouseEvent* Event)
{
    if (ClickedInside(*this, *Event))
        BackendEvents::Clicked(Label_);
    QWidget::mouseReleaseEvent(Event);
}

TPeerPtr<TControlPeer> Backend::MakeButton(TButton& Button)
{
    return TPeerPtr<TControlPeer>(new TButtonPeer(Button, ClientOf(Button.Form())));
}

namespace {

TButtonPeer& PeerOf(const TButton& Button)
{
    return static_cast<TButtonPeer&>(Button.Peer());
}

} // namespace

TButtonPeer::TButtonPeer(TButton& Button, QWidget& Parent) : QPushButton(&Parent), Button_(Button)
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { BackendEvents::Clicked(Button_); });
}

void Backend::CaptionChanged(TButton& Button)
{
    TButtonPeer& Peer = PeerOf(Button);
    Peer.setText(FromUtf8(Button.Caption()));
    Peer.CaptionChanged();
}

void TButtonPeer::CaptionChanged()
{
    FitDirty_ = true;
    if (isVisible())
        FitCaption();
}

void TButtonPeer::FitCaption()
{
    FitDirty_ = false;
    QFont Fitted = WithDesignedAdvances(ToQFont(Button_.Font()), Button_.Font());
    QStyleOptionButton Option;
    initStyleOption(&Option);
    const int Room = style()->subElementRect(QStyle::SE_PushButtonContents, &Option, this).width();
    const QString Shown = ShownCaption(text());
    while (QFontMetrics(Fitted).horizontalAdvance(Shown) > Room && Smaller(Fitted)) {
    }
    if (Fitted != font())
        setFont(Fitted);
}

void TButtonPeer::showEvent(QShowEvent* Event)
{
    if (FitDirty_)
        FitCaption();
    QPushButton::showEvent(Event);
}

void TButtonPeer::resizeEvent(QResizeEvent* Event)
{
    CaptionChanged();
    QPushButton::resizeEvent(Event);
}

bool TButtonPeer::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The window system queues input while the window is on the screen; a click's handler may hide the
        // window before the input queued behind it arrives, and Qt still hands that to the button. A hidden
        // button takes none, or a second quick click on "Jaja, megvolt!" would claim a second bonus.
        if (!isVisible()) {
            setDown(false);
            return true;
        }
        break;
    case QEvent::Shortcut:
        // Qt animates a mnemonic's press and clicks a tenth of a second later, by which time another event may
        // have hidden the button: the last answer hides both answer buttons, and the other one's pending click
        // would answer again after the end. The button is pressed at once instead. An ambiguous mnemonic only
        // moves the focus, as Qt does it.
        if (!static_cast<QShortcutEvent*>(Event)->isAmbiguous()) {
            // A key held down repeats its press; one key is one click, so the repeats pass the shortcut by. Qt
            // grabs the mnemonic anew with each caption, so it is told here, on the key's first press.
            setShortcutAutoRepeat(static_cast<QShortcutEvent*>(Event)->shortcutId(), false);
            click();
            return true;
        }
        break;
    default:
        break;
    }
    return QPushButton::event(Event);
}

std::optional<TArrowKey> ArrowKeyOf(const QKeyEvent& Event)
{
    if (Event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (Event.key()) {
    case Qt::Key_Left:
        return TArrowKey::Left;
    case Qt::Key_Up:
        return TArrowKey::Up;
    case Qt::Key_Right:
        return TArrowKey::Right;
    case Qt::Key_Down:
        return TArrowKey::Down;
    default:
        return std::nullopt;
    }
}

void Backend::Focus(TControl& Control)
{
    // The user's Tab, as the activation model keeps it: the control is the window's focused one from now on.
    WidgetOf(Control).setFocus(Qt::TabFocusReason);
}

void TButtonPeer::keyPressEvent(QKeyEvent* Event)
{
    // The arrows go by the window's tab order, as Tab does; Qt's own would move Left back and the others on.
    if (const std::optional<TArrowKey> Arrow = ArrowKeyOf(*Event)) {
        BackendEvents::ArrowPressed(Button_.Form(), &Button_, *Arrow);
        return;
    }
    // Outside a dialog Qt leaves Enter to a default button; here every button takes it while it has the focus.
    const bool Enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    if (Enter && (Event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A key held down repeats its press: one key is one click.
        if (!Event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(Event);
}

void TButtonPeer::mouseReleaseEvent(QMouseEvent* Event)
{
    if (isDown())
        HoldReleasedLook();
    QPushButton::mouseReleaseEvent(Event);
}

void TButtonPeer::keyReleaseEvent(QKeyEvent* Event)
{
    // Space clicks as it comes up.
    if (isDown())
        HoldReleasedLook();
    QPushButton::keyReleaseEvent(Event);
}

void TButtonPeer::HoldReleasedLook()
{
    // Qt draws the button released before it runs the click's handler. The window's picture of the pressed button
    // was handed to the X server with the press, and before painting over it Qt waits until the server is done
    // reading it: a round trip, which would hold back the handler's change (the next question). So the button is
    // drawn released at the next turn of the message loop, after the change, in the same frame; a turn of a loop
    // that the handler runs itself (an error box) draws it too.
    setUpdatesEnabled(false);
    ReleasedLookDue_ = true;
    QTimer::singleShot(0, this, &TButtonPeer::DrawReleasedLook);
}

void TButtonPeer::DrawReleasedLook()
{
    if (std::exchange(ReleasedLookDue_, false))
        setUpdatesEnabled(true);
}

void TButtonPeer::setVisible(bool Visible)
{
    // Qt clears the place of a hidden widget only while the widget's updates are on: a button that a click's
    // handler hides takes its picture away with it.
    if (!Visible)
        DrawReleasedLook();
    QPushButton::setVisible(Visible);
}

void TButtonPeer::FontChanged()
{
    CaptionChanged();
    QPalette Colors = palette();
    for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive})
        Colors.setColor(Group, QPalette::ButtonText, ToQColor(Button_.Font().Color));
    setPalette(Colors);
}

TPeerPtr<TControlPeer> Backend::MakeImage(TImage& Image)
{
    return TPeerPtr<TControlPeer>(new TImagePeer(Image, ClientOf(Image.Form())));
}

TImagePeer::TImagePeer(TImage& Image, QWidget& Parent) : QWidget(&Parent), Image_(Image)
{
    setFocusPolicy(Qt::NoFocus);
}

void Backend::PictureChanged(TImage& Image)
{
    static_cast<TImagePeer&>(Image.Peer()).SetPicture(Image.Picture());
}

void TImagePeer::SetPicture(const TPicture& Picture)
{
    Picture_ = ToQPixmap(Picture);
    update();
}

void TImagePeer::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    // On a denser display the picture is enlarged; smoothly, not in blocks.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawPixmap(0, 0, Picture_);
}

void TImagePeer::mouseReleaseEvent(QMouseEvent* Event)
{
    if (ClickedInside(*this, *Event))
        BackendEvents::Clicked(Image_);
    QWidget::mouseReleaseEvent(Event);
}

TPeerPtr<TMenuPeer> Backend::MakeMenu(TMainMenu& Menu)
{
    TPeerPtr<TMenuPeer> Peer(new TMenuPeer(Menu, WidgetOf(Menu.Form())));
    // Until it is the window's Menu.
    Peer->hide();
    return Peer;
}

TMenuPeer::TMenuPeer(TMainMenu& Menu, QWidget& Parent) : QMenuBar(&Parent), Menu_(Menu)
{
    // The menu stays in the window, whatever global menu bar the desktop offers.
    setNativeMenuBar(false);
}

void Backend::ItemAdded(TMainMenu& Bar, TMenuItem& Item)
{
    WidgetOf(Bar).addAction(&ActionOf(Item));
}

TPeerPtr<TMenuItemPeer> Backend::MakeMenuItem(TMenuItem& Item)
{
    return TPeerPtr<TMenuItemPeer>(new TMenuItemPeer(Item));
}

TMenuItemPeer::TMenuItemPeer(TMenuItem& Item) : Item_(Item), Action_(new QAction(this))
{
    connect(Action_, &QAction::triggered, this, [this] { BackendEvents::Chosen(Item_); });
}

TMenuItemPeer::~TMenuItemPeer()
{
    // The drop-down list belongs to the menu bar's widget, and takes the item's action along.
    delete Items_.data();
}

void Backend::CaptionChanged(TMenuItem& Item)
{
    // A separator is a line only: the styles draw a separator's text beside its line.
    const bool Separator = Item.Caption() == "-";
    QAction& Action = ActionOf(Item);
    Action.setText(Separator ? QString() : FromUtf8(Item.Caption()));
    Action.setSeparator(Separator);
}

void Backend::VisibleChanged(TMenuItem& Item)
{
    ActionOf(Item).setVisible(Item.Visible());
}

void Backend::ItemAdded(TMenuItem& Parent, TMenuItem& Item)
{
    Parent.Peer().Add(ActionOf(Item));
}

void TMenuItemPeer::Add(QAction& Action)
{
    if (!Items_) {
        // The first item of its own turns this one from a command into the title of a drop-down list. The
        // layout reader adds an item to its parent once it is complete, so the command's action is not yet
        // on any menu.
        Items_ = new QMenu(&Item_.Bar().Peer());
        QAction* Title = Items_->menuAction();
        Title->setText(Action_->text());
        Title->setVisible(Action_->isVisible());
        connect(Items_, &QMenu::aboutToShow, this, [this] { BackendEvents::Chosen(Item_); });
        delete Action_;
        Action_ = Title;
    }
    Items_->addAction(&Action);
}
