/*
 * Measures and draws text with DrawTextW, both through the same flags, so lines break alike for
 * equal font, width and wrapping.
 */
#include "forms/win32/Text.h"

#include <algorithm>
#include <climits>

namespace Win32 {

namespace {

int Units(std::wstring_view Text)
{
    // A plain cast could turn negative, and DrawTextW takes -1 to mean null-terminated, which a
    // view need not be.
    return static_cast<int>(std::min<std::size_t>(Text.size(), INT_MAX));
}

UINT Format(UINT Alignment, bool WordWrap)
{
    return Alignment | DT_NOPREFIX | DT_TOP | (WordWrap ? DT_WORDBREAK : DT_SINGLELINE);
}

} // namespace

TTextBox MeasureText(HDC Context, HFONT Font, std::wstring_view Text, int Width, bool WordWrap)
{
    HGDIOBJ Old = SelectObject(Context, Font);
    // The right edge is the breaking width going in and the measured extent coming out; one
    // overlong word can push it past Width.
    RECT Box{0, 0, WordWrap ? Width : 0, 0};
    // An empty text still takes the height of one line, as a label keeps it.
    const std::wstring_view Measured = Text.empty() ? std::wstring_view(L" ") : Text;
    ::DrawTextW(Context, Measured.data(), Units(Measured), &Box, Format(DT_LEFT, WordWrap) | DT_CALCRECT);
    SelectObject(Context, Old);
    return {Text.empty() ? 0 : static_cast<int>(Box.right - Box.left), static_cast<int>(Box.bottom - Box.top)};
}

void DrawText(HDC Context, HFONT Font, std::wstring_view Text, RECT Bounds, UINT Alignment, bool WordWrap)
{
    HGDIOBJ Old = SelectObject(Context, Font);
    ::DrawTextW(Context, Text.data(), Units(Text), &Bounds, Format(Alignment, WordWrap));
    SelectObject(Context, Old);
}

} // namespace Win32
