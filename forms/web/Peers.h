// The web halves of the windows and controls: the page's elements that show them and take their events, each
// calling back into the window or control it belongs to. Every element is made with its window or control, hidden
// until its window is shown.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/web/Page.h"

#include <optional>
#include <string>
#include <vector>

// A window: its frame with the title bar and its buttons, the menu bar's place and the client area, which holds
// the controls' elements.
class TFormPeer final {
public:
    explicit TFormPeer(TForm& Form);
    ~TFormPeer();
    TFormPeer(const TFormPeer&) = delete;
    TFormPeer& operator=(const TFormPeer&) = delete;

    TForm& Form() const noexcept { return Form_; }
    Web::val Frame() const { return Frame_; }
    Web::val Client() const { return Client_; }
    Web::val MenuPlace() const { return MenuBar_; }

    // The frame, title-bar buttons, place and size that the window's properties give.
    void ApplyDesign();
    void SetCaption();
    void SetColor();
    void SetIcon();
    // What the window system decided: shown, its place among the windows, lit as the active one, usable.
    void SetShown(bool Shown);
    void SetStacking(int Level);
    void SetLit(bool Lit);
    void SetEnabled(bool Enabled);
    bool Maximized() const noexcept { return Maximized_; }

private:
    // The user's maximise button or double click on the title bar: the window fills the page's screen, or goes back
    // to its place and size from before.
    void ToggleMaximized();
    // The maximise button's glyph and name for the window's state.
    void ShowMaximized();

    TForm& Form_;
    bool Maximizable_ = false;
    bool Maximized_ = false;
    int Pressed_ = 0;
    int Focus_ = 0;
    int Minimize_ = 0;
    int Maximize_ = 0;
    int TitleToggle_ = 0;
    int Close_ = 0;
    Web::val Frame_ = Web::val::undefined();
    Web::val TitleBar_ = Web::val::undefined();
    Web::val Icon_ = Web::val::undefined();
    Web::val Caption_ = Web::val::undefined();
    Web::val Buttons_ = Web::val::undefined();
    Web::val MaximizeButton_ = Web::val::undefined();
    Web::val MenuBar_ = Web::val::undefined();
    Web::val Client_ = Web::val::undefined();
};

// What every control's half shares: the control it belongs to and its element in the window's client area.
class TControlPeer {
public:
    TControlPeer(TControl& Control, const char* Tag, const char* Class);
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;
    virtual ~TControlPeer();

    TControl& Control() const noexcept { return Control_; }
    Web::val Element() const { return Element_; }

    virtual void Place() { Web::Place(Element_, Control_.DesignedBounds()); }
    virtual void SetFont() { Web::ApplyFont(Element_, Control_.Font()); }
    void SetVisible() { Web::Show(Element_, Control_.Visible()); }

private:
    TControl& Control_;
    Web::val Element_ = Web::val::undefined();
    int Click_ = 0;
    int Focus_ = 0;
};

// A label: a box that clips, with its text box's lines inside (forms/TextBox.h), each an element of its own at the
// place the box gives it, so that the lines break and stand where the common part lays them out rather than where
// the page would.
class TLabelPeer final : public TControlPeer {
public:
    explicit TLabelPeer(TLabel& Label);

    void Place() override;
    void SetFont() override;
    void Changed(TLabelChange What);
    // Its lines drawn now if something has changed since they were last drawn.
    void Settle();
    void SetColor();

private:
    void Draw();

    TLabel& Label_;
    bool Due_ = true;
};

class TButtonPeer final : public TControlPeer {
public:
    explicit TButtonPeer(TButton& Button);

    void SetCaption();
    char32_t Mnemonic() const;

private:
    TButton& Button_;
};

class TImagePeer final : public TControlPeer {
public:
    explicit TImagePeer(TImage& Image);

    void SetPicture();

private:
    TImage& Image_;
};

// A main menu's bar; its window shows it above the client area once it is the window's Menu.
class TMenuPeer final {
public:
    explicit TMenuPeer(TMainMenu& Menu);
    ~TMenuPeer();
    TMenuPeer(const TMenuPeer&) = delete;
    TMenuPeer& operator=(const TMenuPeer&) = delete;

    TMainMenu& Menu() const noexcept { return Menu_; }
    Web::val Bar() const { return Bar_; }

private:
    TMainMenu& Menu_;
    Web::val Bar_ = Web::val::undefined();
    int Dismiss_ = 0;
};

// A menu item: an entry on the bar or in its parent's list, with a list of its own for its items.
class TMenuItemPeer final {
public:
    explicit TMenuItemPeer(TMenuItem& Item);
    ~TMenuItemPeer();
    TMenuItemPeer(const TMenuItemPeer&) = delete;
    TMenuItemPeer& operator=(const TMenuItemPeer&) = delete;

    TMenuItem& Item() const noexcept { return Item_; }
    Web::val Entry() const { return Entry_; }
    Web::val List() const { return List_; }
    void SetCaption();
    void SetVisible();

private:
    TMenuItem& Item_;
    Web::val Entry_ = Web::val::undefined();
    Web::val List_ = Web::val::undefined();
    int Click_ = 0;
    int Hover_ = 0;
};
