#include "forms/Backend.h"
#include "forms/qt/Text.h"

#include "forms/qt/Graphics.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>

#include <map>
#include <tuple>
#include <unordered_map>

namespace {

// A font as the labels draw it: the face that Qt found for it at its size, and the same face at the size of its
// em square, whose advances are the design units themselves, unhinted and unkerned.
struct TDrawnFont {
    QRawFont Face;
    QRawFont Design;
    double Scale = 0; // the layouts' pixels per design unit
    TFaceMetrics Metrics;
    std::unordered_map<char32_t, double> Advances; // in design units
    std::unordered_map<char32_t, quint32> Glyphs;
};

using TFontKey = std::tuple<std::string, int, TFontStyles, int>;

// The face's Windows ascent and descent, from its OS/2 table, in design units; the face's own where it has none.
TFaceMetrics WinMetrics(const QRawFont& Design)
{
    const QByteArray Table = Design.fontTable("OS/2");
    constexpr qsizetype WinDescentAt = 76;
    if (Table.size() >= WinDescentAt + 2)
        return {double(qFromBigEndian<quint16>(Table.constData() + WinDescentAt - 2)),
                double(qFromBigEndian<quint16>(Table.constData() + WinDescentAt))};
    return {Design.ascent(), Design.descent()};
}

std::map<TFontKey, TDrawnFont>& DrawnFonts()
{
    // The faces belong to the application's font database: they go before it does.
    static std::map<TFontKey, TDrawnFont>* Fonts = [] {
        qAddPostRoutine([] { DrawnFonts().clear(); });
        return new std::map<TFontKey, TDrawnFont>;
    }();
    return *Fonts;
}

TDrawnFont& Drawn(const TFont& Font)
{
    // Each font of the layouts is looked up once.
    std::map<TFontKey, TDrawnFont>& Fonts = DrawnFonts();
    const TFontKey Key{Font.Name, Font.Height, Font.Style, static_cast<int>(Font.Charset)};
    const auto Found = Fonts.find(Key);
    if (Found != Fonts.end())
        return Found->second;
    TDrawnFont& Made = Fonts[Key];
    const QFont Resolved = WithDesignedAdvances(ToQFont(Font), Font);
    Made.Face = QRawFont::fromFont(Resolved);
    Made.Design = Made.Face;
    const qreal Em = Made.Face.unitsPerEm();
    if (Made.Face.isValid() && Em > 0) {
        Made.Design.setPixelSize(Em);
        Made.Scale = Made.Face.pixelSize() / Em;
        const TFaceMetrics Units = WinMetrics(Made.Design);
        Made.Metrics = {Units.Ascent * Made.Scale, Units.Descent * Made.Scale};
    }
    return Made;
}

quint32 GlyphOf(TDrawnFont& Font, char32_t Character)
{
    const auto Found = Font.Glyphs.find(Character);
    if (Found != Font.Glyphs.end())
        return Found->second;
    const QList<quint32> Glyphs = Font.Face.glyphIndexesForString(QString::fromUcs4(&Character, 1));
    return Font.Glyphs[Character] = Glyphs.isEmpty() ? 0 : Glyphs.front();
}

} // namespace

TFaceMetrics Backend::MeasureFace(const TFont& Font)
{
    return Drawn(Font).Metrics;
}

double Backend::MeasureAdvance(const TFont& Font, char32_t Character)
{
    TDrawnFont& Face = Drawn(Font);
    if (!Face.Design.isValid())
        return 0;
    const auto Found = Face.Advances.find(Character);
    if (Found != Face.Advances.end())
        return Found->second * Face.Scale;
    const quint32 Glyph = GlyphOf(Face, Character);
    const QList<QPointF> Advance =
        Face.Design.advancesForGlyphIndexes(QList<quint32>{Glyph}, QRawFont::UseDesignMetrics);
    const double Units = Advance.isEmpty() ? 0 : Advance.front().x();
    return (Face.Advances[Character] = Units) * Face.Scale;
}

void DrawTextBox(QPainter& Painter, const TFont& Font, const TTextBox& Box)
{
    TDrawnFont& Face = Drawn(Font);
    if (!Face.Face.isValid())
        return;
    for (const TTextLine& Line : Box.Lines) {
        QList<quint32> Glyphs;
        QList<QPointF> Places;
        for (std::size_t Index = 0; Index < Line.Text.size(); ++Index) {
            Glyphs.append(GlyphOf(Face, Line.Text[Index]));
            Places.append(QPointF(Line.Lefts[Index], 0));
        }
        if (Glyphs.isEmpty())
            continue;
        QGlyphRun Run;
        Run.setRawFont(Face.Face);
        Run.setGlyphIndexes(Glyphs);
        Run.setPositions(Places);
        Run.setUnderline(Font.Style & fsUnderline);
        Run.setStrikeOut(Font.Style & fsStrikeOut);
        Painter.drawGlyphRun(QPointF(0, Line.Top + Box.Baseline), Run);
    }
}
