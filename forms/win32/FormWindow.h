// The window of a form on Win32: its frame and title-bar buttons, its place and size, its client area in the form's
// colour with the pictures painted on it, its icon, and the commands of its controls and menu.
#pragma once

#include "forms/FormStyles.h"
#include "forms/win32/Graphics.h"
#include "forms/win32/TopWindows.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace Win32 {

class TButtonWindow;
class TImageArea;
class TLabelWindow;
class TMenuBar;

// What the layout says of a window, in its pixels at 96 dpi.
struct TFormDesign {
    std::wstring Caption;
    TBorderStyle Frame = bsSizeable;
    TBorderIcons Buttons = biSystemMenu | biMinimize | biMaximize;
    // The outer top-left corner, frame included.
    int Left = 0;
    int Top = 0;
    // The client area's size, or with OuterSize the outer size, frame, title bar and menu bar included.
    int Width = 0;
    int Height = 0;
    bool OuterSize = false;
    TColor Color = TColor::FromSystem(TSystemColor::BtnFace);
};

// The window's outer rectangle on a display of that density: the designed corner and size scaled evenly, and for a
// designed client size the frame, title bar and (with HasMenu) a menu bar of one row around it, as Windows draws
// them at that density; moved, where it would run past the work area of its monitor, as PlacedInside says.
RECT OuterBounds(const TFormDesign& Design, bool HasMenu, UINT Dpi);

// One window of the program, made hidden by the window system, which activates, shows and hides it. The controls
// are its child windows (labels and buttons) and the pictures it paints under them itself (images), in the order
// they were made. Each control's click and each menu command is a command of the window, run from its WM_COMMAND.
//
// A resizable window dragged smaller than the area its controls cover shows scroll bars, and the controls keep
// their places and sizes in the area that scrolls.
//
// The density is the system's, the one Windows gives the windows of a program aware of it; a test may give another.
// Moved to a monitor of another density, or with the display's scale changed, the window takes the new one: the
// size it asks for is its own scaled evenly, and in the rectangle Windows then gives it its client size, its
// controls' places, sizes and fonts and its menu bar are as if it had been made at that density. Nothing else of it
// changes: it is not activated, and the focus stays where it is.
class TFormWindow {
public:
    TFormWindow(TWindowSystem& System, const TFormDesign& Design, TMenuBar* Menu = nullptr, UINT Dpi = 0);
    ~TFormWindow();
    TFormWindow(const TFormWindow&) = delete;
    TFormWindow& operator=(const TFormWindow&) = delete;

    // The window that is Window, if it is one of these.
    static TFormWindow* Of(HWND Window);

    HWND Handle() const noexcept { return Window_; }
    UINT Dpi() const noexcept { return Dpi_; }
    int Scaled(int Pixels) const { return Win32::Scaled(Pixels, Dpi_); }
    // Where the designed area's top-left corner is in the client area: above and left of it once scrolled.
    POINT Origin() const noexcept { return {-Scroll_.x, -Scroll_.y}; }
    const TFormDesign& Design() const noexcept { return Design_; }

    void SetCaption(const std::wstring& Caption);
    void SetColor(const TColor& Color);
    COLORREF Color() const { return ColorRef(Design_.Color); }
    // The icon in its title bar and task switcher entry, a copy of the picture; no picture takes it away.
    void SetIcon(const TPicture& Icon);
    // The frame, buttons, place and size again, as the design now gives them.
    void SetDesign(const TFormDesign& Design);
    // The menu bar above the client area; nullptr for none. The window keeps its client size if that is designed.
    void SetMenuBar(TMenuBar* Menu);
    TMenuBar* MenuBar() const noexcept { return Menu_; }
    // The menu bar is being destroyed: the window forgets it, and shows it no more once it is gone.
    void MenuBarGone(TMenuBar* Menu) noexcept;

    // A command id for a control's window, and what its click runs. Ids start at 100: the dialog manager sends
    // IDOK and IDCANCEL for keys that no control claims.
    WORD AddCommand(std::function<void()> Run);
    // The controls that take the focus, in tab order. Tab and the first focus follow this list, not Windows' order
    // of the child windows, which is the order in which they lie over one another.
    void SetTabOrder(const std::vector<HWND>& Controls);
    // The control after From in tab order, or before it, going round, that is visible and enabled; the first (or
    // last) such one when From is none of them; nullptr when none can take the focus.
    HWND NextInTabOrder(HWND From, bool Backward) const;
    // Lays a newly made control's window where the class library paints it: a windowed control (a button) above
    // every control made before it, a label above the labels before it but under every windowed control.
    void Stack(HWND Control, bool Windowed);

    // The pictures painted in the client area under the child windows, in order; each adds and removes itself.
    void AddImage(TImageArea* Image);
    void RemoveImage(TImageArea* Image);
    // The labels, which measure their texts as the window comes on the screen; each adds and removes itself.
    void AddLabel(TLabelWindow* Label);
    void RemoveLabel(TLabelWindow* Label);
    // The push buttons, which make their fonts again at a new density; each adds and removes itself.
    void AddButton(TButtonWindow* Button);
    void RemoveButton(TButtonWindow* Button);
    // Paints the client area: the colour, then the visible pictures. Area is in client coordinates.
    void PaintClient(HDC Context, const RECT& Area) const;
    // Paints what lies under one of its child windows into that window's context: its background when it has none
    // of its own.
    void PaintUnder(HWND Child, HDC Context) const;
    // Repaints the part of the client area and of the child windows over it.
    void Repaint(const RECT& Area) const;

    // The window's messages that the window system passes on; true when answered, with Result.
    bool Message(UINT Message, WPARAM W, LPARAM L, LRESULT& Result);

private:
    void Place();
    // The scroll bars for the area that the controls cover against the client area's size.
    void FitScrollBars();
    void ScrollTo(int Bar, int Position);
    SIZE Extent() const;
    // The outer size that the window's present one is at another density.
    SIZE ScaledSize(UINT Dpi) const;
    // Takes that density in the rectangle Windows suggests for it, in screen coordinates.
    void ChangeDpi(UINT Dpi, const RECT& Suggested);

    TWindowSystem& System_;
    TFormDesign Design_;
    UINT Dpi_;
    HWND Window_ = nullptr;
    TMenuBar* Menu_ = nullptr;
    HICON Icon_ = nullptr;
    HBRUSH Brush_ = nullptr;
    std::vector<std::function<void()>> Commands_;
    std::vector<TImageArea*> Images_;
    std::vector<TLabelWindow*> Labels_;
    std::vector<TButtonWindow*> Buttons_;
    std::vector<HWND> TabOrder_;
    // The first windowed control made, the lowest of them, under which the labels lie.
    HWND LowestWindowed_ = nullptr;
    POINT Scroll_{0, 0};
};

// The Message callback of the window system for the windows of the program that are TFormWindows.
bool FormMessage(HWND Window, UINT Message, WPARAM W, LPARAM L, LRESULT& Result);

} // namespace Win32
