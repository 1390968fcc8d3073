// A label's text box: where its lines break, where each line and each character of it stands, and what size an
// auto-sized label takes. Decided here once, from the font's design metrics that the backend measures, so that
// every platform breaks the same lines after the same words and draws them at the same places, at every density.
#pragma once

#include "forms/ControlStyles.h"
#include "forms/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

// A face's design metrics at a font's height, in the layouts' pixels at 96 dpi: unhinted, so that they are the
// same on every platform and at every density. Ascent and Descent are the face's Windows ascent and descent (its
// OS/2 table's usWinAscent and usWinDescent), which hold every glyph it has, accents of capitals included.
struct TFaceMetrics {
    double Ascent = 0;
    double Descent = 0;
};

// What the text box needs to know of a font: the metrics of its face and the unhinted advance of each character,
// without kerning, as the backend draws them.
class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    virtual TFaceMetrics Face() const = 0;
    virtual double Advance(char32_t Character) const = 0;
};

// How the box is laid out: its designed width and height, and the label's settings.
struct TTextRule {
    int Width = 0;
    int Height = 0;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true;
    bool WordWrap = false;
    // For an auto-sized one-line label: the width its text was designed to take, which the letters' spacing then
    // fills; 0 for none.
    int FitWidth = 0;
};

// One line of the box: its characters, each one's left edge from the box's left, and its top.
struct TTextLine {
    std::u32string Text;
    std::vector<double> Lefts;
    double Left = 0;
    double Width = 0;
    int Top = 0;
};

struct TTextBox {
    std::vector<TTextLine> Lines;
    // Every line is a whole number of pixels high, its ascent and descent each rounded up, so that its glyphs are
    // drawn whole; its baseline lies Baseline below its top.
    int LineHeight = 0;
    int Baseline = 0;
    // The label's size: with AutoSize its text's, otherwise the designed one.
    TSize Size;
    // The room that the lines take, in the box's coordinates.
    TRect TextBounds() const;
};

// Lays Text (UTF-8) out by the rule. Lines end at every line break ("\r\n", "\n" or "\r"); with WordWrap they are
// also broken within the width, as the classic Windows text drawing breaks them: after the last word that fits,
// the spaces at the break belonging to neither line, and a word longer than a whole line broken after its last
// character that fits. An empty text is one empty line high.
TTextBox LayOutText(std::string_view Text, const TTextMeasure& Measure, const TTextRule& Rule);

// The code points of UTF-8 text; a byte that starts no valid sequence stands for itself, as Latin-1.
std::u32string CodePoints(std::string_view Text);
