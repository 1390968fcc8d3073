// Text drawn whole: the lines of a label, each as high as its font's cell.
#pragma once

#include <windows.h>

#include <string_view>

namespace Win32 {

// The box that Text takes drawn in Font: its lines one above the other (broken within Width when WordWrap), as
// wide as the widest. Each line is a whole cell of the font high, its ascent and descent, which hold the accents
// of capitals (Á É Í Ó Ö Ő Ú Ü Ű) and the descenders; the character height that the layout gives the font is less.
struct TTextBox {
    int Width = 0;
    int Height = 0;
};
TTextBox MeasureText(HDC Context, HFONT Font, std::wstring_view Text, int Width, bool WordWrap);

// Draws Text in Font into Bounds from their top, aligned by Alignment (DT_LEFT, DT_CENTER or DT_RIGHT) and broken
// within the width when WordWrap; no mnemonic. The colours are the context's.
void DrawText(HDC Context, HFONT Font, std::wstring_view Text, RECT Bounds, UINT Alignment, bool WordWrap);

} // namespace Win32
