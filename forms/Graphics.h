// Colours, fonts and pictures, by the names and in the units that the layouts use: plain values, the same on every
// platform. Each backend turns them into its own kind of colour, font and picture where it hands them on.
#pragma once

#include "forms/EnumNames.h"
#include "forms/FontStyles.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The colours that the desktop chooses, by their roles. A backend takes them from the desktop's colour scheme (or
// the one it puts in its place) at the moment it draws.
enum class TSystemColor : unsigned char {
    BtnFace,
    BtnText,
    BtnHighlight,
    BtnShadow,
    Window,
    WindowText,
    Highlight,
    HighlightText,
    GrayText,
    InfoBk,
    InfoText,
};

// A colour as a layout gives it: red, green and blue, or one of the system's colours.
struct TColor {
    enum class TKind : unsigned char { Rgb, System };

    TKind Kind = TKind::Rgb;
    // For an Rgb colour; zero for a system colour.
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    // For a system colour; BtnFace, unused, for an Rgb one.
    TSystemColor Role = TSystemColor::BtnFace;

    static constexpr TColor FromRgb(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue)
    {
        return {TKind::Rgb, Red, Green, Blue, TSystemColor::BtnFace};
    }
    static constexpr TColor FromSystem(TSystemColor Role) { return {TKind::System, 0, 0, 0, Role}; }

    bool operator==(const TColor&) const = default;
};

// A font as a layout describes it. Height is the character height in pixels (the em size, internal leading
// excluded), which is what Qt calls the pixel size and what a negative height asks of Windows.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;
    TFontStyles Style = 0;
    TColor Color = TColor::FromRgb(0, 0, 0);
    TFontCharset Charset = DEFAULT_CHARSET;

    bool operator==(const TFont&) const = default;
};

// A picture, decoded: Width times Height pixels, row by row from the top, each 0xAARRGGBB with the alpha not
// premultiplied. The pixels are shared by the copies of a picture, which never change them.
struct TPicture {
    int Width = 0;
    int Height = 0;
    // Whether the pixels' alpha counts. Without it every pixel's alpha is 0xFF, and the picture is drawn without
    // blending.
    bool HasAlpha = false;
    std::shared_ptr<const std::vector<std::uint32_t>> Pixels;
    // Where a backend that shows pictures as files of their own finds this one (the web's: its address beside the
    // page, from which the browser fetches and decodes it); the program then carries no pixels of it. Only such a
    // backend makes these pictures. Empty for a picture given by its pixels.
    std::string Address;

    // No picture: nothing to draw, neither an address nor as many pixels as its size needs.
    bool IsNull() const noexcept
    {
        if (Width <= 0 || Height <= 0)
            return true;
        return Address.empty() &&
               (!Pixels || Pixels->size() / static_cast<std::size_t>(Width) < static_cast<std::size_t>(Height));
    }
};

// A colour by its name in the class library (clTeal, clBtnFace ...). Nothing when the name is not a colour's.
std::optional<TColor> ColorFromName(std::string_view Name);
// A colour given as a number, 0x00BBGGRR (a layout writes $00BBGGRR): red in the low byte. Nothing for a number
// outside that range.
std::optional<TColor> ColorFromNumber(long long Value);

// A picture compiled into the program, by its path under the resource root ("pictures/background.bmp"). Each
// backend reads its own resources; nothing when no picture loads from there.
std::optional<TPicture> ResourcePicture(std::string_view Path);
