// Every label's text box against the table that every platform is held to (tests/DesignedTextBoxes.h): laid out by
// the common part with the backend's measure of the layouts' faces, the same size and the same lines on every
// platform; and what the window's picture shows of it at the density the suite runs at: each line's ink where its
// line lies, from about its start to about its end, and none outside the box.
#include "tests/program/Program.h"

#include "core/VerdictScale.h"
#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "tests/DesignedQuestionnaire.h"
#include "tests/DesignedTextBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ProgramTest;
using Designed::TSource;
using Designed::TTextBoxRow;

class TextBoxTableTest : public testing::TestWithParam<TTextBoxRow> {
protected:
    static void SetUpTestSuite()
    {
        if (!Application->MainForm())
            Driver().CreateWindows();
    }
};

// The caption that the label's layout, as compiled into the program, gives it.
std::string LayoutCaption(std::string_view Label)
{
    const std::string Window(Label.substr(0, Label.find('.')));
    std::string Name = "T" + Window;
    std::transform(Name.begin(), Name.end(), Name.begin(), [](unsigned char Letter) { return std::toupper(Letter); });
    for (const TLayoutObject& Object : ParseLayout(Name, Driver().LayoutText(Window)).Children)
        if (Object.Name == Label.substr(Label.find('.') + 1))
            for (const TLayoutProperty& Property : Object.Properties)
                if (Property.Name == "Caption")
                    return Property.Value.Text;
    return {};
}

std::string TextOf(const TTextBoxRow& Row)
{
    switch (Row.Source) {
    case TSource::Layout:
        return LayoutCaption(Row.Label);
    case TSource::Question:
        return std::string(Designed::Questions.at(static_cast<std::size_t>(Row.Index)).Text);
    case TSource::Remark:
        return std::string(Designed::Bonuses.at(static_cast<std::size_t>(Row.Index)).Remark);
    case TSource::Verdict:
        return std::string(TVerdictScale::VerdictFor(Row.Index));
    case TSource::Score:
        break;
    }
    return std::to_string(Row.Index);
}

struct TInk {
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    bool Any() const { return Right >= 0; }
};

// The pixels of the label's place in the window's picture that are not its background, between two rows of it.
TInk InkIn(const TScreenPicture& Picture, const TRect& Place, std::uint32_t Background, int FromY, int ToY)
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

TEST_P(TextBoxTableTest, LaysOutAndDrawsAsTheTableSays)
{
    const TTextBoxRow& Row = GetParam();
    auto* Label = ComponentNamed<TLabel>(Row.Label);
    ASSERT_NE(Label, nullptr);
    TForm& Form = Label->Form();
    // Shown first: the result window writes its texts as it becomes active. Hidden again after, if it was.
    const std::vector<std::string> Before = Driver().ShownWindows();
    const bool WasShown = std::find(Before.begin(), Before.end(), Form.Name()) != Before.end();
    const bool WasVisible = Label->Visible();
    std::vector<std::pair<TLabel*, std::string>> Captions;
    for (TComponent* Component : Form.Components())
        if (auto* Each = dynamic_cast<TLabel*>(Component))
            Captions.emplace_back(Each, Each->Caption());
    Dispatched([&Form] { Form.Show(); });
    Label->SetCaption(TextOf(Row));
    Label->SetVisible(true);
    // What lies over it in the window, the controls after it (the intro over the question's box), is put aside.
    std::vector<TControl*> Aside;
    bool After = false;
    for (TComponent* Component : Form.Components()) {
        auto* Control = dynamic_cast<TControl*>(Component);
        After = After || Control == Label;
        if (Control && Control != Label && After && Control->Visible()) {
            const TRect Mine = Label->BoundsRect();
            const TRect Theirs = Control->BoundsRect();
            if (Theirs.Left < Mine.Right && Mine.Left < Theirs.Right && Theirs.Top < Mine.Bottom &&
                Mine.Top < Theirs.Bottom) {
                Control->SetVisible(false);
                Aside.push_back(Control);
            }
        }
    }

    const TTextBox Box = Label->TextBox();
    std::vector<int> Lines;
    for (const TTextLine& Line : Box.Lines)
        Lines.push_back(static_cast<int>(Line.Text.size()));
    EXPECT_EQ(Box.Size, Row.Size);
    EXPECT_EQ(Lines, Row.Lines) << "the lines break after the same words";
    EXPECT_EQ(Label->BoundsRect().Size(), Row.Size);
    const TRect& Designed = Label->DesignedBounds();
    if (Row.Source == TSource::Layout && Label->AutoSize()) {
        if (Label->WordWrap()) {
            EXPECT_LE(Box.Size.Width, Designed.Width());
        } else {
            EXPECT_NEAR(Box.Size.Width, Designed.Width(), Designed::WidthTolerance);
            EXPECT_NEAR(Box.Size.Height, Designed.Height(), Designed::HeightTolerance);
        }
    }

    // In the window's picture, at its density: side bearings and antialiasing take a pixel or two at a line's ends,
    // and an italic letter leans past its advance by up to a third of the ascent.
    const std::string Window = Form.Name();
    const TScreenPicture Picture = Driver().Picture(Window);
    const double Scale = static_cast<double>(Picture.Width) / Driver().ClientSize(Window).Width;
    const TRect Bounds = Label->BoundsRect();
    const TRect Place{
        static_cast<int>(std::lround(Bounds.Left * Scale)), static_cast<int>(std::lround(Bounds.Top * Scale)),
        static_cast<int>(std::lround(Bounds.Right * Scale)), static_cast<int>(std::lround(Bounds.Bottom * Scale))};
    const std::uint32_t Background = Driver().ScreenColor(Label->Color());
    const double Lean = Label->Font().Style & fsItalic ? Backend::MeasureFace(Label->Font()).Ascent / 3 : 0;
    const double Slack = 2 * Scale;
    for (const TTextLine& Line : Box.Lines) {
        const std::size_t First = Line.Text.find_first_not_of(U' ');
        const int Top = static_cast<int>(std::ceil(Line.Top * Scale));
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
    const TRect Text = Box.TextBounds();
    const TInk All = InkIn(Picture, Place, Background, 0, Place.Height());
    if (All.Any()) {
        EXPECT_GE(All.Left, Text.Left * Scale - Slack - Lean * Scale) << "no ink outside the text box";
        EXPECT_LE(All.Right, Text.Right * Scale + Slack + Lean * Scale);
        EXPECT_GE(All.Top, Text.Top * Scale - 1);
        EXPECT_LE(All.Bottom, Text.Bottom * Scale + 1);
    }
    for (TControl* Control : Aside)
        Control->SetVisible(true);
    Label->SetVisible(WasVisible);
    if (!WasShown && &Form != Application->MainForm())
        Dispatched([&Form] { Form.Close(); });
    for (const auto& [Each, Caption] : Captions)
        Each->SetCaption(Caption);
}

std::string RowName(const testing::TestParamInfo<TTextBoxRow>& Info)
{
    static const std::string Kinds[] = {"Layout", "Question", "Remark", "Verdict", "Score"};
    std::string Name(Info.param.Label);
    Name[Name.find('.')] = '_';
    const std::int32_t Index = Info.param.Index;
    return Name + "_" + Kinds[static_cast<int>(Info.param.Source)] + "_" +
           (Index < 0 ? "Minus" + std::to_string(-Index) : std::to_string(Index));
}

INSTANTIATE_TEST_SUITE_P(Labels, TextBoxTableTest, testing::ValuesIn(Designed::TextBoxes), RowName);

} // namespace
