/*
 * Keeps a static child window sized to its text and paints it in place of the system. Setters that
 * can affect the size go through Changed, which marks the layout dirty and settles it at once if
 * the window is visible; otherwise the work waits for Settle, called by Bounds, by SetVisible or
 * from outside. Layout turns the 96 dpi design into device pixels, and Proc routes painting to
 * Paint.
 */
#include "forms/win32/Label.h"

#include "forms/win32/FormWindow.h"
#include "forms/win32/Text.h"

#include <commctrl.h>

namespace Win32 {

namespace {

UINT TextAlignment(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify:
        return DT_RIGHT;
    case taCenter:
        return DT_CENTER;
    case taLeftJustify:
        break;
    }
    return DT_LEFT;
}

} // namespace

TLabelWindow::TLabelWindow(TFormWindow& Form) : Form_(Form)
{
    const WORD Id = Form_.AddCommand([this] {
        if (OnClick)
            OnClick();
    });
    // Hidden until shown; SS_NOTIFY makes a click a command of the window.
    Window_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_CLIPSIBLINGS | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, 0,
                              0, 0, Form_.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
                              GetModuleHandleW(nullptr), nullptr);
    // The subclass keeps this object's address, so the label must stay where it is in memory.
    SetWindowSubclass(Window_, &Proc, 0, reinterpret_cast<DWORD_PTR>(this));
    Handle_ = CreateLayoutFont(Font_, Form_.Dpi());
    Form_.AddLabel(this);
}

TLabelWindow::~TLabelWindow()
{
    // The form forgets the label first, and the subclass goes before the window, so messages sent
    // during destruction no longer reach Proc.
    Form_.RemoveLabel(this);
    RemoveWindowSubclass(Window_, &Proc, 0);
    DestroyWindow(Window_);
    DeleteObject(Handle_);
}

void TLabelWindow::SetText(std::wstring_view Text)
{
    // Copied first because a view need not end in the null that SetWindowTextW needs.
    Text_ = Text;
    // Kept as the window's text too, which is what a screen reader reads.
    SetWindowTextW(Window_, Text_.c_str());
    Changed();
}

void TLabelWindow::SetFont(const TFont& Font)
{
    Font_ = Font;
    DeleteObject(Handle_);
    Handle_ = CreateLayoutFont(Font_, Form_.Dpi());
    Changed();
}

void TLabelWindow::Rescale()
{
    // Assigning the font to itself is harmless; the point is the new handle, so the form must
    // already report the new density.
    SetFont(Font_);
}

void TLabelWindow::SetBackground(std::optional<TColor> Color)
{
    Background_ = Color;
    // Colour does not affect the size, so a repaint is enough.
    InvalidateRect(Window_, nullptr, FALSE);
}

void TLabelWindow::SetAlignment(TAlignment Alignment)
{
    Alignment_ = Alignment;
    InvalidateRect(Window_, nullptr, FALSE);
}

void TLabelWindow::SetAutoSize(bool AutoSize)
{
    AutoSize_ = AutoSize;
    Changed();
}

void TLabelWindow::SetWordWrap(bool WordWrap)
{
    WordWrap_ = WordWrap;
    Changed();
}

void TLabelWindow::SetBounds(int Left, int Top, int Width, int Height)
{
    Designed_ = {Left, Top, Left + Width, Top + Height};
    Changed();
}

void TLabelWindow::SetVisible(bool Visible)
{
    ShowWindow(Window_, Visible ? SW_SHOWNA : SW_HIDE);
    // IsWindowVisible also looks at the parents: a label shown in a hidden form is not measured
    // yet.
    if (IsWindowVisible(Window_))
        Settle();
}

void TLabelWindow::Changed()
{
    Dirty_ = true;
    if (IsWindowVisible(Window_))
        Settle();
}

void TLabelWindow::Settle()
{
    if (Dirty_)
        Layout();
}

RECT TLabelWindow::Bounds()
{
    Settle();
    const UINT Dpi = Form_.Dpi();
    const int Left = Designed_.left;
    const int Top = Designed_.top;
    // The size comes from the device box, so it reflects AutoSize: 31 device pixels at 144 dpi
    // give 31 * 96 / 144, rounded to 21.
    return {Left, Top, Left + Unscaled(Device_.right - Device_.left, Dpi),
            Top + Unscaled(Device_.bottom - Device_.top, Dpi)};
}

void TLabelWindow::Layout()
{
    // Cleared before the window is moved, so a Settle reached from within does not lay out again.
    Dirty_ = false;
    const int Left = Form_.Scaled(Designed_.left);
    const int Top = Form_.Scaled(Designed_.top);
    int Width = Form_.Scaled(Designed_.right - Designed_.left);
    int Height = Form_.Scaled(Designed_.bottom - Designed_.top);
    // The measured size never goes back into Designed_. A label designed 100 wide whose wrapped
    // text takes 80 still wraps its next text at 100, and turning AutoSize off restores the
    // designed box.
    if (AutoSize_) {
        HDC Context = GetDC(Window_);
        const TTextBox Box = MeasureText(Context, Handle_, Text_, Width, WordWrap_);
        ReleaseDC(Window_, Context);
        Width = Box.Width;
        Height = Box.Height;
    }
    Device_ = {Left, Top, Left + Width, Top + Height};
    const POINT Origin = Form_.Origin();
    SetWindowPos(Window_, nullptr, Origin.x + Left, Origin.y + Top, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Needed even when the size stays the same, since the text or font may differ.
    InvalidateRect(Window_, nullptr, FALSE);
}

void TLabelWindow::Paint(HDC Context) const
{
    RECT All;
    GetClientRect(Window_, &All);
    if (Background_) {
        SetBkColor(Context, ColorRef(*Background_));
        // An opaque, empty text output fills the box with the background colour without creating a
        // brush.
        ExtTextOutW(Context, 0, 0, ETO_OPAQUE, &All, nullptr, 0, nullptr);
    } else {
        Form_.PaintUnder(Window_, Context);
    }
    SetBkMode(Context, TRANSPARENT);
    SetTextColor(Context, ColorRef(Font_.Color));
    DrawText(Context, Handle_, Text_, All, TextAlignment(Alignment_), WordWrap_);
}

LRESULT CALLBACK TLabelWindow::Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR Self)
{
    const auto* Label = reinterpret_cast<const TLabelWindow*>(Self);
    switch (Message) {
    case WM_ERASEBKGND:
        // Reports the background as erased, because Paint covers the whole client area itself;
        // erasing first would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT Paint;
        HDC Context = BeginPaint(Window, &Paint);
        Label->Paint(Context);
        EndPaint(Window, &Paint);
        return 0;
    }
    // The caller supplies the context in W, so BeginPaint is not used here.
    case WM_PRINTCLIENT:
        Label->Paint(reinterpret_cast<HDC>(W));
        return 0;
    default:
        return DefSubclassProc(Window, Message, W, L);
    }
}

} // namespace Win32
