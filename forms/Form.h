// A window of the program, built from its layout.
//
// The window keeps its properties itself, the same on every platform, and has a peer in the backend: the real
// window that paints and takes the window system's events, and calls back into its TForm. Every method is defined in
// forms/Form.cpp, the same for every platform; a setter stores the value and tells the backend, through the functions
// that forms/Backend.h declares.
#pragma once

#include "forms/Component.h"
#include "forms/EnumNames.h"
#include "forms/FormStyles.h"
#include "forms/Geometry.h"
#include "forms/Graphics.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TControl;
class TFormHost;
class TMainMenu;

// A top-level window. A window class derives from it, declares its controls as fields and its behaviour as
// handlers, and publishes both (TPublished); TApplication::CreateForm builds it from its layout, hidden.
//
// Show and Close are the program's requests. They go to the window's host, the window system: its activation model
// decides which window is active and runs OnActivate inside the call, and only then are the real windows asked to
// follow.
class TForm : public TComponent {
public:
    static constexpr std::string_view ClassName = "TForm";

    // The owner is the application object, which keeps the window; the host is set when the window system takes
    // the window in.
    explicit TForm(TComponent* Owner);
    ~TForm() override;

    // Makes the window visible, puts it in front of the program's other windows and makes it the active one;
    // OnActivate runs inside when it was not the active window.
    void Show();
    // Hides a secondary window (the next window becomes active inside the call); on the main window, asks the
    // message loop to end once the running handler has returned.
    void Close();

    TNotifyEvent OnActivate;

    TFormHost* Host() const noexcept { return Host_; }
    void SetHost(TFormHost* Host) noexcept { Host_ = Host; }

    // Window properties, as the layout sets them.
    const std::string& Caption() const noexcept { return Caption_; }
    void SetCaption(const std::string& Caption);
    TBorderStyle BorderStyle() const noexcept { return BorderStyle_; }
    void SetBorderStyle(TBorderStyle Style);
    TBorderIcons BorderIcons() const noexcept { return BorderIcons_; }
    void SetBorderIcons(TBorderIcons Icons);
    TPosition Position() const noexcept { return Position_; }
    void SetPosition(TPosition Position) { Position_ = Position; }
    // The outer top-left corner, frame included.
    int Left() const noexcept { return Left_; }
    int Top() const noexcept { return Top_; }
    void SetLeft(int Left);
    void SetTop(int Top);
    // Either the client size or the outer size (frame and title bar included) is the designed one.
    void SetClientWidth(int Width);
    void SetClientHeight(int Height);
    void SetWidth(int Width);
    void SetHeight(int Height);
    // The outer size, when the layout gives that.
    std::optional<TSize> DesignedOuterSize() const;
    // The client size, when the layout gives that; nothing when it gives the outer size instead.
    std::optional<TSize> DesignedClientSize() const;
    // The colour that fills the client area; labels with ParentColor paint their background in it.
    const TColor& Color() const noexcept { return Color_; }
    void SetColor(const TColor& Color);
    // The window's font, which every control with ParentFont takes.
    const TFont& Font() const noexcept { return Font_; }
    void SetFont(const TFont& Font);
    // The picture in the title bar; a null one until the layout gives it.
    const TPicture& FormIcon() const noexcept { return Icon_; }
    void SetFormIcon(const TPicture& Icon);
    TMainMenu* Menu() const noexcept { return Menu_; }
    void SetMenu(TMainMenu* Menu);

    // The window's components by the names its layout gives them: its controls, its main menu and the menu's
    // items, in the order of their making, which is the order the layout lists them in. Each component makes
    // itself part of its window as it is made, and leaves it as it is destroyed; the window destroys the ones
    // left, the last made first, before its peer.
    const std::vector<TComponent*>& Components() const noexcept { return Owned_.List; }
    // The component of that name; nullptr when the window has none.
    TComponent* FindComponent(std::string_view Name) const;
    void InsertComponent(TComponent* Component);
    void RemoveComponent(TComponent* Component) noexcept;

    // The controls that can take the keyboard focus, in tab order; the backend chains them so.
    const std::vector<TControl*>& TabOrder() const noexcept { return TabOrder_; }
    void SetTabOrder(std::vector<TControl*> Controls);
    // Applies the frame, size and place the properties describe; the layout reader calls it once all are read.
    // The frame's kind and buttons take effect here, not when they are set.
    void ApplyDesign();
    // Whether ApplyDesign has run: from then on a new place moves the window at once.
    bool Designed() const noexcept { return Designed_; }

    // The backend's half of the window.
    TFormPeer& Peer() const noexcept { return *Peer_; }

private:
    // The components the window owns, destroyed the last made first.
    struct TOwned {
        TOwned() = default;
        TOwned(const TOwned&) = delete;
        TOwned& operator=(const TOwned&) = delete;
        ~TOwned();
        std::vector<TComponent*> List;
    };

    TFormHost* Host_ = nullptr;
    std::string Caption_;
    TBorderStyle BorderStyle_ = bsSizeable;
    TBorderIcons BorderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition Position_ = poDesigned;
    int Left_ = 0;
    int Top_ = 0;
    int ClientWidth_ = 0;
    int ClientHeight_ = 0;
    int Width_ = 0;
    int Height_ = 0;
    bool OuterSizeDesigned_ = false;
    bool Designed_ = false;
    TColor Color_ = TColor::FromSystem(TSystemColor::BtnFace);
    // The window's text is the desktop's, unless the layout names another colour.
    TFont Font_ = [] {
        TFont Font;
        Font.Color = TColor::FromSystem(TSystemColor::WindowText);
        return Font;
    }();
    TPicture Icon_;
    TMainMenu* Menu_ = nullptr;
    std::vector<TControl*> TabOrder_;
    // Declared before the components, so that it outlives them: their peers are parts of the window's.
    TPeerPtr<TFormPeer> Peer_;
    TOwned Owned_;
};
