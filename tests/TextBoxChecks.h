// What the text-box tests of every platform do alike with a row of tests/DesignedTextBoxes.h: the text it shows,
// its name, the check of the label's box against it, and the check of a picture of the label against the lines of
// its box.
#pragma once

#include "core/VerdictScale.h"
#include "forms/Controls.h"
#include "forms/Geometry.h"
#include "forms/TextBox.h"
#include "tests/DesignedQuestionnaire.h"
#include "tests/DesignedTextBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Designed {

// The text that the row's label shows; LayoutCaption is the caption that the label's layout gives it.
template <class TLayoutCaption> std::string TextOf(const TTextBoxRow& Row, TLayoutCaption&& LayoutCaption)
{
    switch (Row.Source) {
    case TSource::Layout:
        return LayoutCaption(Row.Label);
    case TSource::Question:
        return std::string(Questions.at(static_cast<std::size_t>(Row.Index)).Text);
    case TSource::Remark:
        return std::string(Bonuses.at(static_cast<std::size_t>(Row.Index)).Remark);
    case TSource::Verdict:
        return std::string(TVerdictScale::VerdictFor(Row.Index));
    case TSource::Score:
        break;
    }
    return std::to_string(Row.Index);
}

// "Form4_Label2_Verdict_Minus10": the label, where its text comes from and the index or score.
inline std::string RowName(const testing::TestParamInfo<TTextBoxRow>& Info)
{
    static const std::string Kinds[] = {"Layout", "Question", "Remark", "Verdict", "Score"};
    std::string Name(Info.param.Label);
    Name[Name.find('.')] = '_';
    const std::int32_t Index = Info.param.Index;
    return Name + "_" + Kinds[static_cast<int>(Info.param.Source)] + "_" +
           (Index < 0 ? "Minus" + std::to_string(-Index) : std::to_string(Index));
}

// The label's text box, laid out now, after the check that it and the label have the row's size and lines: the
// same on every platform.
inline TTextBox BoxAsTheRowSays(const TLabel& Label, const TTextBoxRow& Row)
{
    const TTextBox Box = Label.TextBox();
    std::vector<int> Lines;
    for (const TTextLine& Line : Box.Lines)
        Lines.push_back(static_cast<int>(Line.Text.size()));
    EXPECT_EQ(Box.Size, Row.Size);
    EXPECT_EQ(Lines, Row.Lines) << "the lines break after the same words";
    EXPECT_EQ(Label.BoundsRect().Size(), Row.Size);
    return Box;
}

// The extent of what is drawn, in a picture's pixels from the top left of the label's place; none is drawn while
// Right is negative.
struct TInk {
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    bool Any() const { return Right >= 0; }
};

// The pixels of the label's place in a picture (anything with At(X, Y) giving 0xRRGGBB) that are not its
// background, between two rows of the place.
template <class TPicture>
TInk InkIn(const TPicture& Picture, const TRect& Place, std::uint32_t Background, int FromY, int ToY)
{
    TInk Ink;
    for (int Y = std::max(Place.Top, Place.Top + FromY); Y < std::min(Place.Bottom, Place.Top + ToY); ++Y)
        for (int X = Place.Left; X < Place.Right; ++X)
            if (Picture.At(X, Y) != Background) {
                Ink.Left = std::min(Ink.Left, X - Place.Left);
                Ink.Top = std::min(Ink.Top, Y - Place.Top);
                Ink.Right = std::max(Ink.Right, X + 1 - Place.Left);
                Ink.Bottom = std::max(Ink.Bottom, Y + 1 - Place.Top);
            }
    return Ink;
}

// Each line of the box as the picture shows it at Scale picture pixels to a layout pixel: ink in the line's rows,
// from about its first letter's start to about its end. Side bearings and antialiasing take a pixel or two at a
// line's ends, and an italic letter leans past its advance by up to Lean, a third of the ascent.
template <class TPicture>
void ExpectLinesDrawn(const TTextBox& Box, const TPicture& Picture, const TRect& Place, std::uint32_t Background,
                      double Scale, double Lean)
{
    const double Slack = 2 * Scale;
    for (const TTextLine& Line : Box.Lines) {
        const std::size_t First = Line.Text.find_first_not_of(U' ');
        // A letter that descends to the foot of its line's cell, as the p of a bold italic face, may shade the top
        // row of the next line's cell, as Chromium's unhinted drawing does by half a pixel.
        const bool Below = &Line != &Box.Lines.front();
        const int Top = static_cast<int>(std::ceil(Line.Top * Scale)) + (Below ? 1 : 0);
        const int Bottom = static_cast<int>(std::floor((Line.Top + Box.LineHeight) * Scale));
        if (First == std::u32string::npos || Top >= Place.Height())
            continue;
        SCOPED_TRACE("line at " + std::to_string(Line.Top));
        const TInk Ink = InkIn(Picture, Place, Background, Top, Bottom);
        ASSERT_TRUE(Ink.Any()) << "ink in the line";
        EXPECT_NEAR(Ink.Left, Line.Lefts[First] * Scale, Slack + Lean * Scale);
        if (Ink.Right < Place.Width()) {
            EXPECT_LE(Ink.Right, (Line.Left + Line.Width + Lean) * Scale + Slack);
            EXPECT_GE(Ink.Right, (Line.Left + Line.Width) * Scale - 3 * Slack);
        }
    }
}

} // namespace Designed
