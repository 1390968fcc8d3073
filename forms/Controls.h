// The controls that layouts place in a window: labels, push buttons, pictures and the main menu.
//
// Each control keeps its properties itself, the same on every platform, and has a peer in the backend: the real
// control that paints and takes input, and calls back into its control (Click). The methods are defined in
// forms/Controls.cpp, the same for every platform: a setter stores the value and tells the backend, through the
// functions that forms/Backend.h declares. A label's text box is laid out here too (forms/TextBox.h), measured
// with the backend's font metrics; the backend draws its lines where the box puts them.
#pragma once

#include "forms/Component.h"
#include "forms/ControlStyles.h"
#include "forms/EnumNames.h"
#include "forms/Geometry.h"
#include "forms/Graphics.h"
#include "forms/TextBox.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TForm;

// What changed in a label, for its peer.
enum class TLabelChange : unsigned char { Caption, Box, Look };

// What the controls of a window share: a name, a place in their window's client area, visibility, a font (their
// window's, unless they set their own) and a click. A control is made with its window, which owns it from then on.
class TControl : public TComponent {
public:
    ~TControl() override;

    // Runs on a click, and for buttons also on their mnemonic, Enter and Space; through the message loop's
    // dispatch, so that a failure in the handler reaches the error box.
    TNotifyEvent OnClick;

    TForm& Form() const noexcept { return Form_; }

    // The place and size the control has now, in its window's client area: its designed place, and its designed
    // size unless its kind sizes it to its contents. Every backend puts its control there.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    TRect BoundsRect() const;
    // The place and size it is given; a label sized to its text keeps only the place and the designed width.
    void SetLeft(int Left);
    void SetTop(int Top);
    void SetWidth(int Width);
    void SetHeight(int Height);
    void SetBounds(int Left, int Top, int Width, int Height);
    const TRect& DesignedBounds() const noexcept { return Bounds_; }
    // The layout gives the control's bounds: until they are set, nothing is to size it to its contents, which
    // would measure them in its font and load that.
    void SetBoundsGiven();

    // The control's own setting, whether or not its window is on the screen.
    bool Visible() const noexcept { return Visible_; }
    void SetVisible(bool Visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    const TFont& Font() const noexcept { return Font_; }
    // A font of its own: ParentFont goes off.
    void SetFont(const TFont& Font);
    bool ParentFont() const noexcept { return ParentFont_; }
    // On: the control takes its window's font, and follows it when that changes.
    void SetParentFont(bool ParentFont);

    // The layout reader sets a control's properties one by one, from BeginLoading to Loaded; meanwhile the
    // control may put off work that depends on several of them.
    void BeginLoading() noexcept { Loading_ = true; }
    void Loaded()
    {
        Loading_ = false;
        DesignLoaded();
    }
    bool Loading() const noexcept { return Loading_; }

    // Runs OnClick, if set, the way the message loop dispatches an event; the peer calls it.
    void Click();

    // The backend's half of the control.
    TControlPeer& Peer() const noexcept { return *Peer_; }

protected:
    // Makes the control part of Form; the backend's constructor of each kind then gives it its peer.
    explicit TControl(TForm& Form);

    void SetPeer(TPeerPtr<TControlPeer> Peer) noexcept { Peer_ = std::move(Peer); }
    // Releases the peer while the control of its kind is still whole, for what the peer may ask of it meanwhile.
    void ReleasePeer() noexcept { Peer_.reset(); }

    // The size it has now; a label sized to its text measures the text.
    virtual TSize Extent() const { return Bounds_.Size(); }
    // The layout has given every property: what the control shows now is what it was designed with.
    virtual void DesignLoaded() {}
    // The font or the designed bounds have changed; the control redraws or re-measures itself.
    virtual void FontChanged() {}
    virtual void BoundsChanged();

private:
    void ApplyFont(const TFont& Font);

    TForm& Form_;
    TPeerPtr<TControlPeer> Peer_;
    TRect Bounds_;
    TFont Font_;
    bool ParentFont_ = true;
    bool Visible_ = true;
    bool Loading_ = false;
};

// Plain text that the label paints itself: never rich text, no mnemonic. Its background is opaque (its own
// Color, or its parent's with ParentColor) unless it is Transparent. With AutoSize it keeps its left and top
// edges and takes the size of its text: one line, or with WordWrap the lines broken within the width it was
// designed with, as wide as the widest line and as high as all lines together. Without AutoSize its box is
// fixed, the text starts at the top and whatever does not fit is clipped. It never takes the focus.
//
// Its text box (forms/TextBox.h) is decided here, the same on every platform, from the font's design metrics that
// the backend measures; the backend draws the lines where the box puts them. The box is laid out when it is first
// asked for after a change: at once for an auto-sized label on the screen, otherwise when the label is shown,
// painted or measured. Laying it out loads its font, which a window that is not yet shown does not need.
//
// An auto-sized one-line label from a layout is as wide as it was designed with the caption it was designed with:
// its letters' spacing takes up the few pixels by which the face's advances differ from the designer's over a
// line. Another caption set later (a score) keeps the letters' own spacing.
class TLabel : public TControl {
public:
    static constexpr std::string_view ClassName = "TLabel";

    explicit TLabel(TForm& Form);
    ~TLabel() override;

    const std::string& Caption() const noexcept { return Caption_; }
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
    // The background colour in use: its own, or its window's with ParentColor.
    TColor Color() const;
    // A colour of its own: ParentColor goes off.
    void SetColor(const TColor& Color);
    bool ParentColor() const noexcept { return ParentColor_; }
    void SetParentColor(bool ParentColor);

    // Its lines of text, where they stand and the label's size, in the label's own coordinates; laid out now if
    // something has changed.
    const TTextBox& TextBox() const;
    // The box that its lines of text take, in the label's own coordinates; what lies outside its rect is clipped.
    TRect TextBounds() const { return TextBox().TextBounds(); }

protected:
    TSize Extent() const override;
    void FontChanged() override;
    void BoundsChanged() override;
    void DesignLoaded() override;

private:
    // Something that the label shows has changed; the peer is told, and while the layout reader sets the
    // properties it only takes note.
    void Changed(TLabelChange What);

    std::string Caption_;
    // The caption the layout gave; none for a label made in code, which is not fitted to a designed width.
    std::string DesignedCaption_;
    TAlignment Alignment_ = taLeftJustify;
    bool AutoSize_ = true;
    bool WordWrap_ = false;
    bool Transparent_ = false;
    bool ParentColor_ = true;
    TColor Color_ = TColor::FromSystem(TSystemColor::BtnFace);
    mutable std::optional<TTextBox> Box_;
};

// A push button. Its caption's '&' marks the mnemonic (Alt with the letter presses it at once while the button is
// visible); Enter, Return and Space press the focused button; Esc does nothing. It is never a default or cancel
// button.
class TButton : public TControl {
public:
    static constexpr std::string_view ClassName = "TButton";

    explicit TButton(TForm& Form);
    ~TButton() override;

    const std::string& Caption() const noexcept { return Caption_; }
    void SetCaption(std::string_view Caption);

    // The button's place in its window's Tab chain; the layout reader orders the chain by it. -1 until set.
    int TabOrder() const noexcept { return TabOrder_; }
    void SetTabOrder(int TabOrder) { TabOrder_ = TabOrder; }

private:
    std::string Caption_;
    int TabOrder_ = -1;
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
class TImage : public TControl {
public:
    static constexpr std::string_view ClassName = "TImage";

    explicit TImage(TForm& Form);
    ~TImage() override;

    const TPicture& Picture() const noexcept { return Picture_; }
    void SetPicture(const TPicture& Picture);

private:
    TPicture Picture_;
};

class TMenuItem;

// The menu bar of a window, which the window shows above its client area once it is the window's Menu.
class TMainMenu : public TComponent {
public:
    static constexpr std::string_view ClassName = "TMainMenu";

    // Makes the menu part of Form, which owns it from then on; it shows nothing until it is the window's Menu.
    explicit TMainMenu(TForm& Form);
    ~TMainMenu() override;

    TForm& Form() const noexcept { return Form_; }

    // Puts an item on the bar, right of the others.
    void Add(TMenuItem* Item);
    // The items on the bar, left to right.
    const std::vector<TMenuItem*>& Items() const noexcept { return Items_; }

    // The backend's half of the menu.
    TMenuPeer& Peer() const noexcept { return *Peer_; }

private:
    friend class TMenuItem; // which leaves the bar as it is destroyed

    TForm& Form_;
    TPeerPtr<TMenuPeer> Peer_;
    std::vector<TMenuItem*> Items_;
};

// An item of a main menu. Its caption's '&' marks the mnemonic; "-" makes it a separator. An item with items of
// its own opens them as a drop-down list; one without is a command, also on the bar itself. No shortcut keys.
class TMenuItem : public TComponent {
public:
    static constexpr std::string_view ClassName = "TMenuItem";

    // The item belongs to the menu bar it is part of, at whatever depth, and to the bar's window, which owns it.
    // Destroying an item destroys the items of its list and takes it off its bar or its parent's list; destroying
    // the bar destroys its items.
    explicit TMenuItem(TMainMenu& Bar);
    ~TMenuItem() override;

    // Runs when the command is chosen, or when an item with a list opens it.
    TNotifyEvent OnClick;

    const std::string& Caption() const noexcept { return Caption_; }
    void SetCaption(std::string_view Caption);
    bool Visible() const noexcept { return Visible_; }
    void SetVisible(bool Visible);

    // Puts an item at the end of this item's drop-down list.
    void Add(TMenuItem* Item);
    // The items of its drop-down list, top to bottom; none for a command.
    const std::vector<TMenuItem*>& Items() const noexcept { return Items_; }
    TMainMenu& Bar() const noexcept { return Bar_; }

    // Runs OnClick, if set, the way the message loop dispatches an event; the peer calls it.
    void Click();

    // The backend's half of the item.
    TMenuItemPeer& Peer() const noexcept { return *Peer_; }

private:
    TMainMenu& Bar_;
    TPeerPtr<TMenuItemPeer> Peer_;
    std::string Caption_;
    bool Visible_ = true;
    std::vector<TMenuItem*> Items_;
};
