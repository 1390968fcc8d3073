// Draws the main window's background picture: snapshots of a wild life scattered on a wooden table.
// Remake it from the top of the source tree with:
//   g++ -std=c++20 -fPIC tools/make-background.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make-background && /tmp/make-background resources/pictures/background.png
// Needs Qt 6 Gui and the "Noto Color Emoji" font (Debian's fonts-noto-color-emoji). The output is the same on every run.
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int PictureWidth = 640;
constexpr int PictureHeight = 480;

// One photograph on the table: where it lies, how it is turned and what it shows.
struct TSnapshot {
    QPointF Centre;
    qreal Angle;         // degrees, clockwise
    QSizeF Size;         // outer size, white border included
    QColor Top, Bottom;  // the photo's background, a vertical gradient
    char32_t Subject;    // the big emoji in the middle of the photo
    char32_t Extra;      // a smaller emoji in front of it, or 0 for none
};

// Listed from the bottom of the pile to the top. The calm pictures lie at the top centre, where the
// window's intro text and question box cover the picture anyway.
const std::vector<TSnapshot> Snapshots = {
    {{322, 92}, 4, {170, 190}, QColor(255, 150, 190), QColor(190, 40, 90), U'\U0001F495', 0},                // two hearts
    {{80, 78}, -9, {165, 180}, QColor(255, 205, 90), QColor(180, 90, 20), U'\U0001F37A', U'\U0001F37A'},     // beers
    {{560, 84}, 10, {165, 185}, QColor(120, 30, 50), QColor(40, 5, 20), U'\U0001F377', 0},                   // wine
    {{205, 70}, 7, {150, 165}, QColor(80, 200, 120), QColor(10, 90, 50), U'\U0001F4B0', 0},                  // money bag
    {{440, 66}, -6, {150, 165}, QColor(120, 170, 255), QColor(30, 50, 140), U'\U0001F378', 0},               // cocktail
    {{72, 250}, 8, {160, 175}, QColor(170, 230, 255), QColor(60, 130, 200), U'\U0001F48A', 0},               // pills
    {{572, 256}, -11, {160, 178}, QColor(200, 205, 215), QColor(70, 75, 95), U'\U0001F6AC', 0},              // cigarette
    {{232, 232}, -5, {160, 172}, QColor(255, 120, 140), QColor(150, 10, 50), U'\U0001F48B', 0},              // kiss mark
    {{410, 236}, 9, {160, 172}, QColor(90, 170, 90), QColor(20, 80, 30), U'\U0001F3B2', U'\U0001F3B2'},      // dice
    {{78, 410}, -7, {165, 180}, QColor(210, 160, 255), QColor(80, 30, 140), U'\U0001FA99', U'\U0001FA99'},   // coins
    {{238, 408}, 6, {160, 172}, QColor(70, 90, 170), QColor(15, 20, 60), U'\U0001F37E', 0},                  // champagne
    {{404, 412}, -8, {160, 172}, QColor(140, 230, 190), QColor(20, 110, 90), U'\U0001F4B8', U'\U0001F4B5'},  // flying money
    {{568, 414}, 12, {165, 180}, QColor(255, 140, 200), QColor(120, 20, 80), U'\U0001F460', 0},              // high heel
    {{152, 326}, 13, {112, 124}, QColor(255, 220, 120), QColor(200, 100, 20), U'\U0001F943', 0},             // whisky
    {{466, 338}, -10, {112, 124}, QColor(60, 60, 80), QColor(10, 10, 20), U'\U0001F3B0', 0},                 // slot machine
};

// A dark table of horizontal planks with wavy grain, seams and butt joints.
QImage DrawTable(QRandomGenerator& Random)
{
    QImage Table(PictureWidth, PictureHeight, QImage::Format_RGB32);
    int PlankTop = -10;
    while (PlankTop < PictureHeight) {
        const int PlankHeight = 70 + Random.bounded(30);
        const QColor Base = QColor::fromHsv(20 + Random.bounded(10), 150 + Random.bounded(40), 70 + Random.bounded(30));
        const double Phase = Random.generateDouble() * 6.28;
        const int Joint = Random.bounded(PictureWidth);
        for (int y = std::max(PlankTop, 0); y < std::min(PlankTop + PlankHeight, PictureHeight); ++y) {
            auto* Line = reinterpret_cast<QRgb*>(Table.scanLine(y));
            for (int x = 0; x < PictureWidth; ++x) {
                const double Wave = 7 * std::sin(x * 0.011 + Phase) + 2.5 * std::sin(x * 0.047 + 2 * Phase);
                const double Grain = std::sin((y - PlankTop + Wave) * 0.55) * std::sin((y + Wave) * 0.13 + Phase);
                double Shade = 0.82 + 0.18 * Grain;
                if (y == PlankTop || y == PlankTop + PlankHeight - 1 || x == Joint)
                    Shade = 0.35;
                Line[x] = qRgb(Base.red() * Shade, Base.green() * Shade, Base.blue() * Shade);
            }
        }
        PlankTop += PlankHeight;
    }
    QPainter Painter(&Table);
    QRadialGradient Vignette(PictureWidth / 2.0, PictureHeight / 2.0, PictureWidth * 0.65);
    Vignette.setColorAt(0.5, QColor(0, 0, 0, 0));
    Vignette.setColorAt(1, QColor(0, 0, 0, 150));
    Painter.fillRect(Table.rect(), Vignette);
    return Table;
}

QFont EmojiFont(qreal PixelSize)
{
    QFont Font("Noto Color Emoji");
    Font.setPixelSize(qRound(PixelSize));
    return Font;
}

void DrawEmoji(QPainter& Painter, char32_t Emoji, QPointF Centre, qreal PixelSize)
{
    // Text is drawn with the pen, even when the glyphs bring their own colours.
    Painter.setPen(Qt::black);
    Painter.setFont(EmojiFont(PixelSize));
    const QRectF Box(Centre.x() - PixelSize, Centre.y() - PixelSize, 2 * PixelSize, 2 * PixelSize);
    Painter.drawText(Box, Qt::AlignCenter, QString::fromUcs4(&Emoji, 1));
}

// A soft shadow made of stacked, ever larger translucent rectangles below the photograph.
void DrawShadow(QPainter& Painter, const QRectF& Outline)
{
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(QColor(0, 0, 0, 14));
    for (int Spread = 12; Spread >= 0; Spread -= 2)
        Painter.drawRoundedRect(Outline.translated(5, 7).adjusted(-Spread, -Spread, Spread, Spread), Spread, Spread);
}

void DrawSnapshot(QPainter& Painter, const TSnapshot& Shot)
{
    Painter.save();
    Painter.translate(Shot.Centre);
    Painter.rotate(Shot.Angle);
    const QRectF Outline(-Shot.Size.width() / 2, -Shot.Size.height() / 2, Shot.Size.width(), Shot.Size.height());
    DrawShadow(Painter, Outline);
    Painter.fillRect(Outline, QColor(246, 243, 235));

    // A wide bottom border, as on an instant camera's print.
    const qreal Border = Shot.Size.width() * 0.06;
    const QRectF Photo = Outline.adjusted(Border, Border, -Border, -Border * 3);
    QLinearGradient Light(Photo.topLeft(), Photo.bottomLeft());
    Light.setColorAt(0, Shot.Top);
    Light.setColorAt(1, Shot.Bottom);
    Painter.fillRect(Photo, Light);
    QRadialGradient Glow(Photo.center(), Photo.width() * 0.5);
    Glow.setColorAt(0, QColor(255, 255, 255, 110));
    Glow.setColorAt(1, QColor(255, 255, 255, 0));
    Painter.fillRect(Photo, Glow);

    Painter.setClipRect(Photo);
    const qreal Big = Photo.width() * 0.56;
    if (Shot.Extra == 0) {
        DrawEmoji(Painter, Shot.Subject, Photo.center(), Big);
    } else {
        DrawEmoji(Painter, Shot.Subject, Photo.center() + QPointF(-Photo.width() * 0.1, -Photo.height() * 0.08), Big);
        DrawEmoji(Painter, Shot.Extra, Photo.center() + QPointF(Photo.width() * 0.2, Photo.height() * 0.16), Big * 0.55);
    }
    // A faint sheen across the print, so that it reads as glossy paper.
    QLinearGradient Sheen(Photo.topLeft(), Photo.bottomRight());
    Sheen.setColorAt(0, QColor(255, 255, 255, 60));
    Sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
    Painter.fillRect(Photo, Sheen);
    Painter.restore();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication Application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    if (QFontInfo(EmojiFont(100)).family() != "Noto Color Emoji") {
        std::fprintf(stderr, "the font \"Noto Color Emoji\" is not installed\n");
        return 1;
    }

    QRandomGenerator Random(1998);
    QImage Picture = DrawTable(Random);
    QPainter Painter(&Picture);
    Painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    for (const TSnapshot& Shot : Snapshots)
        DrawSnapshot(Painter, Shot);
    Painter.end();

    if (!Picture.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
