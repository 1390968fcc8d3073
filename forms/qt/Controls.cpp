#include "forms/Controls.h"

#include "forms/Dispatch.h"
#include "forms/qt/EventTrace.h"
#include "forms/Form.h"
#include "forms/qt/Graphics.h"

#include <QAccessible>
#include <QAction>
#include <QGlyphRun>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLine>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Wide enough for any line that is not to be wrapped.
constexpr qreal UnwrappedLineWidth = 1e6;

// No widget is larger than this; a label sized to an absurdly long text stops here.
constexpr qreal MaxExtent = QWIDGETSIZE_MAX;

int ClampedExtent(qreal Extent)
{
    return static_cast<int>(std::ceil(std::clamp(Extent, qreal(0), MaxExtent)));
}

QString FromUtf8(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

struct TLineMeasure {
    qreal Width = 0;
    qsizetype Glyphs = 0;
};

// The width of Text as one line in Font, by the advances that the label's layout uses, and its number of glyphs.
TLineMeasure MeasureLine(const QFont& Font, const QString& Text)
{
    QTextLayout Layout(Text, Font);
    Layout.beginLayout();
    QTextLine Line = Layout.createLine();
    Line.setLineWidth(UnwrappedLineWidth);
    Layout.endLayout();
    TLineMeasure Measure{Line.naturalTextWidth(), 0};
    for (const QGlyphRun& Run : Line.glyphRuns())
        Measure.Glyphs += Run.glyphIndexes().size();
    return Measure;
}

// The same font a pixel smaller; false when it cannot be.
bool Smaller(QFont& Font)
{
    if (Font.pixelSize() <= 1)
        return false;
    Font.setPixelSize(Font.pixelSize() - 1);
    return true;
}

// Font with its letters spaced so that Text, one line, is Width wide. Faces of the designer's metrics differ by a
// few pixels over a line, which spacing takes up unseen; a face that is wider by more is taken smaller first, so
// that it does not run into what stands beside it.
QFont FittedToWidth(QFont Font, const QString& Text, qreal Width)
{
    constexpr qreal MostSpacedShare = 1.08;
    TLineMeasure Natural = MeasureLine(Font, Text);
    if (Natural.Width > Width * MostSpacedShare && Font.pixelSize() > 1) {
        Font.setPixelSize(std::max(1, static_cast<int>(Font.pixelSize() * Width / Natural.Width)));
        Natural = MeasureLine(Font, Text);
    }
    // A line much narrower than designed is another text or font than the designer's; it keeps its own width.
    if (Natural.Width < Width / MostSpacedShare || Natural.Glyphs < 1)
        return Font;
    // Spacing is added after every glyph. Half a pixel short of the width, which the label rounds up to.
    Font.setLetterSpacing(QFont::AbsoluteSpacing, (Width - 0.5 - Natural.Width) / qreal(Natural.Glyphs));
    return Font;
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
    const auto* Form = dynamic_cast<const TForm*>(Label.window());
    return QString::fromStdString((Form ? Form->Name() : std::string()) + "." + Label.Name());
}

} // namespace

int TControl::Left() const
{
    return Widget_.x();
}

int TControl::Top() const
{
    return Widget_.y();
}

int TControl::Width() const
{
    SettleSize();
    return Widget_.width();
}

int TControl::Height() const
{
    SettleSize();
    return Widget_.height();
}

QRect TControl::BoundsRect() const
{
    SettleSize();
    return Widget_.geometry();
}

void TControl::SetLeft(int Left)
{
    SetBounds(Left, Bounds_.y(), Bounds_.width(), Bounds_.height());
}

void TControl::SetTop(int Top)
{
    SetBounds(Bounds_.x(), Top, Bounds_.width(), Bounds_.height());
}

void TControl::SetWidth(int Width)
{
    SetBounds(Bounds_.x(), Bounds_.y(), Width, Bounds_.height());
}

void TControl::SetHeight(int Height)
{
    SetBounds(Bounds_.x(), Bounds_.y(), Bounds_.width(), Height);
}

void TControl::SetBounds(int Left, int Top, int Width, int Height)
{
    Bounds_ = QRect(Left, Top, Width, Height);
    BoundsChanged();
}

void TControl::BoundsChanged()
{
    Widget_.setGeometry(Bounds_);
}

bool TControl::Visible() const
{
    // A control that was never hidden becomes visible with its window.
    return !(Widget_.isHidden() && Widget_.testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void TControl::SetVisible(bool Visible)
{
    const bool HadFocus = Widget_.hasFocus();
    Widget_.setVisible(Visible);
    // Qt passes the focus on to the next control that can take it at this moment, and when there is none it
    // leaves the focus on the hidden control, where Enter would still press it. The window takes it instead.
    if (HadFocus && !Visible && Widget_.hasFocus())
        Widget_.window()->setFocus(Qt::OtherFocusReason);
}

void TControl::SetFont(const TFont& Font)
{
    ParentFont_ = false;
    ApplyFont(Font);
}

void TControl::SetParentFont(bool ParentFont)
{
    ParentFont_ = ParentFont;
    if (const auto* Form = dynamic_cast<const TForm*>(Widget_.window()); Form && ParentFont)
        ApplyFont(Form->Font());
}

void TControl::ApplyFont(const TFont& Font)
{
    Font_ = Font;
    Widget_.setFont(ToQFont(Font));
    FontChanged();
}

void TControl::Click()
{
    if (OnClick)
        Dispatch(OnClick, this);
}

TLabel::TLabel(QWidget* Parent) : QWidget(Parent), TControl(static_cast<QWidget&>(*this))
{
    setFocusPolicy(Qt::NoFocus);
}

std::string TLabel::Caption() const
{
    return Text_.toStdString();
}

void TLabel::SetCaption(std::string_view Caption)
{
    Text_ = FromUtf8(Caption);
    qCDebug(EventTrace).noquote() << "caption" << TraceName(*this) << ("'" + Text_ + "'");
    TextChanged();
    // A screen reader announces the new text as it appears.
    if (QAccessible::isActive()) {
        QAccessibleEvent Event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&Event);
    }
}

void TLabel::SetAlignment(TAlignment Alignment)
{
    Alignment_ = Alignment;
    update();
}

void TLabel::SetAutoSize(bool AutoSize)
{
    AutoSize_ = AutoSize;
    FitDirty_ = true;
    BoundsChanged();
}

void TLabel::SetWordWrap(bool WordWrap)
{
    WordWrap_ = WordWrap;
    FitDirty_ = true;
    TextChanged();
}

void TLabel::SetTransparent(bool Transparent)
{
    Transparent_ = Transparent;
    update();
}

TColor TLabel::Color() const
{
    if (const auto* Form = dynamic_cast<const TForm*>(window()); Form && ParentColor_)
        return Form->Color();
    return Color_;
}

void TLabel::SetColor(const TColor& Color)
{
    Color_ = Color;
    ParentColor_ = false;
    update();
}

void TLabel::SetParentColor(bool ParentColor)
{
    ParentColor_ = ParentColor;
    update();
}

void TLabel::FontChanged()
{
    FitDirty_ = true;
    TextChanged();
}

void TLabel::DesignLoaded()
{
    DesignedText_ = Text_;
    FitDirty_ = true;
    TextDirty_ = true;
}

QFont TLabel::LineFont()
{
    if (FitDirty_) {
        FitDirty_ = false;
        Fitted_ = WithDesignedAdvances(font(), Font());
        Spaced_ = Fitted_;
        const QRect Designed = DesignedBounds();
        if (AutoSize_ && !WordWrap_ && !DesignedText_.trimmed().isEmpty() && Designed.width() > 0)
            Spaced_ = FittedToWidth(Fitted_, DesignedText_, Designed.width());
    }
    // Only the designed caption has a designed width; another one (a score) keeps its letters' own spacing.
    return Text_ == DesignedText_ ? Spaced_ : Fitted_;
}

void TLabel::BoundsChanged()
{
    const QRect Bounds = DesignedBounds();
    FitDirty_ = true;
    if (AutoSize_)
        move(Bounds.topLeft());
    else
        setGeometry(Bounds);
    TextChanged();
}

void TLabel::TextChanged()
{
    TextDirty_ = true;
    // The size of an auto-sized label is its text's, and whoever holds the widget may read it at once. While the
    // layout reader sets the properties one by one, each of which changes the text's layout, it waits instead.
    if (AutoSize_ && !Loading())
        LayOutText();
    update();
}

void TLabel::SettleSize() const
{
    // The lines are a cache of the caption, font and width; measuring the label changes nothing else in it.
    if (TextDirty_)
        const_cast<TLabel*>(this)->LayOutText();
}

void TLabel::showEvent(QShowEvent* Event)
{
    // Before the window is on the screen: its first paint then needs no new layout, nor its controls' extent.
    if (TextDirty_)
        LayOutText();
    QWidget::showEvent(Event);
}

void TLabel::LayOutText()
{
    TextDirty_ = false;
    const QFont LineFont = this->LineFont();
    LineHeight_ = QFontMetrics(LineFont).height();
    // An empty caption is measured as one space, so that an auto-sized label keeps the height of one line.
    QString Shown = Text_.isEmpty() ? QStringLiteral(" ") : Text_;
    Shown.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    Shown.replace(QLatin1Char('\n'), QChar::LineSeparator);

    QTextOption Option;
    Option.setWrapMode(WordWrap_ ? QTextOption::WordWrap : QTextOption::ManualWrap);
    Lines_.setText(Shown);
    Lines_.setFont(LineFont);
    Lines_.setTextOption(Option);
    // An auto-sized label wraps within the width it was designed with, not within the width its text gave it.
    const qreal WrapWidth = !WordWrap_ ? UnwrappedLineWidth : AutoSize_ ? DesignedBounds().width() : width();

    qreal Widest = 0;
    int Count = 0;
    Lines_.beginLayout();
    for (QTextLine Line = Lines_.createLine(); Line.isValid(); Line = Lines_.createLine()) {
        Line.setLineWidth(WrapWidth);
        Line.setPosition(QPointF(0, qreal(Count) * LineHeight_));
        Widest = std::max(Widest, Line.naturalTextWidth());
        ++Count;
    }
    Lines_.endLayout();

    if (AutoSize_)
        resize(ClampedExtent(Widest), ClampedExtent(qreal(Count) * LineHeight_));
}

QRect TLabel::TextBounds() const
{
    SettleSize();
    QRectF Box;
    for (int Index = 0; Index < Lines_.lineCount(); ++Index) {
        const QTextLine Line = Lines_.lineAt(Index);
        Box |= QRectF(LineOffset(Line), Line.y(), Line.naturalTextWidth(), LineHeight_);
    }
    return Box.toAlignedRect();
}

qreal TLabel::LineOffset(const QTextLine& Line) const
{
    const qreal Room = width() - Line.naturalTextWidth();
    if (Alignment_ == taCenter)
        return std::floor(Room / 2);
    if (Alignment_ == taRightJustify)
        return std::floor(Room);
    return 0;
}

void TLabel::paintEvent(QPaintEvent*)
{
    if (TextDirty_)
        LayOutText();
    QPainter Painter(this);
    if (!Transparent_)
        Painter.fillRect(rect(), ToQColor(Color()));
    Painter.setPen(ToQColor(Font().Color));
    for (int Index = 0; Index < Lines_.lineCount(); ++Index) {
        const QTextLine Line = Lines_.lineAt(Index);
        Line.draw(&Painter, QPointF(LineOffset(Line), 0));
    }
}

void TLabel::mouseReleaseEvent(QMouseEvent* Event)
{
    if (ClickedInside(*this, *Event))
        Click();
    QWidget::mouseReleaseEvent(Event);
}

TButton::TButton(QWidget* Parent) : QPushButton(Parent), TControl(static_cast<QWidget&>(*this))
{
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

std::string TButton::Caption() const
{
    return text().toStdString();
}

void TButton::SetCaption(std::string_view Caption)
{
    setText(FromUtf8(Caption));
    CaptionChanged();
}

void TButton::CaptionChanged()
{
    FitDirty_ = true;
    if (isVisible())
        FitCaption();
}

void TButton::FitCaption()
{
    FitDirty_ = false;
    QFont Fitted = WithDesignedAdvances(ToQFont(Font()), Font());
    QStyleOptionButton Option;
    initStyleOption(&Option);
    const int Room = style()->subElementRect(QStyle::SE_PushButtonContents, &Option, this).width();
    const QString Shown = ShownCaption(text());
    while (QFontMetrics(Fitted).horizontalAdvance(Shown) > Room && Smaller(Fitted)) {
    }
    if (Fitted != font())
        setFont(Fitted);
}

void TButton::showEvent(QShowEvent* Event)
{
    if (FitDirty_)
        FitCaption();
    QPushButton::showEvent(Event);
}

void TButton::resizeEvent(QResizeEvent* Event)
{
    CaptionChanged();
    QPushButton::resizeEvent(Event);
}

bool TButton::event(QEvent* Event)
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

void TButton::keyPressEvent(QKeyEvent* Event)
{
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

void TButton::FontChanged()
{
    CaptionChanged();
    QPalette Colors = palette();
    for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive})
        Colors.setColor(Group, QPalette::ButtonText, ToQColor(Font().Color));
    setPalette(Colors);
}

TImage::TImage(QWidget* Parent) : QWidget(Parent), TControl(static_cast<QWidget&>(*this))
{
    setFocusPolicy(Qt::NoFocus);
}

void TImage::SetPicture(const TPicture& Picture)
{
    Picture_ = ToQPixmap(Picture);
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    // On a denser display the picture is enlarged; smoothly, not in blocks.
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    Painter.drawPixmap(0, 0, Picture_);
}

void TImage::mouseReleaseEvent(QMouseEvent* Event)
{
    if (ClickedInside(*this, *Event))
        Click();
    QWidget::mouseReleaseEvent(Event);
}

TMainMenu::TMainMenu(QWidget* Parent) : QMenuBar(Parent)
{
    // The menu stays in the window, whatever global menu bar the desktop offers.
    setNativeMenuBar(false);
}

void TMainMenu::Add(TMenuItem* Item)
{
    addAction(Item->Action());
}

TMenuItem::TMenuItem(TMainMenu* Bar) : QObject(Bar), Bar_(Bar), Action_(new QAction(this))
{
    connect(Action_, &QAction::triggered, this, [this] { Click(); });
}

std::string TMenuItem::Caption() const
{
    return Caption_;
}

void TMenuItem::SetCaption(std::string_view Caption)
{
    Caption_ = std::string(Caption);
    // A separator is a line only: the styles draw a separator's text beside its line.
    const bool Separator = Caption == "-";
    Action_->setText(Separator ? QString() : FromUtf8(Caption));
    Action_->setSeparator(Separator);
}

bool TMenuItem::Visible() const
{
    return Action_->isVisible();
}

void TMenuItem::SetVisible(bool Visible)
{
    Action_->setVisible(Visible);
}

void TMenuItem::Add(TMenuItem* Item)
{
    if (!Items_) {
        // The first item of its own turns this one from a command into the title of a drop-down list. The
        // layout reader adds an item to its parent once it is complete, so the command's action is not yet
        // on any menu.
        Items_ = new QMenu(Bar_);
        QAction* Title = Items_->menuAction();
        Title->setText(Action_->text());
        Title->setVisible(Action_->isVisible());
        connect(Items_, &QMenu::aboutToShow, this, [this] { Click(); });
        delete Action_;
        Action_ = Title;
    }
    Items_->addAction(Item->Action());
}

void TMenuItem::Click()
{
    if (OnClick)
        Dispatch(OnClick, this);
}
