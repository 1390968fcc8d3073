// A push button on Win32: Windows' own BUTTON, drawn in the system's visual styles.
#pragma once

#include "forms/win32/Graphics.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace Win32 {

class TFormWindow;

// A BS_PUSHBUTTON child window that takes the focus. Its caption's '&' marks the mnemonic, which the dialog
// manager of the window's message loop presses with Alt while the button is visible and enabled; a click, the
// mnemonic, and Enter or Space on the focused button run OnClick, through the window's command. It is never a
// default button, so Enter presses only the focused button. The bitmap button of the custom kind without a picture
// is one of these.
//
// The caption is drawn in the button's font by Windows in the system's colour of button text; a push button takes
// no other colour of text without being drawn by the program.
class TButtonWindow {
public:
    explicit TButtonWindow(TFormWindow& Form);
    ~TButtonWindow();
    TButtonWindow(const TButtonWindow&) = delete;
    TButtonWindow& operator=(const TButtonWindow&) = delete;

    HWND Handle() const noexcept { return Window_; }

    void SetCaption(std::wstring_view Caption);
    std::wstring Caption() const;
    void SetFont(const TFont& Font);
    // In the layout's pixels at 96 dpi, in the client area.
    void SetBounds(int Left, int Top, int Width, int Height);
    void SetVisible(bool Visible);
    void SetEnabled(bool Enabled);
    // Its font and its place and size again at its window's density, which has changed.
    void Rescale();

    std::function<void()> OnClick;

private:
    TFormWindow& Form_;
    HWND Window_ = nullptr;
    // The font and the bounds as the layout gives them, at 96 dpi; the font is made from them at the window's density.
    TFont LayoutFont_;
    bool HasFont_ = false;
    RECT Bounds_{};
    HFONT Font_ = nullptr;
};

} // namespace Win32
