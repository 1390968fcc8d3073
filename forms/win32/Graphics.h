// Colours, fonts, pictures and sizes on Win32, in the units that the layouts use: pixels at 96 dots per inch.
#pragma once

// First: <windows.h> defines the character sets' names (EASTEUROPE_CHARSET ...) as macros of the same values,
// which would take the place of the enumerators' names if it came before. After it the names stand for the numbers.
#include "forms/FontStyles.h"
#include "forms/Graphics.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Win32 {

// A layout's length in pixels at 96 dpi, on a display of that density. The program is aware of each monitor's
// density (its manifest says so), so Windows does not enlarge its windows: the layer does, evenly.
int Scaled(int Pixels, UINT Dpi);
// The other way: a length on a display of that density in the layouts' pixels at 96 dpi.
int Unscaled(int Pixels, UINT Dpi);

// The face to ask Windows for: the named face where IsInstalled says so, else its first installed metric twin
// (Liberation Serif for "Times New Roman"), so that texts keep the widths they were laid out in; the named face when
// neither is, which leaves the choice to Windows. The second form asks Windows which faces it has, once for each.
std::wstring InstalledFace(std::string_view Name, const std::function<bool(const std::wstring&)>& IsInstalled);
std::wstring InstalledFace(std::string_view Name);

// The font a layout describes: Height is the character height in pixels at 96 dpi, internal leading excluded, as
// the class library's Font.Height gives it. The caller deletes it.
HFONT CreateLayoutFont(std::string_view Name, int Height, TFontStyles Style, TFontCharset Charset, UINT Dpi);
HFONT CreateLayoutFont(const TFont& Font, UINT Dpi);

// The colour itself; a system colour as the desktop has it now.
COLORREF ColorRef(const TColor& Color);

// The picture as a 32-bit bitmap of its size, top row first, for drawing with BitBlt or AlphaBlend; nullptr for no
// picture. The caller deletes it.
HBITMAP CreatePictureBitmap(const TPicture& Picture);
// The picture as an icon of its size, its alpha the icon's transparency; nullptr for no picture. The caller
// destroys it.
HICON CreatePictureIcon(const TPicture& Picture);
// The pixels of a bitmap or of an icon of any depth, as the common part keeps pictures.
std::optional<TPicture> PictureOfBitmap(HBITMAP Bitmap);
std::optional<TPicture> PictureOfIcon(HICON Icon);

} // namespace Win32
