// The Win32 halves of the windows and controls: the windows and pictures that paint and take the window system's
// events, each calling back into the window or control it belongs to. The rest of the backend, and the tests, reach
// a window's or a control's real window through here.
//
// A window and its controls are made on the screen at the window's first showing, from the properties that the
// window and its controls keep: a window that is never shown costs no window of the system's, no font and no
// picture. Until then the halves remember nothing: the common part keeps every property.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/Button.h"
#include "forms/win32/Dpi.h"
#include "forms/win32/FormWindow.h"
#include "forms/win32/Image.h"
#include "forms/win32/Label.h"
#include "forms/win32/Menu.h"

#include <windows.h>

#include <memory>

// A window's top-level window, owned by the application window.
class TFormPeer final {
public:
    explicit TFormPeer(TForm& Form) : Form_(Form) {}

    TForm& Form() const noexcept { return Form_; }

    // The window on the screen, made now if it is not yet, with its controls and menu.
    Win32::TFormWindow& Window();
    // The window, if it has been made.
    Win32::TFormWindow* Made() const noexcept { return Window_.get(); }
    HWND Handle() const noexcept { return Window_ ? Window_->Handle() : nullptr; }
    // The density the window is, or will be, drawn at.
    UINT Dpi() const noexcept { return Window_ ? Window_->Dpi() : Win32::SystemDpi(); }

    // The frame, size and place that the window's properties describe, for a window that has been made.
    void ApplyDesign();

private:
    TForm& Form_;
    std::unique_ptr<Win32::TFormWindow> Window_;
};

// What every control's half shares: the control it belongs to and its place.
class TControlPeer {
public:
    TControlPeer() = default;
    TControlPeer(const TControlPeer&) = delete;
    TControlPeer& operator=(const TControlPeer&) = delete;
    virtual ~TControlPeer() = default;

    virtual TControl& Control() const noexcept = 0;
    // Makes the control on the screen in its window, as its properties are now.
    virtual void Make(Win32::TFormWindow& Window) = 0;
    // Its child window; nullptr for a picture, which its window paints, and until it is made.
    virtual HWND Handle() const noexcept = 0;
    virtual void Place(const TRect& Designed) = 0;
    // Shows or hides it, if it has been made; the control keeps the setting.
    virtual void SetVisible(bool Visible) = 0;
    virtual void SetFont(const TFont&) {}
};

// A label's static text window, which paints the label's text box itself.
class TLabelPeer final : public TControlPeer {
public:
    explicit TLabelPeer(TLabel& Label) : Label_(Label) {}

    TControl& Control() const noexcept override { return Label_; }
    void Make(Win32::TFormWindow& Window) override;
    HWND Handle() const noexcept override { return Window_ ? Window_->Handle() : nullptr; }
    void Place(const TRect& Designed) override;
    void SetVisible(bool Visible) override;

    // The label has told of a change.
    void Changed(TLabelChange What);
    // The label on the screen, if it has been made.
    Win32::TLabelWindow* Made() const noexcept { return Window_.get(); }

private:
    TLabel& Label_;
    std::unique_ptr<Win32::TLabelWindow> Window_;
};

// A push button's window.
class TButtonPeer final : public TControlPeer {
public:
    explicit TButtonPeer(TButton& Button) : Button_(Button) {}

    TControl& Control() const noexcept override { return Button_; }
    void Make(Win32::TFormWindow& Window) override;
    HWND Handle() const noexcept override { return Window_ ? Window_->Handle() : nullptr; }
    void Place(const TRect& Designed) override;
    void SetVisible(bool Visible) override;
    void SetFont(const TFont& Font) override;

    Win32::TButtonWindow* Made() const noexcept { return Window_.get(); }

private:
    TButton& Button_;
    std::unique_ptr<Win32::TButtonWindow> Window_;
};

// A picture, which its window paints under the child windows.
class TImagePeer final : public TControlPeer {
public:
    explicit TImagePeer(TImage& Image) : Image_(Image) {}

    TControl& Control() const noexcept override { return Image_; }
    void Make(Win32::TFormWindow& Window) override;
    HWND Handle() const noexcept override { return nullptr; }
    void Place(const TRect& Designed) override;
    void SetVisible(bool Visible) override;

    Win32::TImageArea* Made() const noexcept { return Area_.get(); }

private:
    TImage& Image_;
    std::unique_ptr<Win32::TImageArea> Area_;
};

// A main menu's bar, which its window shows once it is the window's Menu.
class TMenuPeer final : public Win32::TMenuBar {
public:
    explicit TMenuPeer(TMainMenu& Menu) : Menu_(Menu) {}
    ~TMenuPeer();

    TMainMenu& Menu() const noexcept { return Menu_; }

private:
    TMainMenu& Menu_;
};

// A menu item: its place in its bar's tree of items, which it leaves as it is destroyed.
class TMenuItemPeer final {
public:
    explicit TMenuItemPeer(TMenuItem& Item);
    ~TMenuItemPeer();
    TMenuItemPeer(const TMenuItemPeer&) = delete;
    TMenuItemPeer& operator=(const TMenuItemPeer&) = delete;

    Win32::TMenuBar::TItem* Item() const noexcept { return Item_; }

private:
    TMenuPeer& Bar_;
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
