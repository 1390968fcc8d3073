// The Win32 halves of the windows and controls: the windows and pictures that paint and take the window system's
// events, each calling back into the window or control it belongs to. The rest of the backend, and the tests, reach
// a window's or a control's real window through here.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/Button.h"
#include "forms/win32/FormWindow.h"
#include "forms/win32/Image.h"
#include "forms/win32/Label.h"
#include "forms/win32/Menu.h"

#include <windows.h>

// A window's top-level window, owned by the application window.
class TFormPeer final : public Win32::TFormWindow {
public:
    explicit TFormPeer(TForm& Form);

    TForm& Form() const noexcept { return Form_; }

    // The frame, size and place that the window's properties describe.
    void ApplyDesign();

private:
    TForm& Form_;
};

// What every control's half shares: the control it belongs to, its place and its visibility.
class TControlPeer {
public:
    TControlPeer() = default;
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;
    virtual ~TControlPeer() = default;

    virtual TControl& Control() const noexcept = 0;
    // Its child window; nullptr for a picture, which its window paints.
    virtual HWND Handle() const noexcept = 0;
    // The place and size it has now, in the layout's pixels.
    virtual TRect Bounds() = 0;
    virtual void Place(const TRect& Designed) = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual void SetFont(const TFont&) {}
};

// A label's static text window, which paints the label's text itself.
class TLabelPeer final : public TControlPeer, public Win32::TLabelWindow {
public:
    TLabelPeer(TLabel& Label, TFormPeer& Form);

    TControl& Control() const noexcept override { return Label_; }
    HWND Handle() const noexcept override { return TLabelWindow::Handle(); }
    TRect Bounds() override;
    void Place(const TRect& Designed) override;
    bool Visible() const override;
    void SetVisible(bool Visible) override;
    void SetFont(const TFont& Font) override { TLabelWindow::SetFont(Font); }

    // Its background as the label's properties say: its own colour, its window's, or none.
    void ColorChanged();

private:
    TLabel& Label_;
};

// A push button's window.
class TButtonPeer final : public TControlPeer, public Win32::TButtonWindow {
public:
    TButtonPeer(TButton& Button, TFormPeer& Form);

    TControl& Control() const noexcept override { return Button_; }
    HWND Handle() const noexcept override { return TButtonWindow::Handle(); }
    TRect Bounds() override;
    void Place(const TRect& Designed) override;
    bool Visible() const override;
    void SetVisible(bool Visible) override { TButtonWindow::SetVisible(Visible); }
    void SetFont(const TFont& Font) override { TButtonWindow::SetFont(Font); }

private:
    TButton& Button_;
    TRect Bounds_;
};

// A picture, which its window paints under the child windows.
class TImagePeer final : public TControlPeer, public Win32::TImageArea {
public:
    TImagePeer(TImage& Image, TFormPeer& Form);

    TControl& Control() const noexcept override { return Image_; }
    HWND Handle() const noexcept override { return nullptr; }
    TRect Bounds() override { return Bounds_; }
    void Place(const TRect& Designed) override;
    bool Visible() const override { return TImageArea::Visible(); }
    void SetVisible(bool Visible) override { TImageArea::SetVisible(Visible); }

private:
    TImage& Image_;
    TRect Bounds_;
};

// A main menu's bar, which its window shows once it is the window's Menu.
class TMenuPeer final : public Win32::TMenuBar {
public:
    explicit TMenuPeer(TMainMenu& Menu) : Menu_(Menu) {}

    TMainMenu& Menu() const noexcept { return Menu_; }

private:
    TMainMenu& Menu_;
};

// A menu item: its place in its bar's tree of items.
class TMenuItemPeer final {
public:
    explicit TMenuItemPeer(TMenuItem& Item);

    Win32::TMenuBar::TItem* Item() const noexcept { return Item_; }

private:
    Win32::TMenuBar::TItem* Item_;
};

// The windows of the program and of their controls.
inline TFormPeer& WindowOf(const TForm& Form)
{
    return Form.Peer();
}
inline HWND WindowOf(const TControl& Control)
{
    return Control.Peer().Handle();
}
// The window whose top-level window Window is, or lies in; nullptr for a window of none of the layer's windows.
TForm* FormOf(HWND Window);
