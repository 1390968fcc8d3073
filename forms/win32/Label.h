// A label on Win32: a static text window that paints its label's text box itself.
#pragma once

#include "forms/Controls.h"

#include <windows.h>

#include <functional>

namespace Win32 {

class TFormWindow;

// A child window of the class STATIC, so that Windows' accessibility reads its text as a static text's, painted by
// the backend from the label it shows, which it reads whenever it paints or is placed: the background in the
// label's colour (or, transparent, what the window paints under it), then the lines of the label's text box in its
// font and the font's colour, each character where the box puts it, clipped at its edges. Sizes are the layout's
// pixels at 96 dpi; the window is scaled with the form's density.
//
// It is placed and sized at once after a change. It is made with its window at that window's first showing, so a
// window that stays hidden loads no font.
class TLabelWindow {
public:
    TLabelWindow(TFormWindow& Form, const TLabel& Label);
    ~TLabelWindow();
    TLabelWindow(const TLabelWindow&) = delete;
    TLabelWindow& operator=(const TLabelWindow&) = delete;

    HWND Handle() const noexcept { return Window_; }

    // The label's caption, font, bounds or text box have changed.
    void Changed();
    // Only its background has: it is painted again.
    void Repaint();
    void SetVisible(bool Visible);

    // Places and sizes the window by its label, if something has changed.
    void Settle();
    // Its window's density has changed: the font is made again at the new one, and the window placed by it.
    void Rescale();
    // Runs when the label is clicked.
    std::function<void()> OnClick;

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id, DWORD_PTR Self);
    void Paint(HDC Context) const;
    void Layout();

    TFormWindow& Form_;
    const TLabel& Label_;
    HWND Window_ = nullptr;
    // The label's font made at the window's density, the last time it was placed.
    HFONT Handle_ = nullptr;
    bool Dirty_ = true;
};

} // namespace Win32
