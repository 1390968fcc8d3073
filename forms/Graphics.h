// Colours, fonts and pictures, by the names and in the units that the layouts use.
#pragma once

#include "forms/EnumNames.h"
#include "forms/FontStyles.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

// A font as a layout describes it. Height is the character height in pixels (the em size, internal leading
// excluded), which is what Qt calls the pixel size.
struct TFont {
    std::string Name = "MS Sans Serif";
    int Height = 11;
    TFontStyles Style = 0;
    QColor Color = Qt::black;
    TFontCharset Charset = DEFAULT_CHARSET;

    // The Qt font for it. The layouts name the fonts of the original look; "Times New Roman" resolves to the
    // metric-compatible Liberation Serif through fontconfig, and "MS Sans Serif" is mapped to Liberation Sans
    // here, so that lines break where the layouts expect.
    QFont ToQFont() const;

    bool operator==(const TFont&) const = default;
};

// Font, taken smaller when the face that the system found for Designed has wider letters than the face the
// layouts name (a fallback where the metric-compatible faces are not installed), so that texts keep about the
// room they were designed in. Loads the font; a face of the named one's metrics is returned unchanged.
QFont WithDesignedAdvances(QFont Font, const TFont& Designed);

// A colour by its name in the class library (clTeal, clBtnFace ...). The system colours come from the
// application's palette. Nothing when the name is not a colour's.
std::optional<QColor> ColorFromName(std::string_view Name);
// A colour given as a number, 0x00BBGGRR (a layout writes $00BBGGRR): red in the low byte. Nothing for a number
// outside that range.
std::optional<QColor> ColorFromNumber(long long Value);

// The windows were drawn for one look: black texts on a light face. Before the application object is made, Qt is
// told to leave the desktop's settings aside, so it loads no platform theme of the desktop (GNOME's loads GTK,
// which nearly doubles the start-up and adds a third to the memory). The screen's density (Xft.dpi) still
// comes from the platform plugin.
void IgnoreDesktopSettings();
// Once the application object exists: a light palette of the style's own, whatever theme the desktop or
// QT_QPA_PLATFORMTHEME brings, so that the system colours (clBtnFace, clWindowText) never put a layout's black
// text on a dark face.
void UseDesignedPalette();

// The contrast of two colours by their relative luminance, from 1 (the same) to 21 (black on white).
double ContrastRatio(const QColor& One, const QColor& Other);

// A picture compiled into the program, by its resource path (":/pictures/background.bmp"); a null pixmap when
// none loads from there.
QPixmap ResourcePicture(const QString& Path);
