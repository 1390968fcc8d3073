// The controls that layouts place in a window: labels, push buttons, pictures and the main menu.
#pragma once

#include "forms/Component.h"
#include "forms/ControlStyles.h"
#include "forms/EnumNames.h"
#include "forms/Graphics.h"

#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QTextLayout>
#include <QWidget>

#include <string>
#include <string_view>

class QAction;
class QMenu;

// What the controls of a window share beside their Qt widget: a name, a place in their window's client area,
// visibility, a font (their window's, unless they set their own) and a click.
class TControl : public TComponent {
public:
    // Runs on a click, and for buttons also on their mnemonic, Enter and Space; through the message loop's
    // dispatch, so that a failure in the handler reaches the error box.
    TNotifyEvent OnClick;

    // The place and size the control has now, in its window's client area.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    QRect BoundsRect() const;
    // The place and size it is given; a label sized to its text keeps only the place and the designed width.
    void SetLeft(int Left);
    void SetTop(int Top);
    void SetWidth(int Width);
    void SetHeight(int Height);
    void SetBounds(int Left, int Top, int Width, int Height);
    QRect DesignedBounds() const noexcept { return Bounds_; }

    // The control's own setting, whether or not its window is on the screen.
    bool Visible() const;
    void SetVisible(bool Visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    const TFont& Font() const noexcept { return Font_; }
    // A font of its own: ParentFont goes off.
    void SetFont(const TFont& Font);
    bool ParentFont() const noexcept { return ParentFont_; }
    // On: the control takes its window's font, and follows it when that changes.
    void SetParentFont(bool ParentFont);

    QWidget& Widget() noexcept { return Widget_; }
    const QWidget& Widget() const noexcept { return Widget_; }

    // The layout reader sets a control's properties one by one, from BeginLoading to Loaded; meanwhile the
    // control may put off work that depends on several of them.
    void BeginLoading() noexcept { Loading_ = true; }
    void Loaded()
    {
        Loading_ = false;
        DesignLoaded();
    }
    bool Loading() const noexcept { return Loading_; }

protected:
    explicit TControl(QWidget& Widget) : Widget_(Widget) {}

    // Brings the widget's size up to date before it is read: a label sized to its text lays out a changed text.
    virtual void SettleSize() const {}

    // The layout has given every property: what the control shows now is what it was designed with.
    virtual void DesignLoaded() {}
    // Runs OnClick, if set, the way the message loop dispatches an event.
    void Click();
    // The font or the designed bounds have changed; the control redraws or re-measures itself.
    virtual void FontChanged() {}
    virtual void BoundsChanged();

private:
    void ApplyFont(const TFont& Font);

    QWidget& Widget_;
    QRect Bounds_;
    TFont Font_;
    bool ParentFont_ = true;
    bool Loading_ = false;
};

// Plain text that the label paints itself: never rich text, no mnemonic. Its background is opaque (its own
// Color, or its parent's with ParentColor) unless it is Transparent. With AutoSize it keeps its left and top
// edges and takes the size of its text: one line, or with WordWrap the lines broken within the width it was
// designed with, as wide as the widest line and as high as all lines together. Without AutoSize its box is
// fixed, the text starts at the top and whatever does not fit is clipped. It never takes the focus.
//
// The text is laid out when it is first needed after a change: at once for an auto-sized label (its size is the
// text's), except while the layout reader sets the properties, and otherwise when the label is shown, painted
// or measured. Laying it out loads its font, which a window that is not yet shown does not need.
//
// A face of wider letters than the one named (a fallback) is taken smaller, so that the text keeps about its
// designed room. An auto-sized one-line label from a layout is as wide as it was designed with the caption it was
// designed with: its letters' spacing takes up the few pixels that glyph advances, rounded otherwise than the
// designer's, add up to over a line. Another caption set later (a score) keeps the letters' own spacing.
class TLabel : public QWidget, public TControl {
public:
    static constexpr std::string_view ClassName = "TLabel";

    explicit TLabel(QWidget* Parent);

    std::string Caption() const;
    // Repaints, and an auto-sized label takes the size of the new text.
    void SetCaption(std::string_view Caption);

    TAlignment Alignment() const noexcept { return Alignment_; }
    void SetAlignment(TAlignment Alignment);
    bool AutoSize() const noexcept { return AutoSize_; }
    void SetAutoSize(bool AutoSize);
    bool WordWrap() const noexcept { return WordWrap_; }
    void SetWordWrap(bool WordWrap);
    bool Transparent() const noexcept { return Transparent_; }
    void SetTransparent(bool Transparent);
    // The background colour in use: its own, or its parent's with ParentColor.
    TColor Color() const;
    // A colour of its own: ParentColor goes off.
    void SetColor(const TColor& Color);
    bool ParentColor() const noexcept { return ParentColor_; }
    void SetParentColor(bool ParentColor);
    // The box that its lines of text take, in the label's own coordinates; what lies outside its rect is clipped.
    QRect TextBounds() const;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void FontChanged() override;
    void BoundsChanged() override;
    void SettleSize() const override;
    void DesignLoaded() override;

private:
    // The caption, font, wrapping or designed bounds have changed.
    void TextChanged();
    // The font the text is drawn in: the label's, fitted to the designed size.
    QFont LineFont();
    // Where a line starts, by the alignment.
    qreal LineOffset(const QTextLine& Line) const;
    // Breaks the text into lines and, with AutoSize, takes their size.
    void LayOutText();

    QString Text_;
    TAlignment Alignment_ = taLeftJustify;
    bool AutoSize_ = true;
    bool WordWrap_ = false;
    bool Transparent_ = false;
    bool ParentColor_ = true;
    TColor Color_ = TColor::FromSystem(TSystemColor::BtnFace);
    QTextLayout Lines_;
    int LineHeight_ = 0;
    bool TextDirty_ = true;
    // The caption the layout gave; none for a label made in code, which is not fitted.
    QString DesignedText_;
    QFont Fitted_;
    QFont Spaced_; // for the designed caption
    bool FitDirty_ = true;
};

// A push button. Its caption's '&' marks the mnemonic (Alt with the letter presses it at once while the button is
// visible); Enter, Return and Space press the focused button; Esc does nothing. It is never a default or cancel
// button.
class TButton : public QPushButton, public TControl {
public:
    static constexpr std::string_view ClassName = "TButton";

    explicit TButton(QWidget* Parent);

    std::string Caption() const;
    void SetCaption(std::string_view Caption);

    // The button's place in its window's Tab chain; the layout reader orders the chain by it. -1 until set.
    int TabOrder() const noexcept { return TabOrder_; }
    void SetTabOrder(int TabOrder) { TabOrder_ = TabOrder; }

protected:
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void FontChanged() override;

private:
    // The caption must fit between the button's edges: a face of wider metrics than the designer's is taken
    // smaller until it does. Done when the button is on the screen, so that a hidden window loads no font.
    void CaptionChanged();
    void FitCaption();

    int TabOrder_ = -1;
    bool FitDirty_ = true;
};

// A button that could carry a picture; without one (the custom kind) it is a push button with its caption.
class TBitBtn : public TButton {
public:
    static constexpr std::string_view ClassName = "TBitBtn";

    using TButton::TButton;

    TBitBtnKind Kind() const noexcept { return Kind_; }
    void SetKind(TBitBtnKind Kind) { Kind_ = Kind; }

private:
    TBitBtnKind Kind_ = bkCustom;
};

// A picture, painted unscaled from the control's top-left corner and clipped at its edges and its parent's.
class TImage : public QWidget, public TControl {
public:
    static constexpr std::string_view ClassName = "TImage";

    explicit TImage(QWidget* Parent);

    const QPixmap& Picture() const noexcept { return Picture_; }
    void SetPicture(const TPicture& Picture);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    QPixmap Picture_;
};

class TMenuItem;

// The menu bar of a window, which the window shows above its client area once it is the window's Menu.
class TMainMenu : public QMenuBar, public TComponent {
public:
    static constexpr std::string_view ClassName = "TMainMenu";

    explicit TMainMenu(QWidget* Parent);

    // Puts an item on the bar, right of the others.
    void Add(TMenuItem* Item);
};

// An item of a main menu. Its caption's '&' marks the mnemonic; "-" makes it a separator. An item with items of
// its own opens them as a drop-down list; one without is a command, also on the bar itself. No shortcut keys.
class TMenuItem : public QObject, public TComponent {
public:
    static constexpr std::string_view ClassName = "TMenuItem";

    // The item belongs to the menu bar it is part of, at whatever depth.
    explicit TMenuItem(TMainMenu* Bar);

    // Runs when the command is chosen, or when an item with a list opens it.
    TNotifyEvent OnClick;

    std::string Caption() const;
    void SetCaption(std::string_view Caption);
    bool Visible() const;
    void SetVisible(bool Visible);

    // Puts an item at the end of this item's drop-down list.
    void Add(TMenuItem* Item);
    // What the menu bar or the parent item's list shows for it.
    QAction* Action() const noexcept { return Action_; }
    TMainMenu* Bar() const noexcept { return Bar_; }

private:
    void Click();

    TMainMenu* Bar_;
    std::string Caption_;
    QAction* Action_;
    QMenu* Items_ = nullptr;
};
