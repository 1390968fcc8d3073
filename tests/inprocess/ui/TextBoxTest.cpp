// Every label's text box against the table that every platform is held to (tests/DesignedTextBoxes.h), and what
// the screen shows of it at the density that the test runs at (QT_SCALE_FACTOR): each line drawn where the box puts
// it, no ink outside the box, and the result window's line of three labels side by side for every score.
#include "tests/inprocess/ui/TestProgram.h"

#include "core/VerdictScale.h"
#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "forms/qt/Graphics.h"
#include "forms/qt/Peers.h"
#include "tests/DesignedQuestionnaire.h"
#include "tests/DesignedTextBoxes.h"
#include "ui/Unit4.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

using namespace KvirbelTest;
using Designed::TSource;
using Designed::TTextBoxRow;

class TextBoxTableTest : public testing::TestWithParam<TTextBoxRow> {
protected:
    static void SetUpTestSuite() { CreateWindows(); }
};

// The caption that the label's layout, as compiled into the program, gives it.
std::string LayoutCaption(std::string_view Label)
{
    const std::string Window(Label.substr(0, Label.find('.')));
    const std::string Name = "T" + QString::fromStdString(Window).toUpper().toStdString();
    QFile File(QStringLiteral(":/layouts/") + QString::fromStdString(Name));
    if (!File.open(QIODevice::ReadOnly))
        return {};
    for (const TLayoutObject& Object : ParseLayout(Name, File.readAll().toStdString()).Children)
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

std::vector<int> LineLengths(const TTextBox& Box)
{
    std::vector<int> Lengths;
    for (const TTextLine& Line : Box.Lines)
        Lengths.push_back(static_cast<int>(Line.Text.size()));
    return Lengths;
}

// The columns and rows of the picture that are not the label's background.
struct TInk {
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    void Add(int X, int Y)
    {
        Left = std::min(Left, X);
        Top = std::min(Top, Y);
        Right = std::max(Right, X + 1);
        Bottom = std::max(Bottom, Y + 1);
    }
    bool Any() const { return Right >= 0; }
};

TInk InkIn(const QImage& Picture, const QColor& Background, int FromY, int ToY)
{
    TInk Ink;
    for (int Y = std::max(0, FromY); Y < std::min(Picture.height(), ToY); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            if (Picture.pixelColor(X, Y) != Background)
                Ink.Add(X, Y);
    return Ink;
}

TEST_P(TextBoxTableTest, LaysOutAndDrawsAsTheTableSays)
{
    const TTextBoxRow& Row = GetParam();
    auto* Label = ComponentNamed<TLabel>(Row.Label);
    ASSERT_NE(Label, nullptr);
    // Shown first: the result window sets its texts as it becomes active.
    Application->Dispatch([Label](TObject*) { Label->Form().Show(); }, Application);
    const std::string Kept = Label->Caption();
    const bool WasVisible = Label->Visible();
    Label->SetCaption(TextOf(Row));
    Label->SetVisible(true);

    const TTextBox Box = Label->TextBox();
    EXPECT_EQ(Box.Size, Row.Size);
    EXPECT_EQ(LineLengths(Box), Row.Lines) << "the lines break after the same words";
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

    // On the screen: every line's ink where its line lies, from about its start to about its end, and none outside
    // the box. Side bearings and antialiasing take a pixel or two at the ends; an italic letter leans past its
    // advance by up to a third of the ascent.
    const QImage Picture = WidgetOf(*Label).grab().toImage();
    const double Scale = WidgetOf(*Label).devicePixelRatioF();
    EXPECT_EQ(Picture.size(), QSize(std::lround(Row.Size.Width * Scale), std::lround(Row.Size.Height * Scale)));
    const QColor Background = ToQColor(Label->Color());
    const bool Italic = Label->Font().Style & fsItalic;
    const double Lean = Italic ? Backend::MeasureFace(Label->Font()).Ascent / 3 : 0;
    const double Slack = 2 * Scale;
    for (const TTextLine& Line : Box.Lines) {
        SCOPED_TRACE("line at " + std::to_string(Line.Top));
        const int Top = static_cast<int>(std::ceil(Line.Top * Scale));
        const int Bottom = static_cast<int>(std::floor((Line.Top + Box.LineHeight) * Scale));
        const TInk Ink = InkIn(Picture, Background, Top, Bottom);
        if (Line.Text.find_first_not_of(U' ') == std::u32string::npos || Top >= Picture.height()) {
            continue;
        }
        ASSERT_TRUE(Ink.Any());
        const double Start = Line.Lefts[Line.Text.find_first_not_of(U' ')];
        EXPECT_NEAR(Ink.Left, Start * Scale, Slack + Lean * Scale);
        if (Ink.Right < Picture.width()) {
            EXPECT_LE(Ink.Right, (Line.Left + Line.Width + Lean) * Scale + Slack);
            EXPECT_GE(Ink.Right, (Line.Left + Line.Width) * Scale - 3 * Slack);
        }
    }
    const TRect Text = Box.TextBounds();
    const TInk All = InkIn(Picture, Background, 0, Picture.height());
    if (All.Any()) {
        EXPECT_GE(All.Left, Text.Left * Scale - Slack - Lean * Scale);
        EXPECT_LE(All.Right, Text.Right * Scale + Slack + Lean * Scale);
        EXPECT_GE(All.Top, Text.Top * Scale - 1);
        EXPECT_LE(All.Bottom, Text.Bottom * Scale + 1);
    }
    Label->SetVisible(WasVisible);
    Label->SetCaption(Kept);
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

// The result window's line reads "A te züllöttséged értéke:", the score and "pont." side by side, for every score
// the quiz can reach, with the score whole in the window's picture.
TEST(ResultLine, TheScoreIsWholeBesideItsWords)
{
    CreateWindows();
    Application->Dispatch([](TObject*) { Form4->Show(); }, Application);
    for (const int Score : {-10, 0, 7, 191, 400}) {
        SCOPED_TRACE(Score);
        Form4->Label4->SetCaption(std::to_string(Score));
        EXPECT_LE(Form4->Label3->BoundsRect().Right, Form4->Label4->Left());
        EXPECT_LE(Form4->Label4->BoundsRect().Right, Form4->Label5->Left());
        // In the window's picture, the score's place holds its yellow and none of the black of the words beside it,
        // short of the pixel at each edge that a neighbour's antialiasing may share.
        const QImage Window = ClientOf(*Form4).grab().toImage();
        const double Scale = WidgetOf(*Form4->Label4).devicePixelRatioF();
        const TRect Score = Form4->Label4->BoundsRect();
        int Yellow = 0, Black = 0;
        for (int Y = std::lround(Score.Top * Scale) + 1; Y < std::lround(Score.Bottom * Scale) - 1; ++Y)
            for (int X = std::lround(Score.Left * Scale) + 1; X < std::lround(Score.Right * Scale) - 1; ++X) {
                const QColor Pixel = Window.pixelColor(X, Y);
                Yellow += Pixel.red() > 200 && Pixel.green() > 200 && Pixel.blue() < 100;
                Black += Pixel.red() < 60 && Pixel.green() < 60 && Pixel.blue() < 60;
            }
        EXPECT_GT(Yellow, 10 * Scale * Scale);
        EXPECT_EQ(Black, 0) << "nothing lies over the score";
    }
    Application->Dispatch([](TObject*) { Form4->Close(); }, Application);
}

} // namespace
