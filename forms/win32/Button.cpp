#include "forms/win32/Button.h"

#include "forms/win32/FormWindow.h"

namespace Win32 {

TButtonWindow::TButtonWindow(TFormWindow& Form) : Form_(Form)
{
    const WORD Id = Form_.AddCommand([this] {
        if (OnClick)
            OnClick();
    });
    Window_ = CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | BS_PUSHBUTTON, 0, 0, 0, 0,
                              Form_.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)),
                              GetModuleHandleW(nullptr), nullptr);
    // A windowed control lies above the labels and above the windowed controls made before it.
    Form_.Stack(Window_, true);
    Form_.AddButton(this);
}

TButtonWindow::~TButtonWindow()
{
    Form_.RemoveButton(this);
    DestroyWindow(Window_);
    // The font goes last, because the control uses it until its window is destroyed.
    if (Font_)
        DeleteObject(Font_);
}

void TButtonWindow::SetCaption(std::wstring_view Caption)
{
    SetWindowTextW(Window_, std::wstring(Caption).c_str());
}

std::wstring TButtonWindow::Caption() const
{
    // The length leaves out the terminating null, so "OK" needs three characters here, and the
    // copied count, two, trims the string again.
    std::wstring Text(static_cast<std::size_t>(GetWindowTextLengthW(Window_)) + 1, L'\0');
    Text.resize(static_cast<std::size_t>(GetWindowTextW(Window_, Text.data(), static_cast<int>(Text.size()))));
    return Text;
}

void TButtonWindow::SetFont(const TFont& Font)
{
    LayoutFont_ = Font;
    HasFont_ = true;
    HFONT Old = Font_;
    Font_ = CreateLayoutFont(LayoutFont_, Form_.Dpi());
    SendMessageW(Window_, WM_SETFONT, reinterpret_cast<WPARAM>(Font_), TRUE);
    // The old font is deleted only once the button has been given the new one.
    if (Old)
        DeleteObject(Old);
}

void TButtonWindow::SetBounds(int Left, int Top, int Width, int Height)
{
    Bounds_ = {Left, Top, Left + Width, Top + Height};
    const POINT Origin = Form_.Origin();
    // The origin is added after scaling: at 144 dpi a Left of 10 becomes Origin.x + 15.
    SetWindowPos(Window_, nullptr, Origin.x + Form_.Scaled(Left), Origin.y + Form_.Scaled(Top), Form_.Scaled(Width),
                 Form_.Scaled(Height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TButtonWindow::SetVisible(bool Visible)
{
    // A hidden button that had the focus gives it up, as a hidden window takes no keys; the next control in tab
    // order, or the window, takes it.
    const bool HadFocus = GetFocus() == Window_;
    ShowWindow(Window_, Visible ? SW_SHOWNA : SW_HIDE);
    if (!Visible && HadFocus) {
        HWND Next = Form_.NextInTabOrder(Window_, false);
        SetFocus(Next && Next != Window_ && IsWindowVisible(Next) ? Next : Form_.Handle());
    }
}

void TButtonWindow::SetEnabled(bool Enabled)
{
    EnableWindow(Window_, Enabled);
}

void TButtonWindow::Rescale()
{
    // A button never given a font keeps Windows' own, which Windows scales.
    if (HasFont_)
        SetFont(LayoutFont_);
    SetBounds(Bounds_.left, Bounds_.top, Bounds_.right - Bounds_.left, Bounds_.bottom - Bounds_.top);
}

} // namespace Win32
