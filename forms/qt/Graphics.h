// The layouts' colours, fonts and pictures as Qt's, where the backend hands them to Qt; and the look that the
// windows were drawn for, kept whatever the desktop's theme.
#pragma once

#include "forms/Geometry.h"
#include "forms/Graphics.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

// A rectangle of the layer as Qt's, and back.
inline QRect ToQRect(const TRect& Rect)
{
    return QRect(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}
inline TRect FromQRect(const QRect& Rect)
{
    return Bounds(Rect.x(), Rect.y(), Rect.width(), Rect.height());
}

// The colour to draw with. A system colour is the application palette's at the moment of asking.
QColor ToQColor(const TColor& Color);

// The Qt font for a layout's font. The layouts name the fonts of the original look; "Times New Roman" resolves to
// the metric-compatible Liberation Serif through fontconfig, and "MS Sans Serif" is mapped to Liberation Sans here,
// so that lines break where the layouts expect.
QFont ToQFont(const TFont& Font);

// Font, taken smaller when the face that the system found for Designed has wider letters than the face the
// layouts name (a fallback where the metric-compatible faces are not installed), so that texts keep about the
// room they were designed in. Loads the font; a face of the named one's metrics is returned unchanged.
QFont WithDesignedAdvances(QFont Font, const TFont& Designed);

// The picture as a pixmap, sharing its pixels where Qt's pixmaps on this platform can.
QPixmap ToQPixmap(const TPicture& Picture);
// A picture compiled into the program, by its Qt resource path (":/icons/mainicon.xpm"); a null pixmap when none
// loads from there.
QPixmap ResourcePixmap(const QString& Path);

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
