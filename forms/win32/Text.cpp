#include "forms/Backend.h"
#include "forms/win32/Text.h"

#include "forms/win32/Graphics.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace {

// A font's face made at the size of its em square, where Windows' advances and ascent are the face's design units
// themselves, free of the hinting that rounds them at the sizes text is drawn at.
struct TDesignFace {
    double EmSquare = 0;
    TFaceMetrics Units;
    std::unordered_map<char32_t, double> Advances; // in design units
    HFONT Font = nullptr;
};

using TFaceKey = std::tuple<std::string, TFontStyles, int>;

// The face that the layout's font is drawn in, at any size: its design metrics do not depend on the height.
TDesignFace& DesignFace(const TFont& Font)
{
    // The faces stay for the whole run, as the fonts of the windows do.
    static auto* Faces = new std::map<TFaceKey, TDesignFace>;
    const TFaceKey Key{Font.Name, Font.Style, static_cast<int>(Font.Charset)};
    const auto Found = Faces->find(Key);
    if (Found != Faces->end())
        return Found->second;
    TDesignFace& Made = (*Faces)[Key];
    HDC Context = GetDC(nullptr);
    // First at the layout's own height, for the size of the em square; then at that size.
    HFONT Probe = Win32::CreateLayoutFont(Font, 96);
    HGDIOBJ Old = SelectObject(Context, Probe);
    OUTLINETEXTMETRICW Outline{};
    Outline.otmSize = sizeof Outline;
    const UINT EmSquare = GetOutlineTextMetricsW(Context, sizeof Outline, &Outline) ? Outline.otmEMSquare : 2048;
    SelectObject(Context, Old);
    DeleteObject(Probe);
    Made.EmSquare = EmSquare;
    Made.Font = Win32::CreateLayoutFont(Font.Name, static_cast<int>(EmSquare), Font.Style, Font.Charset, 96);
    Old = SelectObject(Context, Made.Font);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(Context, &Metrics);
    SelectObject(Context, Old);
    ReleaseDC(nullptr, Context);
    Made.Units = {static_cast<double>(Metrics.tmAscent), static_cast<double>(Metrics.tmDescent)};
    return Made;
}

// The text's UTF-16 code units, and for each the code point it belongs to.
std::wstring Utf16(const std::u32string& Text, std::vector<std::size_t>* Points = nullptr)
{
    std::wstring Units;
    for (std::size_t Index = 0; Index < Text.size(); ++Index) {
        const char32_t Point = Text[Index];
        if (Point >= 0x10000) {
            Units += static_cast<wchar_t>(0xD800 + ((Point - 0x10000) >> 10));
            Units += static_cast<wchar_t>(0xDC00 + ((Point - 0x10000) & 0x3FF));
            if (Points)
                Points->insert(Points->end(), 2, Index);
        } else {
            Units += static_cast<wchar_t>(Point);
            if (Points)
                Points->push_back(Index);
        }
    }
    return Units;
}

} // namespace

TFaceMetrics Backend::MeasureFace(const TFont& Font)
{
    const TDesignFace& Face = DesignFace(Font);
    const double Scale = Font.Height / Face.EmSquare;
    return {Face.Units.Ascent * Scale, Face.Units.Descent * Scale};
}

double Backend::MeasureAdvance(const TFont& Font, char32_t Character)
{
    TDesignFace& Face = DesignFace(Font);
    const double Scale = Font.Height / Face.EmSquare;
    const auto Found = Face.Advances.find(Character);
    if (Found != Face.Advances.end())
        return Found->second * Scale;
    HDC Context = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(Context, Face.Font);
    // One character alone: Windows draws text unkerned, each character by its own advance.
    const std::wstring Units = Utf16(std::u32string(1, Character));
    SIZE Size{};
    GetTextExtentPoint32W(Context, Units.c_str(), static_cast<int>(Units.size()), &Size);
    SelectObject(Context, Old);
    ReleaseDC(nullptr, Context);
    return (Face.Advances[Character] = static_cast<double>(Size.cx)) * Scale;
}

namespace Win32 {

void DrawTextBox(HDC Context, HFONT Font, const TTextBox& Box, UINT Dpi, POINT Origin, const RECT& Clip)
{
    const double Scale = Dpi / 96.0;
    const auto Device = [Scale](double Length) { return static_cast<int>(std::lround(Length * Scale)); };
    HGDIOBJ Old = SelectObject(Context, Font);
    const UINT OldAlign = SetTextAlign(Context, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    for (const TTextLine& Line : Box.Lines) {
        if (Line.Text.empty())
            continue;
        std::vector<std::size_t> Points;
        const std::wstring Units = Utf16(Line.Text, &Points);
        // Each character where the box puts it, in whole device pixels: the distances between the rounded places.
        std::vector<INT> Distances(Units.size(), 0);
        for (std::size_t Unit = 0; Unit < Units.size(); ++Unit) {
            const std::size_t Point = Points[Unit];
            const bool Last = Unit + 1 == Units.size();
            if (!Last && Points[Unit + 1] == Point)
                continue; // the first half of a pair; its distance is 0
            const double Next = Last ? Line.Left + Line.Width : Line.Lefts[Point + 1];
            Distances[Unit] = Device(Next) - Device(Line.Lefts[Point]);
        }
        ExtTextOutW(Context, Origin.x + Device(Line.Lefts.front()), Origin.y + Device(Line.Top + Box.Baseline),
                    ETO_CLIPPED, &Clip, Units.c_str(), static_cast<UINT>(Units.size()), Distances.data());
    }
    SetTextAlign(Context, OldAlign);
    SelectObject(Context, Old);
}

} // namespace Win32
