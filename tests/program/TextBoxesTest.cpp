// Every label's text box against the table that every platform is held to (tests/DesignedTextBoxes.h): laid out by
// the common part with the backend's measure of the layouts' faces, the same size and the same lines on every
// platform; and what the window's picture shows of it at the density the suite runs at: each line's ink where its
// line lies, from about its start to about its end, and none outside the box.
#include "tests/program/Program.h"

#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "tests/DesignedQuestionnaire.h"
#include "tests/DesignedTextBoxes.h"
#include "tests/TextBoxChecks.h"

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
    Label->SetCaption(Designed::TextOf(Row, LayoutCaption));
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

    const TTextBox Box = Designed::BoxAsTheRowSays(*Label, Row);
    const TRect& Designed = Label->DesignedBounds();
    if (Row.Source == TSource::Layout && Label->AutoSize()) {
        if (Label->WordWrap()) {
            EXPECT_LE(Box.Size.Width, Designed.Width());
        } else {
            EXPECT_NEAR(Box.Size.Width, Designed.Width(), Designed::WidthTolerance);
            EXPECT_NEAR(Box.Size.Height, Designed.Height(), Designed::HeightTolerance);
        }
    }

    // In the window's picture, at its density.
    const std::string Window = Form.Name();
    const TScreenPicture Picture = Driver().Picture(Window);
    const double Scale = static_cast<double>(Picture.Width) / Driver().ClientSize(Window).Width;
    const TRect Bounds = Label->BoundsRect();
    const TRect Place{
        static_cast<int>(std::lround(Bounds.Left * Scale)), static_cast<int>(std::lround(Bounds.Top * Scale)),
        static_cast<int>(std::lround(Bounds.Right * Scale)), static_cast<int>(std::lround(Bounds.Bottom * Scale))};
    const std::uint32_t Background = Driver().ScreenColor(Label->Color());
    const double Lean = Label->Font().Style & fsItalic ? Backend::MeasureFace(Label->Font()).Ascent / 3 : 0;
    Designed::ExpectLinesDrawn(Box, Picture, Place, Background, Scale, Lean);
    const double Slack = 2 * Scale;
    const TRect Text = Box.TextBounds();
    const Designed::TInk All = Designed::InkIn(Picture, Place, Background, 0, Place.Height());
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

INSTANTIATE_TEST_SUITE_P(Labels, TextBoxTableTest, testing::ValuesIn(Designed::TextBoxes), Designed::RowName);

} // namespace
