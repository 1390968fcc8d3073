#include "forms/TextBox.h"

#include <algorithm>
#include <cmath>

namespace {

// Lengths of the layouts' pixels summed from fractions: a line that fills its width exactly must still fit, however
// the fractions were rounded on the way.
constexpr double Slack = 1e-6;

// No line is wider than this; a label sized to an absurdly long line stops here.
constexpr double MaxExtent = 16777215;

int Extent(double Length)
{
    return static_cast<int>(std::ceil(std::clamp(Length - Slack, 0.0, MaxExtent)));
}

// The paragraphs of the text, between its line breaks.
std::vector<std::u32string> Paragraphs(const std::u32string& Text)
{
    std::vector<std::u32string> Found(1);
    for (std::size_t At = 0; At < Text.size(); ++At) {
        const char32_t Character = Text[At];
        if (Character == U'\r' || Character == U'\n') {
            if (Character == U'\r' && At + 1 < Text.size() && Text[At + 1] == U'\n')
                ++At;
            Found.emplace_back();
        } else {
            Found.back() += Character;
        }
    }
    return Found;
}

struct TRun {
    std::u32string Text;
    std::vector<double> Advances;
};

// The paragraph broken within Width: after the last word that fits, or inside a word that no line holds.
std::vector<TRun> Broken(const TRun& Paragraph, double Width)
{
    std::vector<TRun> Lines;
    std::size_t Start = 0;
    const std::size_t End = Paragraph.Text.size();
    do {
        // How many characters from Start fit, the spaces among them.
        std::size_t Fit = Start;
        double Sum = 0;
        while (Fit < End && Sum + Paragraph.Advances[Fit] <= Width + Slack)
            Sum += Paragraph.Advances[Fit++];
        std::size_t Stop = Fit;
        std::size_t Next = Fit;
        if (Fit < End) {
            if (Paragraph.Text[Fit] != U' ') {
                // The line ends after the last space that fits; a word that no line holds is broken where it
                // overflows, after one character at least.
                std::size_t Space = Fit;
                while (Space > Start && Paragraph.Text[Space - 1] != U' ')
                    --Space;
                if (Space > Start)
                    Stop = Next = Space;
                else
                    Stop = Next = std::max(Fit, Start + 1);
            }
            // The spaces at the break start no line, nor end one.
            while (Stop > Start && Paragraph.Text[Stop - 1] == U' ')
                --Stop;
            while (Next < End && Paragraph.Text[Next] == U' ')
                ++Next;
        }
        TRun Line;
        Line.Text = Paragraph.Text.substr(Start, Stop - Start);
        Line.Advances.assign(Paragraph.Advances.begin() + static_cast<std::ptrdiff_t>(Start),
                             Paragraph.Advances.begin() + static_cast<std::ptrdiff_t>(Stop));
        Lines.push_back(std::move(Line));
        Start = Next;
    } while (Start < End);
    return Lines;
}

double Sum(const std::vector<double>& Advances, double Spacing)
{
    double Total = 0;
    for (const double Advance : Advances)
        Total += Advance + Spacing;
    return Total;
}

} // namespace

std::u32string CodePoints(std::string_view Text)
{
    std::u32string Points;
    Points.reserve(Text.size());
    for (std::size_t At = 0; At < Text.size();) {
        const auto Lead = static_cast<unsigned char>(Text[At]);
        const int Length = Lead < 0x80           ? 1
                           : (Lead >> 5) == 0x6  ? 2
                           : (Lead >> 4) == 0xE  ? 3
                           : (Lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t Point = Length == 1 ? Lead : Length == 2 ? Lead & 0x1F : Length == 3 ? Lead & 0x0F : Lead & 0x07;
        bool Valid = Length > 0 && At + static_cast<std::size_t>(Length) <= Text.size();
        for (int Index = 1; Valid && Index < Length; ++Index) {
            const auto Byte = static_cast<unsigned char>(Text[At + static_cast<std::size_t>(Index)]);
            Valid = (Byte & 0xC0) == 0x80;
            Point = Point << 6 | (Byte & 0x3F);
        }
        if (!Valid || Point > 0x10FFFF || (Point >= 0xD800 && Point <= 0xDFFF)) {
            Points += static_cast<char32_t>(Lead);
            ++At;
            continue;
        }
        Points += Point;
        At += static_cast<std::size_t>(Length);
    }
    return Points;
}

TRect TTextBox::TextBounds() const
{
    TRect Box;
    bool First = true;
    for (const TTextLine& Line : Lines) {
        const int Left = static_cast<int>(std::floor(Line.Left + Slack));
        const TRect Room{Left, Line.Top, Left + Extent(Line.Left - Left + Line.Width), Line.Top + LineHeight};
        Box = First ? Room
                    : TRect{std::min(Box.Left, Room.Left), std::min(Box.Top, Room.Top), std::max(Box.Right, Room.Right),
                            std::max(Box.Bottom, Room.Bottom)};
        First = false;
    }
    return Box;
}

TTextBox LayOutText(std::string_view Text, const TTextMeasure& Measure, const TTextRule& Rule)
{
    TTextBox Box;
    const TFaceMetrics Face = Measure.Face();
    Box.Baseline = Extent(Face.Ascent);
    Box.LineHeight = Box.Baseline + Extent(Face.Descent);

    std::vector<TRun> Runs;
    for (std::u32string& Paragraph : Paragraphs(CodePoints(Text))) {
        TRun Run{std::move(Paragraph), {}};
        for (const char32_t Character : Run.Text)
            Run.Advances.push_back(Measure.Advance(Character));
        if (!Rule.WordWrap) {
            Runs.push_back(std::move(Run));
            continue;
        }
        for (TRun& Line : Broken(Run, Rule.Width))
            Runs.push_back(std::move(Line));
    }

    // A one-line label's designed text is spaced out or in to its designed width: faces of the designer's metrics
    // differ from it by a few per cent over a line, which spacing takes up unseen. A text that differs by more is
    // another text or face than the designer's, and keeps its own spacing. The spacing follows every character,
    // half a pixel short of the width, which the size rounds up to.
    double Spacing = 0;
    if (Rule.FitWidth > 0 && Runs.size() == 1 && !Runs.front().Text.empty()) {
        constexpr double MostSpacedShare = 1.1;
        const double Natural = Sum(Runs.front().Advances, 0);
        if (Natural <= Rule.FitWidth * MostSpacedShare && Natural >= Rule.FitWidth / MostSpacedShare)
            Spacing = (Rule.FitWidth - 0.5 - Natural) / static_cast<double>(Runs.front().Text.size());
    }

    double Widest = 0;
    for (const TRun& Run : Runs)
        Widest = std::max(Widest, Sum(Run.Advances, Spacing));
    Box.Size = Rule.AutoSize ? TSize{Extent(Widest), Box.LineHeight * static_cast<int>(Runs.size())}
                             : TSize{Rule.Width, Rule.Height};

    int Top = 0;
    for (TRun& Run : Runs) {
        TTextLine Line;
        Line.Width = Sum(Run.Advances, Spacing);
        const double Room = Box.Size.Width - Line.Width;
        Line.Left = Rule.Alignment == taCenter         ? std::floor(Room / 2 + Slack)
                    : Rule.Alignment == taRightJustify ? std::floor(Room + Slack)
                                                       : 0;
        double At = Line.Left;
        for (const double Advance : Run.Advances) {
            Line.Lefts.push_back(At);
            At += Advance + Spacing;
        }
        Line.Text = std::move(Run.Text);
        Line.Top = Top;
        Top += Box.LineHeight;
        Box.Lines.push_back(std::move(Line));
    }
    return Box;
}
