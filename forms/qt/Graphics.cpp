#include "forms/Graphics.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QResource>
#include <QStyle>
#include <QTextLayout>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

// A line of the program's kind of text, and its width per pixel of height in the faces the layouts name (as
// measured in their metric-compatible Liberation faces), by style.
constexpr std::string_view ReferenceLine =
    "\u00c1rv\u00edzt\u0171r\u0151 t\u00fck\u00f6rf\u00far\u00f3g\u00e9p: S\u00f6r\u00f6s Zsuzsi, "
    "k\u00e9rd\u00e9sek 0123456789 (c) Jaja, megvolt!";

using TFamilies = std::array<std::string_view, 3>;

struct TFaceWidth {
    std::string_view Name;
    TFontStyles Style; // bold and italic
    double WidthPerPixel;
    // The families of these metrics, which need no measuring.
    TFamilies SameMetrics;
    // The face of the same kind to fall back on, rather than whatever face fontconfig puts first.
    std::string_view Fallback;
};

constexpr TFamilies SerifFamilies{"Liberation Serif", "Times New Roman", "Tinos"};
constexpr TFamilies SansFamilies{"Liberation Sans", "Arial", "Arimo"};

constexpr std::array<TFaceWidth, 8> DesignedWidths{{
    {"Times New Roman", 0, 31.6038, SerifFamilies, "DejaVu Serif"},
    {"Times New Roman", fsBold, 33.3845, SerifFamilies, "DejaVu Serif"},
    {"Times New Roman", fsItalic, 31.4026, SerifFamilies, "DejaVu Serif"},
    {"Times New Roman", fsBold | fsItalic, 32.2229, SerifFamilies, "DejaVu Serif"},
    {"MS Sans Serif", 0, 34.5717, SansFamilies, "DejaVu Sans"},
    {"MS Sans Serif", fsBold, 36.9012, SansFamilies, "DejaVu Sans"},
    {"MS Sans Serif", fsItalic, 34.5717, SansFamilies, "DejaVu Sans"},
    {"MS Sans Serif", fsBold | fsItalic, 36.9012, SansFamilies, "DejaVu Sans"},
}};

template <class T> T LittleEndianAt(const uchar* Data, qint64 Offset)
{
    return qFromLittleEndian<T>(Data + Offset);
}

// An uncompressed 24-bit BMP, the form in which the build stores the background picture, converted straight
// from the resource's memory: Qt's reader goes through its general colour masks pixel by pixel, which costs
// more at start-up than everything else the picture needs. A null image for any other kind of file.
QImage FromPlainBmp(const uchar* Data, qint64 Size)
{
    constexpr qint64 FileHeaderSize = 14;
    constexpr qint64 InfoHeaderSize = 40;
    if (Size < FileHeaderSize + InfoHeaderSize || Data[0] != 'B' || Data[1] != 'M')
        return {};
    const qint64 PixelsAt = LittleEndianAt<quint32>(Data, 10);
    const quint32 HeaderSize = LittleEndianAt<quint32>(Data, 14);
    const qint64 Width = LittleEndianAt<qint32>(Data, 18);
    const qint64 Height = LittleEndianAt<qint32>(Data, 22);
    const quint16 Planes = LittleEndianAt<quint16>(Data, 26);
    const quint16 BitsPerPixel = LittleEndianAt<quint16>(Data, 28);
    const quint32 Compression = LittleEndianAt<quint32>(Data, 30);
    constexpr quint32 Uncompressed = 0;
    if (HeaderSize < InfoHeaderSize || Planes != 1 || BitsPerPixel != 24 || Compression != Uncompressed)
        return {};
    // Rows run from the bottom up, unless the height is negative; each is padded to four bytes.
    const qint64 Rows = Height < 0 ? -Height : Height;
    if (Width <= 0 || Rows == 0 || Rows > std::numeric_limits<int>::max())
        return {};
    const qint64 Stride = (Width * 3 + 3) / 4 * 4;
    if (PixelsAt > Size || Rows > (Size - PixelsAt) / Stride)
        return {};
    QImage Image(static_cast<int>(Width), static_cast<int>(Rows), QImage::Format_RGB32);
    if (Image.isNull())
        return {};
    for (qint64 Row = 0; Row < Rows; ++Row) {
        const uchar* Source = Data + PixelsAt + Stride * (Height > 0 ? Rows - 1 - Row : Row);
        auto* Target = reinterpret_cast<QRgb*>(Image.scanLine(static_cast<int>(Row)));
        // Blue, green and red in that order are a QRgb's three low bytes read as a little-endian number; the
        // fourth byte read belongs to the next pixel, so the row's last pixel is taken apart byte by byte.
        for (qint64 X = 0; X + 1 < Width; ++X, Source += 3)
            Target[X] = 0xFF000000U | (qFromLittleEndian<quint32>(Source) & 0x00FFFFFFU);
        Target[Width - 1] = qRgb(Source[2], Source[1], Source[0]);
    }
    return Image;
}

QImage ReadPicture(const QString& Path)
{
    const QFileInfo Info(Path);
    if (!Info.exists())
        return {};
    // A name such as "picture@2x.bmp" makes Qt's reader mark the picture as made for a denser display.
    if (!Info.baseName().contains(QLatin1Char('@'))) {
        const QResource Resource(Path);
        if (Resource.isValid() && Resource.compressionAlgorithm() == QResource::NoCompression)
            if (QImage Image = FromPlainBmp(Resource.data(), Resource.size()); !Image.isNull())
                return Image;
    }
    // By the format the name gives: left to guess, Qt's reader would load every image plugin to ask whether
    // it reads that format, before it tries its own readers.
    QImageReader Reader(Path, Info.suffix().toLower().toLatin1());
    Reader.setAutoDetectImageFormat(false);
    return Reader.read();
}

} // namespace

QPixmap ResourcePicture(const QString& Path)
{
    if (QImage Image = ReadPicture(Path); !Image.isNull())
        return QPixmap::fromImage(std::move(Image));
    // A picture whose name does not say its format.
    return QPixmap(Path);
}

void IgnoreDesktopSettings()
{
    QGuiApplication::setDesktopSettingsAware(false);
}

void UseDesignedPalette()
{
    QPalette Designed = QApplication::style()->standardPalette();
    // Qt's own styles have a light standard palette; a style of the desktop's may not.
    constexpr double LegibleContrast = 4.5;
    if (ContrastRatio(Designed.color(QPalette::Button), Qt::black) < LegibleContrast ||
        ContrastRatio(Designed.color(QPalette::Window), Designed.color(QPalette::WindowText)) < LegibleContrast)
        Designed = QPalette(QColor(239, 239, 239));
    QApplication::setPalette(Designed);
}

double ContrastRatio(const QColor& One, const QColor& Other)
{
    const auto Luminance = [](const QColor& Color) {
        const auto Linear = [](double Channel) {
            return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * Linear(Color.redF()) + 0.7152 * Linear(Color.greenF()) + 0.0722 * Linear(Color.blueF());
    };
    const double A = Luminance(One);
    const double B = Luminance(Other);
    return (std::max(A, B) + 0.05) / (std::min(A, B) + 0.05);
}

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

QFont WithDesignedAdvances(QFont Font, const TFont& Designed)
{
    const TFontStyles Style = Designed.Style & (fsBold | fsItalic);
    const auto Face = std::find_if(DesignedWidths.begin(), DesignedWidths.end(), [&](const TFaceWidth& Entry) {
        return Entry.Name == Designed.Name && Entry.Style == Style;
    });
    const int Pixels = Font.pixelSize();
    if (Face == DesignedWidths.end() || Pixels <= 0)
        return Font;
    // The usual case, told by the face's name alone: measuring would load glyphs that no text of the window needs.
    const QString Family = QFontInfo(Font).family();
    if (std::find(Face->SameMetrics.begin(), Face->SameMetrics.end(), Family.toStdString()) != Face->SameMetrics.end())
        return Font;
    // Listed as substitutes from the start, the fallbacks would cost every start-up a search of their own.
    Font.setFamilies({Font.family(), QString::fromUtf8(Face->Fallback.data(), qsizetype(Face->Fallback.size()))});
    QTextLayout Layout(QString::fromUtf8(ReferenceLine.data(), static_cast<qsizetype>(ReferenceLine.size())), Font);
    Layout.beginLayout();
    QTextLine Line = Layout.createLine();
    Line.setLineWidth(std::numeric_limits<int>::max());
    Layout.endLayout();
    const double Width = Line.naturalTextWidth() / Pixels;
    // Faces of the same metrics agree to a fraction of a percent; rounding at small sizes is left to the text.
    constexpr double SameMetrics = 1.03;
    if (Width > Face->WidthPerPixel * SameMetrics)
        Font.setPixelSize(std::max(1, static_cast<int>(Pixels * Face->WidthPerPixel / Width)));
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
