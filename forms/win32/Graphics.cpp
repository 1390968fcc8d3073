#include "forms/win32/Graphics.h"

#include "forms/win32/Unicode.h"

#include <string>

namespace Win32 {

int Scaled(int Pixels, UINT Dpi)
{
    return MulDiv(Pixels, static_cast<int>(Dpi), 96);
}

HFONT CreateLayoutFont(std::string_view Name, int Height, TFontStyles Style, TFontCharset Charset, UINT Dpi)
{
    LOGFONTW Font{};
    // A negative height asks for the character height rather than the cell's.
    Font.lfHeight = -Scaled(Height, Dpi);
    Font.lfWeight = Style & fsBold ? FW_BOLD : FW_NORMAL;
    Font.lfItalic = (Style & fsItalic) != 0;
    Font.lfUnderline = (Style & fsUnderline) != 0;
    Font.lfStrikeOut = (Style & fsStrikeOut) != 0;
    Font.lfCharSet = static_cast<BYTE>(Charset);
    Font.lfQuality = DEFAULT_QUALITY;
    const std::wstring Face = Utf16(Name);
    Face.copy(Font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&Font);
}

} // namespace Win32
