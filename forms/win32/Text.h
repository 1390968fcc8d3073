// The labels' text on Win32: measured by the faces' design metrics and drawn glyph by glyph where the common text
// box puts each character.
#pragma once

#include "forms/Graphics.h"
#include "forms/TextBox.h"

#include <windows.h>

namespace Win32 {

// Draws the lines of Box in Font (made at Dpi) into Context, the box's origin at Origin of the context's device
// pixels, each character at its place scaled to the density, with no mnemonic and clipped to Clip. The colours
// and the background mode are the context's.
void DrawTextBox(HDC Context, HFONT Font, const TTextBox& Box, UINT Dpi, POINT Origin, const RECT& Clip);

} // namespace Win32
