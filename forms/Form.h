// A window of the program, built from its layout.
#pragma once

#include "forms/Component.h"
#include "forms/EnumNames.h"
#include "forms/FormStyles.h"
#include "forms/Graphics.h"

#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QScrollArea;
class TFormHost;
class TMainMenu;

// A top-level window. A window class derives from it, declares its controls as fields and its behaviour as
// handlers, and publishes both (TPublished); TApplication::CreateForm builds it from its layout, hidden.
//
// Show and Close are the program's requests. They go to the window's host, the window system: its activation model
// decides which window is active and runs OnActivate inside the call, and only then are the real windows asked to
// follow.
class TForm : public QWidget, public TComponent {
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

    void SetHost(TFormHost* Host) noexcept { Host_ = Host; }

    // Window properties, as the layout sets them.
    std::string Caption() const;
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
    std::optional<QSize> DesignedOuterSize() const;
    // The client size, when the layout gives that; an invalid size when it gives the outer size instead.
    QSize DesignedClientSize() const;
    // The colour that fills the client area; labels with ParentColor paint their background in it.
    const TColor& Color() const noexcept { return Color_; }
    void SetColor(const TColor& Color);
    // The window's font, which every control with ParentFont takes.
    const TFont& Font() const noexcept { return Font_; }
    void SetFont(const TFont& Font);
    void SetFormIcon(const TPicture& Icon);
    TMainMenu* Menu() const noexcept { return Menu_; }
    void SetMenu(TMainMenu* Menu);

    // The window's components by the names its layout gives them: its controls, its main menu and the menu's
    // items, in the order the layout lists them. The window owns them, as their Qt parent.
    const std::vector<TComponent*>& Components() const noexcept { return Components_; }
    // The component of that name; nullptr when the window has none.
    TComponent* FindComponent(std::string_view Name) const;
    // The layout reader makes each component part of the window as it makes it.
    void InsertComponent(TComponent* Component) { Components_.push_back(Component); }

    // The area below the menu in which the controls lie; their positions are relative to it.
    QWidget* Client() const noexcept { return Client_; }
    // The controls that can take the keyboard focus, in tab order.
    const std::vector<QWidget*>& TabOrder() const noexcept { return TabOrder_; }
    void SetTabOrder(std::vector<QWidget*> Controls) { TabOrder_ = std::move(Controls); }
    // Applies the frame, size and place the properties describe; the layout reader calls it once all are read.
    // The frame's kind and buttons take effect here, not when they are set.
    void ApplyDesign();

protected:
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void FitFrame();
    void ApplyFrameHints();
    void Place();

    TFormHost* Host_ = nullptr;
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
    bool FrameFitted_ = false;
    bool Designed_ = false;
    TColor Color_ = TColor::FromSystem(TSystemColor::BtnFace);
    TFont Font_;
    TMainMenu* Menu_ = nullptr;
    QScrollArea* Scroller_ = nullptr;
    QWidget* Client_ = nullptr;
    std::vector<QWidget*> TabOrder_;
    std::vector<TComponent*> Components_;
};
