// The program's windows as their layouts build them and as the screen shows them, held against the tables that
// describe each window (tests/DesignedWindows.h); every text in the room its window gives it.
#include "tests/program/Program.h"

#include "tests/DesignedQuestionnaire.h"
#include "tests/DesignedWindows.h"

#include "core/BonusRemarks.h"
#include "core/QuestionCatalogue.h"
#include "core/VerdictScale.h"
#include "forms/Layout.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace Designed {

void PrintTo(const TWindowRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}
void PrintTo(const TControlRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}
void PrintTo(const TMeasuredLabel& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

} // namespace Designed

namespace {

using namespace ProgramTest;

// The windows that were on the screen right after their creation.
std::vector<std::string> ShownAtCreation;

// The windows are created once per process, as at start-up.
class ProgramWindowsTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (Application->MainForm())
            return;
        try {
            Driver().CreateWindows();
            ShownAtCreation = Driver().ShownWindows();
        } catch (const Exception& E) {
            FAIL() << "the windows could not be created: " << E.Message();
        }
    }

    void SetUp() override { ASSERT_NE(Form5, nullptr) << "the windows could not be created"; }

    // The window on the screen for as long as the test looks at it, then hidden again if it was hidden. Its
    // labels show the captions they had before: the result window's activation writes the score and the verdict
    // into its own.
    static void Shown(TForm& Form, const std::function<void()>& Look)
    {
        const std::vector<std::string> Before = Driver().ShownWindows();
        const bool Was = std::find(Before.begin(), Before.end(), Form.Name()) != Before.end();
        std::vector<std::pair<TLabel*, std::string>> Captions;
        for (TComponent* Component : Form.Components())
            if (auto* Label = dynamic_cast<TLabel*>(Component))
                Captions.emplace_back(Label, Label->Caption());
        Dispatched([&Form] { Form.Show(); });
        for (const auto& [Label, Caption] : Captions)
            Label->SetCaption(Caption);
        Look();
        if (!Was && &Form != Application->MainForm())
            Dispatched([&Form] { Form.Close(); });
    }
};

std::string RowName(std::string_view Name)
{
    std::string Row(Name);
    std::replace(Row.begin(), Row.end(), '.', '_');
    return Row;
}

TFont FontOf(const Designed::TDesignedFont& Font)
{
    return {std::string(Font.Name), Font.Height, Font.Style, ColorNamed(Font.Color), Font.Charset};
}

std::vector<std::string> Qualified(std::string_view Window, const std::vector<std::string_view>& Names)
{
    std::vector<std::string> List;
    for (std::string_view Name : Names)
        List.push_back(std::string(Window) + "." + std::string(Name));
    return List;
}

// The program creates the windows of its classes, in the order it states them, each named as its class says, and
// every one of them has its row in the table.
TEST_F(ProgramWindowsTest, WindowsAreThoseOfTheProgramsClassesEachWithItsRow)
{
    std::vector<std::string> Stated, Rows;
    for (const TWindowClass& Class : WindowClasses())
        Stated.push_back(std::string(Class.Name));
    for (const Designed::TWindowRow& Row : Designed::Windows)
        Rows.push_back(std::string(Row.Name));
    EXPECT_EQ(WindowNames(), Stated);
    EXPECT_EQ(Rows, Stated) << "every window has its row in tests/DesignedWindows.h";
    ASSERT_FALSE(Application->Forms().empty());
    EXPECT_EQ(Application->MainForm(), Application->Forms().front());
    for (const TWindowClass& Class : WindowClasses())
        EXPECT_EQ(Class.Published().ClassName(), "T" + std::string(Class.Name));
    EXPECT_TRUE(ShownAtCreation.empty()) << "every window is created hidden, but " << Join(ShownAtCreation)
                                         << " came on the screen";
}

// Every control and every menu item that the windows hold is in the tables, so one that a window gains is checked
// too.
TEST_F(ProgramWindowsTest, EveryControlAndMenuItemHasItsRow)
{
    std::vector<std::string> Rows;
    for (const Designed::TControlRow& Row : Designed::Controls)
        Rows.push_back(std::string(Row.Name));
    std::vector<std::string> Held = ComponentNames<TControl>();
    std::sort(Rows.begin(), Rows.end());
    std::sort(Held.begin(), Held.end());
    EXPECT_EQ(Held, Rows) << "every control has its row in tests/DesignedWindows.h";

    std::vector<std::string> Items;
    for (const Designed::TMenuItemRow& Row : Designed::MenuItems)
        Items.push_back(std::string(Row.Name));
    EXPECT_EQ(ComponentNames<TMenuItem>(), Items) << "every menu item has its row, in the layout's order";
}

class WindowRowTest : public ProgramWindowsTest, public testing::WithParamInterface<Designed::TWindowRow> {};

TEST_P(WindowRowTest, MatchesItsRowOnTheScreen)
{
    const Designed::TWindowRow& Row = GetParam();
    const std::string Name(Row.Name);
    TForm* Form = Application->FindForm(Name);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Form->Caption(), Row.Caption);
    EXPECT_EQ(Form->BorderStyle(), Row.BorderStyle);
    EXPECT_EQ(Form->BorderIcons(), Row.BorderIcons);
    EXPECT_EQ(Form->Position(), poDesigned);
    EXPECT_EQ(Form->Left(), Row.Left);
    EXPECT_EQ(Form->Top(), Row.Top);
    if (Row.ClientSize) {
        EXPECT_EQ(Form->DesignedClientSize(), (TSize{Row.ClientSize->Width, Row.ClientSize->Height}));
    }
    if (Row.OuterSize) {
        EXPECT_EQ(Form->DesignedOuterSize(), (TSize{Row.OuterSize->Width, Row.OuterSize->Height}));
    }
    EXPECT_EQ(Form->Color(), ColorNamed(Row.Color));
    EXPECT_EQ(Form->Font(), FontOf(Designed::WindowFont));
    EXPECT_EQ(Form->Menu() != nullptr, Row.HasMenu);

    std::vector<std::string> Tabs;
    for (const TControl* Control : Form->TabOrder())
        Tabs.push_back(Name + "." + Control->Name());
    EXPECT_EQ(Tabs, Qualified(Name, Row.TabOrder));

    Shown(*Form, [&] {
        EXPECT_EQ(Driver().ActiveWindow(), Name) << "Show activates";
        EXPECT_EQ(Driver().Caption(Name), Row.Caption);
        EXPECT_EQ(Driver().TitleButtons(Name), Row.BorderIcons);
        EXPECT_EQ(Driver().Sizeable(Name), Row.BorderStyle == bsSizeable);
        EXPECT_TRUE(Driver().HasIcon(Name)) << "every window carries the window icon";
        const TRect Outer = Driver().Outer(Name);
        EXPECT_EQ(Outer.TopLeft(), (TPoint{Row.Left, Row.Top}));
        if (Row.ClientSize) {
            EXPECT_EQ(Driver().ClientSize(Name), (TSize{Row.ClientSize->Width, Row.ClientSize->Height}));
        }
        if (Row.OuterSize) {
            EXPECT_EQ(Outer.Size(), (TSize{Row.OuterSize->Width, Row.OuterSize->Height}));
        }
        // A later control is painted over an earlier one.
        EXPECT_EQ(Driver().PaintingOrder(Name), Qualified(Name, Row.Controls));
        // The client area is in the window's colour where no control lies: its last pixel.
        const TScreenPicture Picture = Driver().Picture(Name);
        const TSize Client = Driver().ClientSize(Name);
        ASSERT_EQ((TSize{Picture.Width, Picture.Height}), Client);
        EXPECT_EQ(Picture.At(Client.Width - 1, Client.Height - 1), Driver().ScreenColor(ColorNamed(Row.Color)));
    });
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowRowTest, testing::ValuesIn(Designed::Windows),
                         [](const testing::TestParamInfo<Designed::TWindowRow>& Info) {
                             return RowName(Info.param.Name);
                         });

// How far apart two colours are: the largest difference of their red, green and blue.
int Distance(std::uint32_t One, std::uint32_t Other)
{
    int Largest = 0;
    for (int Shift : {0, 8, 16})
        Largest = std::max(
            Largest, std::abs(static_cast<int>((One >> Shift) & 0xFF) - static_cast<int>((Other >> Shift) & 0xFF)));
    return Largest;
}

class ControlRowTest : public ProgramWindowsTest, public testing::WithParamInterface<Designed::TControlRow> {};

const std::type_info& TypeOf(Designed::TKind Kind)
{
    switch (Kind) {
    case Designed::TKind::Label:
        return typeid(TLabel);
    case Designed::TKind::Button:
        return typeid(TButton);
    case Designed::TKind::BitBtn:
        return typeid(TBitBtn);
    case Designed::TKind::Image:
        break;
    }
    return typeid(TImage);
}

// The faces that may draw a font the layouts name: the face itself, or its metric-compatible twin.
bool DrawnInItsFace(const std::string& Drawn, std::string_view Named)
{
    const std::string Twin = Named == "Times New Roman" ? "Liberation Serif" : "Liberation Sans";
    return Drawn == Named || Drawn == Twin;
}

TEST_P(ControlRowTest, MatchesItsRowOnTheScreen)
{
    const Designed::TControlRow& Row = GetParam();
    const std::string Name(Row.Name);
    TControl* Control = ComponentNamed<TControl>(Name);
    ASSERT_NE(Control, nullptr) << "the window class has no such field, or the layout left it empty";
    EXPECT_EQ(std::string(typeid(*Control).name()), TypeOf(Row.Kind).name());
    EXPECT_EQ(Control->Form().Name(), WindowPart(Name));
    EXPECT_EQ(Control->Left(), Row.Left);
    EXPECT_EQ(Control->Top(), Row.Top);
    if (Row.Width != Designed::AutoSized) {
        EXPECT_EQ(Control->Width(), Row.Width);
        EXPECT_EQ(Control->Height(), Row.Height);
    }
    EXPECT_EQ(Control->Visible(), Row.VisibleAtStart);

    const TFont Expected = Row.OwnFont ? FontOf(*Row.OwnFont) : Control->Form().Font();
    EXPECT_EQ(Control->ParentFont(), !Row.OwnFont);
    EXPECT_EQ(Control->Font(), Expected);

    if (const auto* Label = dynamic_cast<const TLabel*>(Control)) {
        if (Row.Caption) {
            EXPECT_EQ(Label->Caption(), *Row.Caption);
        } else {
            EXPECT_FALSE(Label->Caption().empty());
        }
        EXPECT_EQ(Label->AutoSize(), Row.Width == Designed::AutoSized);
        EXPECT_EQ(Label->WordWrap(), Row.WordWrap);
        EXPECT_EQ(Label->Alignment(), Row.Alignment);
        EXPECT_FALSE(Label->Transparent()) << "every label paints its own background";
        EXPECT_EQ(Label->Color(), ColorNamed(Row.Background));
    }
    if (const auto* Button = dynamic_cast<const TButton*>(Control)) {
        EXPECT_EQ(Button->Caption(), Row.Caption.value_or(""));
    }

    Shown(Control->Form(), [&] {
        const TRect Bounds = Driver().Bounds(Name);
        EXPECT_EQ(Bounds.TopLeft(), (TPoint{Row.Left, Row.Top})) << "in the client area";
        if (Row.Width != Designed::AutoSized) {
            EXPECT_EQ(Bounds.Size(), (TSize{Row.Width, Row.Height}));
        }
        EXPECT_EQ(Bounds, Control->BoundsRect()) << "the screen and the layer agree";
        if (Row.Kind == Designed::TKind::Image) {
            // The background picture, not the window's colour, in the image's corners.
            const TScreenPicture Picture = Driver().Picture(WindowPart(Name));
            const std::uint32_t Face = Driver().ScreenColor(Control->Form().Color());
            int Painted = 0;
            for (int Y = 0; Y < Picture.Height; Y += 16)
                for (int X = 0; X < Picture.Width; X += 16)
                    Painted += Picture.At(X, Y) != Face;
            EXPECT_GT(Painted, Picture.Width * Picture.Height / 256 / 2) << "the picture is drawn";
            return;
        }
        // The font as the layout names it, and as the window system draws it: its face or the metric twin.
        const TDriver::TDrawnFont Drawn = Driver().DrawnFont(Name);
        EXPECT_TRUE(DrawnInItsFace(Drawn.Face, Expected.Name)) << Drawn.Face << " for " << Expected.Name;
        EXPECT_EQ(Drawn.Height, Expected.Height);
        EXPECT_EQ(Drawn.Bold, (Expected.Style & fsBold) != 0);
        EXPECT_EQ(Drawn.Italic, (Expected.Style & fsItalic) != 0);
        if (Row.Kind != Designed::TKind::Label && Driver().OnScreen(Name)) {
            // The caption is drawn in the font's colour on the button's face.
            const TScreenPicture Picture = Driver().Picture(WindowPart(Name));
            const std::uint32_t Ink = Driver().ScreenColor(Expected.Color);
            const int Contrast = Distance(Ink, Driver().ScreenColor(TColor::FromSystem(TSystemColor::BtnFace)));
            int Inked = 0;
            for (int Y = Bounds.Top + 4; Y < Bounds.Bottom - 4; ++Y)
                for (int X = Bounds.Left + 4; X < Bounds.Right - 4; ++X)
                    Inked += 2 * Distance(Picture.At(X, Y), Ink) < Contrast;
            EXPECT_GT(Inked, Expected.Height) << "the caption is drawn in its font's colour";
        }
        if (Row.Kind != Designed::TKind::Label || !Driver().OnScreen(Name))
            return;
        // What a screen reader reads is the caption.
        EXPECT_EQ(Driver().Text(Name), static_cast<const TLabel*>(Control)->Caption());
    });
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlRowTest, testing::ValuesIn(Designed::Controls),
                         [](const testing::TestParamInfo<Designed::TControlRow>& Info) {
                             return RowName(Info.param.Name);
                         });

// The menu as the table gives it, and as the window's menu bar shows it: no item has a shortcut key.
TEST_F(ProgramWindowsTest, MenuIsAsItsRowsSay)
{
    std::vector<std::string> Bar;
    std::map<std::string, std::vector<std::string>> Lists;
    for (const Designed::TMenuItemRow& Row : Designed::MenuItems) {
        TMenuItem* Item = ComponentNamed<TMenuItem>(std::string(Row.Name));
        ASSERT_NE(Item, nullptr) << Row.Name;
        EXPECT_EQ(Item->Caption(), Row.Caption);
        if (Row.Title.empty())
            Bar.push_back(std::string(Row.Caption));
        else
            Lists[std::string(Row.Title)].push_back(std::string(Row.Caption));
    }
    ASSERT_NE(Form1->MainMenu1, nullptr);
    EXPECT_EQ(Form1->Menu(), Form1->MainMenu1);
    Shown(*Form1, [&] {
        EXPECT_EQ(Driver().MenuCaptions(Form1->Name()), Bar);
        for (const auto& [Title, Items] : Lists)
            EXPECT_EQ(Driver().MenuCaptions(Title), Items) << "the list of " << Title;
        for (const Designed::TMenuItemRow& Row : Designed::MenuItems)
            if (Row.Title.empty() && !Lists.contains(std::string(Row.Name))) {
                EXPECT_TRUE(Driver().MenuCaptions(std::string(Row.Name)).empty())
                    << Row.Name << " is a command on the bar";
            }
    });
}

// Five spaces, the title and version, three spaces, then the credits, as the screen shows them.
TEST_F(ProgramWindowsTest, IntroBeginsWithTheTitle)
{
    Shown(*Form1, [&] {
        const std::string Intro = Driver().Text("Form1.Label3");
        ASSERT_GT(Intro.size(), Designed::IntroTitle.size());
        EXPECT_EQ(Intro.substr(0, Designed::IntroTitle.size()), Designed::IntroTitle);
        EXPECT_NE(Intro[Designed::IntroTitle.size()], ' ');
    });
}

// A label sized to its text keeps its left and top and takes the text's size: a wrapped one breaks within its
// designed width, a one-line one is one line high. The fonts are metric-compatible with those the windows were
// designed with, so the one-line labels measure about what they did then.
class MeasuredLabelTest : public ProgramWindowsTest, public testing::WithParamInterface<Designed::TMeasuredLabel> {};

TEST_P(MeasuredLabelTest, TakesTheSizeOfItsText)
{
    const Designed::TMeasuredLabel& Row = GetParam();
    const std::string Name(Row.Name);
    auto* Label = ComponentNamed<TLabel>(Name);
    ASSERT_NE(Label, nullptr);
    Shown(Label->Form(), [&] {
        const TRect Bounds = Driver().Bounds(Name);
        const int LineHeight = Driver().DrawnFont(Name).LineHeight;
        ASSERT_GT(LineHeight, 0);
        EXPECT_EQ(Bounds.Height() % LineHeight, 0) << "whole lines";
        if (Row.Wraps) {
            EXPECT_LE(Bounds.Width(), Row.Width);
            EXPECT_GT(Bounds.Height(), LineHeight) << "the text is long enough to wrap";
        } else {
            // Glyph advances are rounded differently from the designer's, which adds up over a line; a face of
            // other metrics is off by far more.
            const int Tolerance = std::max(3, Row.Width * 5 / 100);
            EXPECT_EQ(Bounds.Height(), LineHeight);
            EXPECT_NEAR(Bounds.Width(), Row.Width, Tolerance);
            EXPECT_NEAR(Bounds.Height(), Row.Height, 2);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Labels, MeasuredLabelTest, testing::ValuesIn(Designed::MeasuredLabels),
                         [](const testing::TestParamInfo<Designed::TMeasuredLabel>& Info) {
                             return RowName(Info.param.Name);
                         });

std::optional<TLayoutValue> DesignedValue(const TLayoutObject& Object, std::string_view Property)
{
    for (const TLayoutProperty& Entry : Object.Properties)
        if (Entry.Name == Property)
            return Entry.Value;
    return std::nullopt;
}

// Every label sized to its text, in every window, as wide as its layout says: the fonts are metric-compatible
// with the designer's, and the text is measured by their design advances, so a line comes out within a pixel of
// its designed width. A wrapped one stays within its designed width.
TEST_F(ProgramWindowsTest, AutoSizeLabelsHaveTheirDesignedWidths)
{
    int Checked = 0;
    for (const std::string& Window : WindowNames()) {
        const TLayoutObject Layout = ParseLayout("T" + Window, Driver().LayoutText(Window));
        ASSERT_FALSE(Layout.Children.empty()) << "the layout of " << Window << " is compiled in";
        Shown(*Application->FindForm(Window), [&] {
            for (const TLayoutObject& Object : Layout.Children) {
                const auto AutoSize = DesignedValue(Object, "AutoSize");
                if (Object.ClassName != "TLabel" || (AutoSize && AutoSize->Text != "True"))
                    continue;
                const std::string Name = Window + "." + Object.Name;
                auto* Label = ComponentNamed<TLabel>(Name);
                ASSERT_NE(Label, nullptr) << Name;
                const int Designed = static_cast<int>(DesignedValue(Object, "Width").value_or(TLayoutValue{}).Number);
                SCOPED_TRACE(Name + " '" + Label->Caption() + "'");
                const int Width = Driver().Bounds(Name).Width();
                ++Checked;
                if (Label->WordWrap())
                    EXPECT_LE(Width, Designed);
                else
                    EXPECT_NEAR(Width, Designed, 1);
            }
        });
    }
    EXPECT_GT(Checked, 0) << "the layouts have labels sized to their text";
}

std::string Describe(const std::string& Name)
{
    const std::string Text = Driver().Text(Name);
    return Name + (Text.empty() ? "" : " '" + Text + "'");
}

bool Overlap(const TRect& One, const TRect& Other)
{
    return One.Left < Other.Right && Other.Left < One.Right && One.Top < Other.Bottom && Other.Top < One.Bottom;
}

void ExpectTextInside(const std::string& Label)
{
    const TRect Box = Driver().Bounds(Label);
    const TRect Text = Driver().TextBounds(Label);
    const bool Inside = Text.Left >= 0 && Text.Top >= 0 && Text.Right <= Box.Width() && Text.Bottom <= Box.Height();
    const std::string Found = Describe(Label) + ": text " + std::to_string(Text.Width()) + " by " +
                              std::to_string(Text.Height()) + " at " + std::to_string(Text.Left) + ", " +
                              std::to_string(Text.Top) + " in " + std::to_string(Box.Width()) + " by " +
                              std::to_string(Box.Height());
    if (!Inside)
        ADD_FAILURE() << Found;
}

// The ink of a label's text, the pixels nearer its font's colour than its background's in the box where its lines
// are drawn, spans the box from side to side: no other control covers part of it. Smoothed edges count as ink
// from half-way.
void ExpectTextDrawnWhole(const std::string& Name, const TScreenPicture& Picture)
{
    const auto* Label = ComponentNamed<TLabel>(Name);
    const TRect Box = Driver().Bounds(Name);
    const TRect Text = Driver().TextBounds(Name);
    const std::uint32_t Ink = Driver().ScreenColor(Label->Font().Color);
    const int Contrast = Distance(Ink, Driver().ScreenColor(Label->Color()));
    ASSERT_GT(Contrast, 64) << Describe(Name) << ": its text can hardly be told from its background";
    int Left = Box.Right, Right = Box.Left - 1;
    for (int Y = Box.Top + Text.Top; Y < Box.Top + Text.Bottom; ++Y)
        for (int X = Box.Left + Text.Left; X < Box.Left + Text.Right; ++X)
            if (2 * Distance(Picture.At(X, Y), Ink) < Contrast) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
            }
    ASSERT_LE(Left, Right) << Describe(Name) << ": no pixel of its text's colour is on the screen";
    // The side bearings of the first and last letters, and a trailing full stop's or colon's narrow ink. A
    // wrapped text's lines are measured together, and spaces that begin a caption leave no ink.
    if (Label->WordWrap() || Label->Caption().starts_with(' '))
        return;
    const int Bearings = std::max(3, Label->Font().Height / 3);
    const int Start = Left - (Box.Left + Text.Left);
    const int End = Box.Left + Text.Right - 1 - Right;
    EXPECT_LE(Start, Bearings) << Describe(Name) << ": the start of its text is covered";
    EXPECT_LE(End, Bearings) << Describe(Name) << ": the end of its text is covered";
}

// The window as it is on the screen: its controls that are visible, none of them over another (the picture
// behind them aside), each inside the client area, its text inside it and drawn whole, whatever face the system
// has for the fonts the layouts name.
class TextFitTest : public ProgramWindowsTest, public testing::WithParamInterface<std::string_view> {};

TEST_P(TextFitTest, EveryTextHasItsRoom)
{
    TForm* Form = Application->FindForm(GetParam());
    ASSERT_NE(Form, nullptr);
    Shown(*Form, [&] {
        const std::string Window(GetParam());
        std::vector<std::string> Visible;
        for (const std::string& Name : Driver().PaintingOrder(Window))
            if (Driver().OnScreen(Name) && !ComponentNamed<TImage>(Name))
                Visible.push_back(Name);
        ASSERT_FALSE(Visible.empty());
        const TSize Client = Driver().ClientSize(Window);
        const TScreenPicture Picture = Driver().Picture(Window);
        for (std::size_t I = 0; I < Visible.size(); ++I) {
            const std::string& Name = Visible[I];
            const TRect Bounds = Driver().Bounds(Name);
            EXPECT_TRUE(Bounds.Left >= 0 && Bounds.Top >= 0 && Bounds.Right <= Client.Width &&
                        Bounds.Bottom <= Client.Height)
                << Describe(Name) << " lies inside the window";
            for (std::size_t J = I + 1; J < Visible.size(); ++J)
                EXPECT_FALSE(Overlap(Bounds, Driver().Bounds(Visible[J])))
                    << Describe(Name) << " and " << Describe(Visible[J]) << " overlap";
            if (ComponentNamed<TLabel>(Name)) {
                ExpectTextInside(Name);
                if (!Driver().Text(Name).empty())
                    ExpectTextDrawnWhole(Name, Picture);
            }
            if (ComponentNamed<TButton>(Name)) {
                const auto [Width, Room] = Driver().CaptionWidthAndRoom(Name);
                EXPECT_LE(Width, Room) << Describe(Name) << "'s caption is clipped";
            }
        }
    });
}

std::vector<std::string_view> ProgramWindows()
{
    std::vector<std::string_view> Names;
    for (const TWindowClass& Class : WindowClasses())
        Names.push_back(Class.Name);
    return Names;
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFitTest, testing::ValuesIn(ProgramWindows()),
                         [](const testing::TestParamInfo<std::string_view>& Info) { return std::string(Info.param); });

// The texts that the boxes of a fixed size take in turn: every question, remark and verdict fits its box.
TEST_F(ProgramWindowsTest, RunTimeTextsFitTheirBoxes)
{
    const std::string Kept[] = {Form1->Label1->Caption(), Form5->Label2->Caption(), Form4->Label2->Caption()};
    Shown(*Form1, [&] {
        for (std::int32_t Position = 0; Position < Designed::QuestionCount; ++Position) {
            Form1->Label1->SetCaption(Designed::Questions.at(static_cast<std::size_t>(Position)).Text);
            ExpectTextInside("Form1.Label1");
        }
    });
    Shown(*Form5, [&] {
        for (const Designed::TBonus& Bonus : Designed::Bonuses) {
            Form5->Label2->SetCaption(Bonus.Remark);
            ExpectTextInside("Form5.Label2");
        }
    });
    std::set<std::string_view> Verdicts;
    for (std::int32_t Score = -10; Score <= Designed::HighestScore + 10; ++Score)
        Verdicts.insert(TVerdictScale::VerdictFor(Score));
    Shown(*Form4, [&] {
        for (const std::string_view Verdict : Verdicts) {
            Form4->Label2->SetCaption(Verdict);
            ExpectTextInside("Form4.Label2");
        }
    });
    Form1->Label1->SetCaption(Kept[0]);
    Form5->Label2->SetCaption(Kept[1]);
    Form4->Label2->SetCaption(Kept[2]);
}

// The result's line reads "A te züllöttséged értéke:", the score and "pont.", side by side, and every score is
// drawn whole: one digit, two, three, the highest.
TEST_F(ProgramWindowsTest, ScoreIsDrawnWholeBesideItsWords)
{
    const std::string Kept = Form4->Label4->Caption();
    Shown(*Form4, [&] {
        for (const std::int32_t Score : {0, 11, 88, 191, Designed::HighestScore}) {
            Form4->Label4->SetCaption(std::to_string(Score));
            SCOPED_TRACE("a score of " + std::to_string(Score));
            const TRect Words = Driver().Bounds("Form4.Label3");
            const TRect Number = Driver().Bounds("Form4.Label4");
            const TRect Unit = Driver().Bounds("Form4.Label5");
            EXPECT_LE(Words.Left + Driver().TextBounds("Form4.Label3").Right, Number.Left);
            EXPECT_LE(Number.Left + Driver().TextBounds("Form4.Label4").Right, Unit.Left);
            const TScreenPicture Picture = Driver().Picture("Form4");
            for (const char* Name : {"Form4.Label3", "Form4.Label4", "Form4.Label5"})
                ExpectTextDrawnWhole(Name, Picture);
        }
    });
    Form4->Label4->SetCaption(Kept);
}

} // namespace
