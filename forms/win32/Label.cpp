/*
 * Keeps a STATIC child window in step with a label and paints it in place of the control. Changes
 * to the label or the density mark the layout dirty, and settling then remakes the font and moves
 * the window. Painting goes through a subclass procedure that reads the label afresh, so a new
 * colour needs only a repaint.
 */
#include "forms/win32/Label.h"

#include "forms/win32/FormWindow.h"
#include "forms/win32/Text.h"
#include "forms/win32/Unicode.h"

#include <commctrl.h>

namespace Win32 {

TLabelWindow::TLabelWindow(TFormWindow& Form, const TLabel& Label) : Form_(Form), Label_(Label)
{
    // OnClick is looked up at the moment of the click, so it may be set or replaced after
    // construction.
    const WORD Id = Form_.AddCommand([this] {
        if (OnClick)
            OnClick();
    });
    // Hidden until shown; SS_NOTIFY makes a click a command of the window.
    Window_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_CLIPSIBLINGS | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, 0,
                              0, 0, Form_.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
                              GetModuleHandleW(nullptr), nullptr);
    // Made in the order of the layout, each above the labels before it, as the class library paints its labels:
    // where two overlap, the later one's text is seen.
    Form_.Stack(Window_, false);
    SetWindowSubclass(Window_, &Proc, 0, reinterpret_cast<DWORD_PTR>(this));
    Form_.AddLabel(this);
    Changed();
}

TLabelWindow::~TLabelWindow()
{
    Form_.RemoveLabel(this);
    // The procedure holds a raw pointer to this object, so it comes off before the window goes:
    // messages sent during destruction no longer reach it.
    RemoveWindowSubclass(Window_, &Proc, 0);
    DestroyWindow(Window_);
    if (Handle_)
        DeleteObject(Handle_);
}

void TLabelWindow::Changed()
{
    // Kept as the window's text too, which is what a screen reader reads.
    SetWindowTextW(Window_, Utf16(Label_.Caption()).c_str());
    Dirty_ = true;
    Settle();
}

void TLabelWindow::Rescale()
{
    Dirty_ = true;
    Settle();
}

void TLabelWindow::Repaint()
{
    InvalidateRect(Window_, nullptr, FALSE);
}

void TLabelWindow::SetVisible(bool Visible)
{
    ShowWindow(Window_, Visible ? SW_SHOWNA : SW_HIDE);
    Settle();
}

void TLabelWindow::Settle()
{
    if (Dirty_)
        Layout();
}

void TLabelWindow::Layout()
{
    Dirty_ = false;
    if (Handle_)
        DeleteObject(Handle_);
    Handle_ = CreateLayoutFont(Label_.Font(), Form_.Dpi());
    const TRect Bounds = Label_.BoundsRect();
    const POINT Origin = Form_.Origin();
    // Position and size are scaled from 96 dpi: at 144 dpi a width of 100 becomes 150.
    // SWP_NOZORDER keeps the stacking set at construction.
    SetWindowPos(Window_, nullptr, Origin.x + Form_.Scaled(Bounds.Left), Origin.y + Form_.Scaled(Bounds.Top),
                 Form_.Scaled(Bounds.Width()), Form_.Scaled(Bounds.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Window_, nullptr, FALSE);
}

void TLabelWindow::Paint(HDC Context) const
{
    RECT All;
    GetClientRect(Window_, &All);
    if (!Label_.Transparent()) {
        SetBkColor(Context, ColorRef(Label_.Color()));
        // With no characters to draw, ETO_OPAQUE just fills the rectangle with the background
        // colour.
        ExtTextOutW(Context, 0, 0, ETO_OPAQUE, &All, nullptr, 0, nullptr);
    } else {
        Form_.PaintUnder(Window_, Context);
    }
    if (!Handle_)
        return;
    // Without this the character cells would be filled with the background colour, over whatever a
    // transparent label lets through.
    SetBkMode(Context, TRANSPARENT);
    SetTextColor(Context, ColorRef(Label_.Font().Color));
    DrawTextBox(Context, Handle_, Label_.TextBox(), Form_.Dpi(), {0, 0}, All);
}

LRESULT CALLBACK TLabelWindow::Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR Self)
{
    const auto* Label = reinterpret_cast<const TLabelWindow*>(Self);
    switch (Message) {
    case WM_ERASEBKGND:
        // Claims the erasing as done, since Paint covers the background itself; erasing first
        // would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        HDC Context = BeginPaint(Window, &Paint);
        Label->Paint(Context);
        EndPaint(Window, &Paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        // Here the caller supplies the device context in W, so BeginPaint is not used.
        Label->Paint(reinterpret_cast<HDC>(W));
        return 0;
    default:
        return DefSubclassProc(Window, Message, W, L);
    }
}

} // namespace Win32
