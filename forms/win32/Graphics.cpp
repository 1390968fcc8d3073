#include "forms/win32/Graphics.h"

#include "forms/FontFaces.h"
#include "forms/win32/Unicode.h"

#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Win32 {

namespace {

// Windows' colour indices of the system colours, in the order of TSystemColor.
constexpr std::array<int, 11> SystemColorIndices{
    COLOR_BTNFACE,   COLOR_BTNTEXT,       COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_WINDOW,   COLOR_WINDOWTEXT,
    COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT, COLOR_GRAYTEXT,     COLOR_INFOBK,    COLOR_INFOTEXT,
};
static_assert(static_cast<std::size_t>(TSystemColor::InfoText) + 1 == SystemColorIndices.size());

// A 32-bit bitmap of that size, top row first, and where its pixels are.
HBITMAP CreateTopDownBitmap(int Width, int Height, void** Bits)
{
    BITMAPV5HEADER Header{};
    Header.bV5Size = sizeof Header;
    Header.bV5Width = Width;
    Header.bV5Height = -Height;
    Header.bV5Planes = 1;
    Header.bV5BitCount = 32;
    Header.bV5Compression = BI_BITFIELDS;
    Header.bV5RedMask = 0x00FF0000;
    Header.bV5GreenMask = 0x0000FF00;
    Header.bV5BlueMask = 0x000000FF;
    Header.bV5AlphaMask = 0xFF000000;
    HDC Screen = GetDC(nullptr);
    HBITMAP Bitmap =
        CreateDIBSection(Screen, reinterpret_cast<const BITMAPINFO*>(&Header), DIB_RGB_COLORS, Bits, nullptr, 0);
    ReleaseDC(nullptr, Screen);
    return Bitmap;
}

// The pixels of a bitmap as 0xAARRGGBB, top row first, each picture's own; the alpha is whatever the bitmap holds,
// 0 for one without.
struct TPixels {
    int Width = 0;
    int Height = 0;
    std::shared_ptr<std::vector<std::uint32_t>> Pixels;
};

std::optional<TPixels> ReadPixels(HBITMAP Bitmap)
{
    BITMAP Info{};
    if (!Bitmap || !GetObjectW(Bitmap, sizeof Info, &Info) || Info.bmWidth <= 0 || Info.bmHeight <= 0)
        return std::nullopt;
    BITMAPINFO Header{};
    Header.bmiHeader = {sizeof(BITMAPINFOHEADER), Info.bmWidth, -Info.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    auto Pixels = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(Info.bmWidth) *
                                                               static_cast<std::size_t>(Info.bmHeight));
    HDC Screen = GetDC(nullptr);
    const int Rows =
        GetDIBits(Screen, Bitmap, 0, static_cast<UINT>(Info.bmHeight), Pixels->data(), &Header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, Screen);
    if (Rows != Info.bmHeight)
        return std::nullopt;
    return TPixels{Info.bmWidth, Info.bmHeight, std::move(Pixels)};
}

// A bitmap resource of 24 bits a pixel, as windres stores it: the header, then the rows from the bottom up, each
// padded to four bytes. Read directly, without a bitmap of the system's in between; nothing for any other kind.
std::optional<TPicture> DecodeTrueColour(const void* Bytes, DWORD Size)
{
    BITMAPINFOHEADER Header{};
    if (!Bytes || Size < sizeof Header)
        return std::nullopt;
    std::memcpy(&Header, Bytes, sizeof Header);
    const bool BottomUp = Header.biHeight > 0;
    const long long Width = Header.biWidth;
    const long long Height = BottomUp ? Header.biHeight : -static_cast<long long>(Header.biHeight);
    if (Header.biSize < sizeof Header || Header.biBitCount != 24 || Header.biCompression != BI_RGB ||
        Header.biClrUsed != 0 || Width <= 0 || Height <= 0 || Width > 65535 || Height > 65535)
        return std::nullopt;
    const std::size_t Stride = (static_cast<std::size_t>(Width) * 3 + 3) / 4 * 4;
    if (Size - Header.biSize < Stride * static_cast<std::size_t>(Height))
        return std::nullopt;
    const auto* Rows = static_cast<const unsigned char*>(Bytes) + Header.biSize;
    auto Pixels = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(Width * Height));
    for (long long Y = 0; Y < Height; ++Y) {
        const unsigned char* Row = Rows + Stride * static_cast<std::size_t>(BottomUp ? Height - 1 - Y : Y);
        std::uint32_t* Out = Pixels->data() + Y * Width;
        for (long long X = 0; X < Width; ++X, Row += 3)
            Out[X] = 0xFF000000u | static_cast<std::uint32_t>(Row[2]) << 16 | static_cast<std::uint32_t>(Row[1]) << 8 |
                     Row[0];
    }
    return TPicture{static_cast<int>(Width), static_cast<int>(Height), false, std::move(Pixels), {}};
}

// The resource's name for a picture's path under the resource root: the path in capitals, as resource names are
// kept ("PICTURES/BACKGROUND.BMP" for "pictures/background.bmp").
std::wstring ResourceName(std::string_view Path)
{
    std::string Name(Path);
    for (char& Letter : Name)
        Letter = static_cast<char>(std::toupper(static_cast<unsigned char>(Letter)));
    return Utf16(Name);
}

int CALLBACK FoundFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM Found)
{
    *reinterpret_cast<bool*>(Found) = true;
    return 0;
}

// Whether a font family of that name is installed, asked of Windows once for each face: the program's fonts name a
// handful of faces, so this enumerates a few families rather than every font of the system.
bool Installed(const std::wstring& Face)
{
    static std::map<std::wstring, bool, std::less<>> Known;
    if (const auto Found = Known.find(Face); Found != Known.end())
        return Found->second;
    LOGFONTW Family{};
    Family.lfCharSet = DEFAULT_CHARSET;
    Face.substr(0, LF_FACESIZE - 1).copy(Family.lfFaceName, LF_FACESIZE - 1);
    bool Found = false;
    HDC Screen = GetDC(nullptr);
    EnumFontFamiliesExW(Screen, &Family, &FoundFamily, reinterpret_cast<LPARAM>(&Found), 0);
    ReleaseDC(nullptr, Screen);
    return Known.emplace(Face, Found).first->second;
}

} // namespace

std::wstring InstalledFace(std::string_view Name, const std::function<bool(const std::wstring&)>& IsInstalled)
{
    const std::wstring Face = Utf16(Name);
    if (IsInstalled(Face))
        return Face;
    for (std::string_view Twin : MetricTwinsOf(Name))
        if (const std::wstring Found = Utf16(Twin); IsInstalled(Found))
            return Found;
    return Face;
}

std::wstring InstalledFace(std::string_view Name)
{
    return InstalledFace(Name, &Installed);
}

int Scaled(int Pixels, UINT Dpi)
{
    return MulDiv(Pixels, static_cast<int>(Dpi), 96);
}

int Unscaled(int Pixels, UINT Dpi)
{
    return Dpi == 0 ? Pixels : MulDiv(Pixels, 96, static_cast<int>(Dpi));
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
    const std::wstring Face = InstalledFace(Name);
    Face.copy(Font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&Font);
}

HFONT CreateLayoutFont(const TFont& Font, UINT Dpi)
{
    return CreateLayoutFont(Font.Name, Font.Height, Font.Style, Font.Charset, Dpi);
}

COLORREF ColorRef(const TColor& Color)
{
    if (Color.Kind == TColor::TKind::System)
        return GetSysColor(SystemColorIndices[static_cast<std::size_t>(Color.Role)]);
    return RGB(Color.Red, Color.Green, Color.Blue);
}

HBITMAP CreatePictureBitmap(const TPicture& Picture)
{
    if (Picture.IsNull())
        return nullptr;
    void* Bits = nullptr;
    HBITMAP Bitmap = CreateTopDownBitmap(Picture.Width, Picture.Height, &Bits);
    if (!Bitmap)
        return nullptr;
    auto* Out = static_cast<std::uint32_t*>(Bits);
    const std::size_t Count = static_cast<std::size_t>(Picture.Width) * static_cast<std::size_t>(Picture.Height);
    for (std::size_t Index = 0; Index < Count; ++Index) {
        const std::uint32_t Pixel = (*Picture.Pixels)[Index];
        if (!Picture.HasAlpha) {
            Out[Index] = Pixel | 0xFF000000;
            continue;
        }
        // AlphaBlend takes the colours premultiplied by the alpha.
        const std::uint32_t Alpha = Pixel >> 24;
        auto Channel = [&](int Shift) { return (((Pixel >> Shift) & 0xFF) * Alpha / 255) << Shift; };
        Out[Index] = (Alpha << 24) | Channel(16) | Channel(8) | Channel(0);
    }
    GdiFlush();
    return Bitmap;
}

HICON CreatePictureIcon(const TPicture& Picture)
{
    if (Picture.IsNull())
        return nullptr;
    void* Bits = nullptr;
    HBITMAP Colour = CreateTopDownBitmap(Picture.Width, Picture.Height, &Bits);
    if (!Colour)
        return nullptr;
    // Icons take the colours as they are, with the alpha beside them; every pixel opaque without one.
    auto* Out = static_cast<std::uint32_t*>(Bits);
    const std::size_t Count = static_cast<std::size_t>(Picture.Width) * static_cast<std::size_t>(Picture.Height);
    for (std::size_t Index = 0; Index < Count; ++Index)
        Out[Index] = Picture.HasAlpha ? (*Picture.Pixels)[Index] : ((*Picture.Pixels)[Index] | 0xFF000000);
    GdiFlush();
    // The mask is unused where the colour bitmap has an alpha channel, but an icon needs one.
    HBITMAP Mask = CreateBitmap(Picture.Width, Picture.Height, 1, 1, nullptr);
    ICONINFO Info{TRUE, 0, 0, Mask, Colour};
    HICON Icon = CreateIconIndirect(&Info);
    DeleteObject(Mask);
    DeleteObject(Colour);
    return Icon;
}

std::optional<TPicture> PictureOfBitmap(HBITMAP Bitmap)
{
    std::optional<TPixels> Read = ReadPixels(Bitmap);
    if (!Read)
        return std::nullopt;
    // A bitmap has no transparency: its fourth byte, if any, is no alpha.
    for (std::uint32_t& Pixel : *Read->Pixels)
        Pixel |= 0xFF000000;
    return TPicture{Read->Width, Read->Height, false, std::move(Read->Pixels), {}};
}

std::optional<TPicture> PictureOfIcon(HICON Icon)
{
    ICONINFO Info{};
    if (!Icon || !GetIconInfo(Icon, &Info))
        return std::nullopt;
    std::optional<TPixels> Read = ReadPixels(Info.hbmColor);
    std::optional<TPixels> Mask = ReadPixels(Info.hbmMask);
    DeleteObject(Info.hbmColor);
    DeleteObject(Info.hbmMask);
    if (!Read)
        return std::nullopt;
    auto& Pixels = Read->Pixels;
    bool AnyAlpha = false;
    for (std::uint32_t Pixel : *Pixels)
        AnyAlpha = AnyAlpha || (Pixel >> 24) != 0;
    // An icon of fewer colours keeps its transparency in the mask: a set bit lets the background through.
    if (!AnyAlpha) {
        for (std::size_t Index = 0; Index < Pixels->size(); ++Index) {
            const bool Clear = Mask && Index < Mask->Pixels->size() && ((*Mask->Pixels)[Index] & 0xFFFFFF) != 0;
            (*Pixels)[Index] = ((*Pixels)[Index] & 0xFFFFFF) | (Clear ? 0u : 0xFF000000u);
        }
    }
    return TPicture{Read->Width, Read->Height, true, std::move(Pixels), {}};
}

} // namespace Win32

namespace {

std::optional<TPicture> DecodeResourcePicture(std::string_view Path)
{
    // The pictures are compiled in by the names of their paths: a bitmap, or an icon at the size it was drawn.
    const std::wstring Name = Win32::ResourceName(Path);
    if (Name.empty())
        return std::nullopt;
    const HINSTANCE Program = GetModuleHandleW(nullptr);
    if (HRSRC Found = FindResourceW(Program, Name.c_str(), RT_BITMAP)) {
        HGLOBAL Loaded = LoadResource(Program, Found);
        if (std::optional<TPicture> Picture =
                Win32::DecodeTrueColour(Loaded ? LockResource(Loaded) : nullptr, SizeofResource(Program, Found)))
            return Picture;
        auto* Bitmap = static_cast<HBITMAP>(LoadImageW(Program, Name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        std::optional<TPicture> Picture = Win32::PictureOfBitmap(Bitmap);
        DeleteObject(Bitmap);
        return Picture;
    }
    if (FindResourceW(Program, Name.c_str(), RT_GROUP_ICON)) {
        // Sizes of zero load the group's first image at its own size.
        auto* Icon = static_cast<HICON>(LoadImageW(Program, Name.c_str(), IMAGE_ICON, 0, 0, 0));
        std::optional<TPicture> Picture = Win32::PictureOfIcon(Icon);
        DestroyIcon(Icon);
        return Picture;
    }
    return std::nullopt;
}

} // namespace

std::optional<TPicture> ResourcePicture(std::string_view Path)
{
    // Decoded once: every window's layout names the same icon, and a picture's copies share its pixels.
    static std::map<std::string, std::optional<TPicture>, std::less<>> Decoded;
    const auto Found = Decoded.find(Path);
    if (Found != Decoded.end())
        return Found->second;
    return Decoded.emplace(std::string(Path), DecodeResourcePicture(Path)).first->second;
}
