/*
 * Turns a colour written as a name or as a number into a TColor, by a constant table or by
 * splitting the number into bytes, and gives nothing, not a default colour, when the input fits
 * none.
 */
#include "forms/Graphics.h"

#include <array>

namespace {

struct TNamedColor {
    std::string_view Name;
    TColor Color;
};

// The size is written out and has to grow with each added row. clLtGray equals clSilver and
// clDkGray equals clGray, so a colour does not always lead back to one name.
constexpr std::array<TNamedColor, 29> NamedColors{{
    {"clBlack", TColor::FromRgb(0, 0, 0)},
    {"clMaroon", TColor::FromRgb(128, 0, 0)},
    {"clGreen", TColor::FromRgb(0, 128, 0)},
    {"clOlive", TColor::FromRgb(128, 128, 0)},
    {"clNavy", TColor::FromRgb(0, 0, 128)},
    {"clPurple", TColor::FromRgb(128, 0, 128)},
    {"clTeal", TColor::FromRgb(0, 128, 128)},
    {"clGray", TColor::FromRgb(128, 128, 128)},
    {"clSilver", TColor::FromRgb(192, 192, 192)},
    {"clRed", TColor::FromRgb(255, 0, 0)},
    {"clLime", TColor::FromRgb(0, 255, 0)},
    {"clYellow", TColor::FromRgb(255, 255, 0)},
    {"clBlue", TColor::FromRgb(0, 0, 255)},
    {"clFuchsia", TColor::FromRgb(255, 0, 255)},
    {"clAqua", TColor::FromRgb(0, 255, 255)},
    {"clWhite", TColor::FromRgb(255, 255, 255)},
    {"clLtGray", TColor::FromRgb(192, 192, 192)},
    {"clDkGray", TColor::FromRgb(128, 128, 128)},
    {"clBtnFace", TColor::FromSystem(TSystemColor::BtnFace)},
    {"clBtnText", TColor::FromSystem(TSystemColor::BtnText)},
    {"clBtnHighlight", TColor::FromSystem(TSystemColor::BtnHighlight)},
    {"clBtnShadow", TColor::FromSystem(TSystemColor::BtnShadow)},
    {"clWindow", TColor::FromSystem(TSystemColor::Window)},
    {"clWindowText", TColor::FromSystem(TSystemColor::WindowText)},
    {"clHighlight", TColor::FromSystem(TSystemColor::Highlight)},
    {"clHighlightText", TColor::FromSystem(TSystemColor::HighlightText)},
    {"clGrayText", TColor::FromSystem(TSystemColor::GrayText)},
    {"clInfoBk", TColor::FromSystem(TSystemColor::InfoBk)},
    {"clInfoText", TColor::FromSystem(TSystemColor::InfoText)},
}};

} // namespace

std::optional<TColor> ColorFromName(std::string_view Name)
{
    // The match is exact, case included: clred finds nothing.
    for (const TNamedColor& Entry : NamedColors)
        if (Entry.Name == Name)
            return Entry.Color;
    return std::nullopt;
}

std::optional<TColor> ColorFromNumber(long long Value)
{
    // This has to come before the casts below, which would drop the high bits and turn a number
    // out of range into a plausible colour.
    if (Value < 0 || Value > 0xFFFFFF)
        return std::nullopt;
    // For $00FF8000 the low byte 0x00 is red, 0x80 is green and 0xFF is blue, giving FromRgb(0,
    // 128, 255).
    return TColor::FromRgb(static_cast<std::uint8_t>(Value & 0xFF), static_cast<std::uint8_t>((Value >> 8) & 0xFF),
                           static_cast<std::uint8_t>((Value >> 16) & 0xFF));
}
