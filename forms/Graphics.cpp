#include "forms/Graphics.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <utility>

namespace {

struct TNamedColor {
    std::string_view Name;
    QRgb Rgb;
};

constexpr std::array<TNamedColor, 18> FixedColors{{
    {"clBlack", qRgb(0, 0, 0)},
    {"clMaroon", qRgb(128, 0, 0)},
    {"clGreen", qRgb(0, 128, 0)},
    {"clOlive", qRgb(128, 128, 0)},
    {"clNavy", qRgb(0, 0, 128)},
    {"clPurple", qRgb(128, 0, 128)},
    {"clTeal", qRgb(0, 128, 128)},
    {"clGray", qRgb(128, 128, 128)},
    {"clSilver", qRgb(192, 192, 192)},
    {"clRed", qRgb(255, 0, 0)},
    {"clLime", qRgb(0, 255, 0)},
    {"clYellow", qRgb(255, 255, 0)},
    {"clBlue", qRgb(0, 0, 255)},
    {"clFuchsia", qRgb(255, 0, 255)},
    {"clAqua", qRgb(0, 255, 255)},
    {"clWhite", qRgb(255, 255, 255)},
    {"clLtGray", qRgb(192, 192, 192)},
    {"clDkGray", qRgb(128, 128, 128)},
}};

struct TSystemColor {
    std::string_view Name;
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The system colours are the desktop's; on this platform they are the application palette's roles.
constexpr std::array<TSystemColor, 11> SystemColors{{
    {"clBtnFace", QPalette::Active, QPalette::Button},
    {"clBtnText", QPalette::Active, QPalette::ButtonText},
    {"clBtnHighlight", QPalette::Active, QPalette::Light},
    {"clBtnShadow", QPalette::Active, QPalette::Dark},
    {"clWindow", QPalette::Active, QPalette::Base},
    {"clWindowText", QPalette::Active, QPalette::WindowText},
    {"clHighlight", QPalette::Active, QPalette::Highlight},
    {"clHighlightText", QPalette::Active, QPalette::HighlightedText},
    {"clGrayText", QPalette::Disabled, QPalette::Text},
    {"clInfoBk", QPalette::Active, QPalette::ToolTipBase},
    {"clInfoText", QPalette::Active, QPalette::ToolTipText},
}};

constexpr std::array<std::pair<std::string_view, TFontCharset>, 19> Charsets{{
    {"ANSI_CHARSET", ANSI_CHARSET},
    {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {"MAC_CHARSET", MAC_CHARSET},
    {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {"JOHAB_CHARSET", JOHAB_CHARSET},
    {"GB2312_CHARSET", GB2312_CHARSET},
    {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {"GREEK_CHARSET", GREEK_CHARSET},
    {"TURKISH_CHARSET", TURKISH_CHARSET},
    {"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
    {"HEBREW_CHARSET", HEBREW_CHARSET},
    {"ARABIC_CHARSET", ARABIC_CHARSET},
    {"BALTIC_CHARSET", BALTIC_CHARSET},
    {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    {"THAI_CHARSET", THAI_CHARSET},
    {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
    {"OEM_CHARSET", OEM_CHARSET},
}};

// Without this, fontconfig gives DejaVu Sans for "MS Sans Serif", which is much wider than the font the
// layouts were designed with.
void RegisterSubstitutes()
{
    static const bool Registered = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        return true;
    }();
    (void)Registered;
}

} // namespace

QFont TFont::ToQFont() const
{
    RegisterSubstitutes();
    QFont Font(QString::fromStdString(Name));
    Font.setPixelSize(Height);
    Font.setBold(Style & fsBold);
    Font.setItalic(Style & fsItalic);
    Font.setUnderline(Style & fsUnderline);
    Font.setStrikeOut(Style & fsStrikeOut);
    return Font;
}

std::optional<QColor> ColorFromName(std::string_view Name)
{
    for (const TNamedColor& Entry : FixedColors)
        if (Entry.Name == Name)
            return QColor(Entry.Rgb);
    for (const TSystemColor& Entry : SystemColors)
        if (Entry.Name == Name)
            return QGuiApplication::palette().color(Entry.Group, Entry.Role);
    return std::nullopt;
}

std::optional<QColor> ColorFromNumber(long long Value)
{
    if (Value < 0 || Value > 0xFFFFFF)
        return std::nullopt;
    return QColor(static_cast<int>(Value & 0xFF), static_cast<int>((Value >> 8) & 0xFF),
                  static_cast<int>((Value >> 16) & 0xFF));
}

std::optional<TFontCharset> CharsetFromName(std::string_view Name)
{
    for (const auto& [CharsetName, Charset] : Charsets)
        if (CharsetName == Name)
            return Charset;
    return std::nullopt;
}
