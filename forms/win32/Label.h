// A label on Win32: a static text window whose text the backend paints itself.
#pragma once

#include "forms/ControlStyles.h"
#include "forms/win32/Graphics.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Win32 {

class TFormWindow;

// A child window of the class STATIC, so that Windows' accessibility reads its text as a static text's, painted by
// the backend: the background in its colour (or, transparent, what the window paints under it), then the text in
// its font and the font's colour, left, centred or right, from the top, broken at word boundaries within its width
// when WordWrap, clipped at its edges, with no mnemonic. Each line is a whole cell of its font high, so that the
// accents of capitals are drawn whole.
//
// With AutoSize the label keeps its designed left and top and takes the size of its text measured in its font: one
// line, or with WordWrap the lines broken within the designed width, as wide as the widest and as high as all of
// them. Without it the designed box stays. Sizes are the layout's pixels at 96 dpi; the window is scaled with the
// form's density.
//
// The text is measured when it is needed after a change: at once on the screen, and otherwise when the size is read
// or as its window comes on the screen. A window that stays hidden measures nothing, and loads no font.
class TLabelWindow {
public:
    explicit TLabelWindow(TFormWindow& Form);
    ~TLabelWindow();
    TLabelWindow(const TLabelWindow&) = delete;
    TLabelWindow& operator=(const TLabelWindow&) = delete;

    HWND Handle() const noexcept { return Window_; }

    void SetText(std::wstring_view Text);
    const std::wstring& Text() const noexcept { return Text_; }
    void SetFont(const TFont& Font);
    // Its own colour, or none: transparent.
    void SetBackground(std::optional<TColor> Color);
    void SetAlignment(TAlignment Alignment);
    void SetAutoSize(bool AutoSize);
    void SetWordWrap(bool WordWrap);
    void SetBounds(int Left, int Top, int Width, int Height);
    void SetVisible(bool Visible);

    // The place and size it has now, in the layout's pixels.
    RECT Bounds();
    // Measures the text, if it has changed, and sizes and places the window by it.
    void Settle();
    // Its font made again at its window's density, which has changed, and its text measured in it.
    void Rescale();
    // Runs when the label is clicked.
    std::function<void()> OnClick;

private:
    static LRESULT CALLBACK Proc(HWND Window, UINT Message, WPARAM W, LPARAM L, UINT_PTR Id, DWORD_PTR Self);
    void Paint(HDC Context) const;
    // Sizes and places the window by the design, the text and the font.
    void Layout();
    // Something that its size depends on has changed.
    void Changed();

    TFormWindow& Form_;
    HWND Window_ = nullptr;
    std::wstring Text_;
    TFont Font_;
    HFONT Handle_ = nullptr;
    std::optional<TColor> Background_ = TColor::FromSystem(TSystemColor::BtnFace);
    TAlignment Alignment_ = taLeftJustify;
    bool AutoSize_ = true;
    bool WordWrap_ = false;
    RECT Designed_{};
    RECT Device_{};
    bool Dirty_ = true;
};

} // namespace Win32
