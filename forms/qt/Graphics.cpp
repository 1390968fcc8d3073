#include "forms/qt/Graphics.h"

#include "forms/FontFaces.h"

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
#include <memory>
#include <optional>
#include <span>
#include <vector>
#include <utility>

namespace {

struct TPaletteColor {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The system colours are the desktop's; on this platform they are the application palette's roles, in the order of
// TSystemColor.
constexpr std::array<TPaletteColor, 11> SystemColors{{
    {QPalette::Active, QPalette::Button},          // BtnFace
    {QPalette::Active, QPalette::ButtonText},      // BtnText
    {QPalette::Active, QPalette::Light},           // BtnHighlight
    {QPalette::Active, QPalette::Dark},            // BtnShadow
    {QPalette::Active, QPalette::Base},            // Window
    {QPalette::Active, QPalette::WindowText},      // WindowText
    {QPalette::Active, QPalette::Highlight},       // Highlight
    {QPalette::Active, QPalette::HighlightedText}, // HighlightText
    {QPalette::Disabled, QPalette::Text},          // GrayText
    {QPalette::Active, QPalette::ToolTipBase},     // InfoBk
    {QPalette::Active, QPalette::ToolTipText},     // InfoText
}};
static_assert(static_cast<std::size_t>(TSystemColor::InfoText) + 1 == SystemColors.size());

QString ToQString(std::string_view Text)
{
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// The layouts' faces stand for their metric twins where they are missing, as on every platform. Without this,
// fontconfig gives DejaVu Sans for "MS Sans Serif", which is much wider than the font the layouts were designed
// with. Qt takes a substitute only for a family that is not installed.
void RegisterSubstitutes()
{
    static const bool Registered = [] {
        for (const TMetricTwins& Row : MetricTwins) {
            QStringList Twins;
            for (std::string_view Twin : Row.Twins)
                Twins.append(ToQString(Twin));
            QFont::insertSubstitutions(ToQString(Row.Face), Twins);
        }
        return true;
    }();
    (void)Registered;
}

// A line of the program's kind of text, and its width per pixel of height in the faces the layouts name (as
// measured in their metric-compatible Liberation faces), by style.
constexpr std::string_view ReferenceLine =
    "\u00c1rv\u00edzt\u0171r\u0151 t\u00fck\u00f6rf\u00far\u00f3g\u00e9p: S\u00f6r\u00f6s Zsuzsi, "
    "k\u00e9rd\u00e9sek 0123456789 (c) Jaja, megvolt!";

struct TFaceWidth {
    std::string_view Name;
    TFontStyles Style; // bold and italic
    double WidthPerPixel;
    // The face of the same kind to fall back on, rather than whatever face fontconfig puts first.
    std::string_view Fallback;
};

constexpr std::array<TFaceWidth, 8> DesignedWidths{{
    {"Times New Roman", 0, 31.6038, "DejaVu Serif"},
    {"Times New Roman", fsBold, 33.3845, "DejaVu Serif"},
    {"Times New Roman", fsItalic, 31.4026, "DejaVu Serif"},
    {"Times New Roman", fsBold | fsItalic, 32.2229, "DejaVu Serif"},
    {"MS Sans Serif", 0, 34.5717, "DejaVu Sans"},
    {"MS Sans Serif", fsBold, 36.9012, "DejaVu Sans"},
    {"MS Sans Serif", fsItalic, 34.5717, "DejaVu Sans"},
    {"MS Sans Serif", fsBold | fsItalic, 36.9012, "DejaVu Sans"},
}};

// Whether a family has the named face's metrics, which needs no measuring: the face itself or one of its twins.
bool OfSameMetrics(std::string_view Family, std::string_view Face)
{
    const std::span<const std::string_view> Twins = MetricTwinsOf(Face);
    return SameFace(Family, Face) ||
           std::any_of(Twins.begin(), Twins.end(), [&](std::string_view Twin) { return SameFace(Family, Twin); });
}

template <class T> T LittleEndianAt(const uchar* Data, qint64 Offset)
{
    return qFromLittleEndian<T>(Data + Offset);
}

// An uncompressed 24-bit BMP, the form in which the build stores the background picture, converted straight
// from the resource's memory: Qt's reader goes through its general colour masks pixel by pixel, which costs
// more at start-up than everything else the picture needs. Nothing for any other kind of file.
std::optional<TPicture> FromPlainBmp(const uchar* Data, qint64 Size)
{
    constexpr qint64 FileHeaderSize = 14;
    constexpr qint64 InfoHeaderSize = 40;
    if (Size < FileHeaderSize + InfoHeaderSize || Data[0] != 'B' || Data[1] != 'M')
        return std::nullopt;
    const qint64 PixelsAt = LittleEndianAt<quint32>(Data, 10);
    const quint32 HeaderSize = LittleEndianAt<quint32>(Data, 14);
    const qint64 Width = LittleEndianAt<qint32>(Data, 18);
    const qint64 Height = LittleEndianAt<qint32>(Data, 22);
    const quint16 Planes = LittleEndianAt<quint16>(Data, 26);
    const quint16 BitsPerPixel = LittleEndianAt<quint16>(Data, 28);
    const quint32 Compression = LittleEndianAt<quint32>(Data, 30);
    constexpr quint32 Uncompressed = 0;
    if (HeaderSize < InfoHeaderSize || Planes != 1 || BitsPerPixel != 24 || Compression != Uncompressed)
        return std::nullopt;
    // Rows run from the bottom up, unless the height is negative; each is padded to four bytes.
    const qint64 Rows = Height < 0 ? -Height : Height;
    if (Width <= 0 || Rows == 0 || Rows > std::numeric_limits<int>::max())
        return std::nullopt;
    const qint64 Stride = (Width * 3 + 3) / 4 * 4;
    if (PixelsAt > Size || Rows > (Size - PixelsAt) / Stride)
        return std::nullopt;
    if (Width > std::numeric_limits<int>::max() || Width * Rows > qint64(std::numeric_limits<int>::max()) / 4)
        return std::nullopt;
    auto Pixels = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(Width * Rows));
    for (qint64 Row = 0; Row < Rows; ++Row) {
        const uchar* Source = Data + PixelsAt + Stride * (Height > 0 ? Rows - 1 - Row : Row);
        std::uint32_t* Target = Pixels->data() + Row * Width;
        // Blue, green and red in that order are a QRgb's three low bytes read as a little-endian number; the
        // fourth byte read belongs to the next pixel, so the row's last pixel is taken apart byte by byte.
        for (qint64 X = 0; X + 1 < Width; ++X, Source += 3)
            Target[X] = 0xFF000000U | (qFromLittleEndian<quint32>(Source) & 0x00FFFFFFU);
        Target[Width - 1] = qRgb(Source[2], Source[1], Source[0]);
    }
    return TPicture{static_cast<int>(Width), static_cast<int>(Rows), false, std::move(Pixels), {}};
}

// The pixels of an image that Qt's readers decoded.
TPicture FromImage(const QImage& Image)
{
    const bool HasAlpha = Image.hasAlphaChannel();
    const QImage Plain = Image.convertToFormat(HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const auto Width = static_cast<std::size_t>(Plain.width());
    auto Pixels = std::make_shared<std::vector<std::uint32_t>>(Width * static_cast<std::size_t>(Plain.height()));
    for (int Row = 0; Row < Plain.height(); ++Row) {
        const auto* Source = reinterpret_cast<const std::uint32_t*>(Plain.constScanLine(Row));
        std::copy(Source, Source + Width, Pixels->begin() + static_cast<std::ptrdiff_t>(Width * std::size_t(Row)));
    }
    return TPicture{Plain.width(), Plain.height(), HasAlpha, std::move(Pixels), {}};
}

std::optional<TPicture> ReadPicture(const QString& Path)
{
    const QFileInfo Info(Path);
    if (!Info.exists())
        return std::nullopt;
    // A picture is in the layouts' pixels whatever its name says ("picture@2x.bmp" would mark it for a denser
    // display in Qt's reader): the control enlarges it on a denser display.
    const QResource Resource(Path);
    if (Resource.isValid() && Resource.compressionAlgorithm() == QResource::NoCompression)
        if (std::optional<TPicture> Picture = FromPlainBmp(Resource.data(), Resource.size()))
            return Picture;
    // By the format the name gives: left to guess, Qt's reader would load every image plugin to ask whether
    // it reads that format, before it tries its own readers.
    QImageReader Reader(Path, Info.suffix().toLower().toLatin1());
    Reader.setAutoDetectImageFormat(false);
    QImage Image = Reader.read();
    // A picture whose name does not say its format.
    if (Image.isNull())
        Image.load(Path);
    if (Image.isNull())
        return std::nullopt;
    return FromImage(Image);
}

} // namespace

std::optional<TPicture> ResourcePicture(std::string_view Path)
{
    return ReadPicture(QStringLiteral(":/") + QString::fromUtf8(Path.data(), static_cast<qsizetype>(Path.size())));
}

QPixmap ResourcePixmap(const QString& Path)
{
    const std::optional<TPicture> Picture = ReadPicture(Path);
    return Picture ? ToQPixmap(*Picture) : QPixmap();
}

QPixmap ToQPixmap(const TPicture& Picture)
{
    if (Picture.IsNull())
        return {};
    // The image reads the shared pixels in place, and keeps a share of them for as long as it, or the pixmap
    // made from it, lives: the picture is not copied on the way.
    auto* Share = new std::shared_ptr<const std::vector<std::uint32_t>>(Picture.Pixels);
    QImage Image(
        reinterpret_cast<const uchar*>(Picture.Pixels->data()), Picture.Width, Picture.Height,
        static_cast<qsizetype>(Picture.Width) * 4, Picture.HasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32,
        [](void* Kept) { delete static_cast<std::shared_ptr<const std::vector<std::uint32_t>>*>(Kept); }, Share);
    return QPixmap::fromImage(std::move(Image));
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

QFont ToQFont(const TFont& Designed)
{
    RegisterSubstitutes();
    QFont Font(QString::fromStdString(Designed.Name));
    Font.setPixelSize(Designed.Height);
    Font.setBold(Designed.Style & fsBold);
    Font.setItalic(Designed.Style & fsItalic);
    Font.setUnderline(Designed.Style & fsUnderline);
    Font.setStrikeOut(Designed.Style & fsStrikeOut);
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
    if (OfSameMetrics(QFontInfo(Font).family().toStdString(), Designed.Name))
        return Font;
    // Listed as substitutes from the start, the fallbacks would cost every start-up a search of their own.
    Font.setFamilies({Font.family(), ToQString(Face->Fallback)});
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

QColor ToQColor(const TColor& Color)
{
    if (Color.Kind == TColor::TKind::System) {
        const TPaletteColor& Entry = SystemColors[static_cast<std::size_t>(Color.Role)];
        return QGuiApplication::palette().color(Entry.Group, Entry.Role);
    }
    return QColor(Color.Red, Color.Green, Color.Blue);
}
