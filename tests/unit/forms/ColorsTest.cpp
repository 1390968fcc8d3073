// The layouts' colours as plain values: by name, and as the number $00BBGGRR, the same on every platform.
#include "forms/Graphics.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>

// For the failures' messages.
void PrintTo(const TColor& Color, std::ostream* Out)
{
    if (Color.Kind == TColor::TKind::System)
        *Out << "system colour " << static_cast<int>(Color.Role);
    else
        *Out << "rgb(" << int(Color.Red) << ", " << int(Color.Green) << ", " << int(Color.Blue) << ")";
}

namespace {

struct TNameRow {
    std::string_view Name;
    std::optional<TColor> Expected;
};

TEST(Colors, AreReadByTheirNames)
{
    const TNameRow Rows[] = {
        {"clTeal", TColor::FromRgb(0, 128, 128)},
        {"clFuchsia", TColor::FromRgb(255, 0, 255)},
        {"clDkGray", TColor::FromRgb(128, 128, 128)},
        // The system colours keep their role: the desktop's scheme gives them when they are drawn.
        {"clBtnFace", TColor::FromSystem(TSystemColor::BtnFace)},
        {"clWindowText", TColor::FromSystem(TSystemColor::WindowText)},
        {"clInfoText", TColor::FromSystem(TSystemColor::InfoText)},
        // Names are matched exactly.
        {"clteal", std::nullopt},
        {"Teal", std::nullopt},
        {"", std::nullopt},
    };
    for (const TNameRow& Row : Rows)
        EXPECT_EQ(ColorFromName(Row.Name), Row.Expected) << Row.Name;
}

struct TNumberRow {
    long long Value;
    std::optional<TColor> Expected;
};

TEST(Colors, AsNumbersHaveRedInTheLowByte)
{
    const TNumberRow Rows[] = {
        {0x000000, TColor::FromRgb(0, 0, 0)},
        {0x0000FF, TColor::FromRgb(255, 0, 0)},
        {0x00FF00, TColor::FromRgb(0, 255, 0)},
        {0x804020, TColor::FromRgb(0x20, 0x40, 0x80)},
        {0xFFFFFF, TColor::FromRgb(255, 255, 255)},
        // Beyond three bytes, or negative: no colour, rather than one with the high bits dropped.
        {0x1000000, std::nullopt},
        {-1, std::nullopt},
    };
    for (const TNumberRow& Row : Rows)
        EXPECT_EQ(ColorFromNumber(Row.Value), Row.Expected) << std::hex << Row.Value;
}

TEST(Colors, AnRgbColourIsNeverASystemOne)
{
    // Black by its number and clBtnFace differ, though both have zero red, green and blue.
    EXPECT_NE(ColorFromNumber(0), ColorFromName("clBtnFace"));
    EXPECT_NE(TColor::FromRgb(0, 0, 0), TColor::FromSystem(TSystemColor::BtnFace));
}

} // namespace
