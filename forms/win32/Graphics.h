// Fonts and sizes on Win32, in the units that the layouts use: pixels at 96 dots per inch.
#pragma once

// First: <windows.h> defines the character sets' names (EASTEUROPE_CHARSET ...) as macros of the same values,
// which would take the place of the enumerators' names if it came before. After it the names stand for the numbers.
#include "forms/FontStyles.h"

#include <windows.h>

#include <string_view>

namespace Win32 {

// A layout's length in pixels at 96 dpi, on a display of that density. The program is aware of each monitor's
// density (its manifest says so), so Windows does not enlarge its windows: the layer does, evenly.
int Scaled(int Pixels, UINT Dpi);

// The font a layout describes: Height is the character height in pixels at 96 dpi, internal leading excluded, as
// the class library's Font.Height gives it. The caller deletes it.
HFONT CreateLayoutFont(std::string_view Name, int Height, TFontStyles Style, TFontCharset Charset, UINT Dpi);

} // namespace Win32
