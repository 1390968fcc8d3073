// The five windows as their layouts build them, held against the tables that describe each window.
#include "tests/inprocess/ui/TestProgram.h"

#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/qt/Graphics.h"
#include "forms/Layout.h"
#include "forms/qt/Peers.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Windows.h"

#include <QAction>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace KvirbelTest;

constexpr TColor clTeal = TColor::FromRgb(0, 128, 128);
constexpr TColor clAqua = TColor::FromRgb(0, 255, 255);
constexpr TColor clRed = TColor::FromRgb(255, 0, 0);
constexpr TColor clYellow = TColor::FromRgb(255, 255, 0);
constexpr TColor clBlack = TColor::FromRgb(0, 0, 0);
constexpr TColor clGray = TColor::FromRgb(128, 128, 128);

// A system colour by its name; the application's palette gives it when it is drawn.
TColor SystemColor(std::string_view Name)
{
    const std::optional<TColor> Color = ColorFromName(Name);
    EXPECT_TRUE(Color && Color->Kind == TColor::TKind::System) << Name << " is not a system colour";
    return Color.value_or(TColor{});
}

// A colour as the window tables name it: a fixed one by its RGB value, a system one by its role.
TColor Resolve(std::string_view Name)
{
    const std::pair<std::string_view, TColor> Fixed[] = {{"clTeal", clTeal},   {"clAqua", clAqua},
                                                         {"clRed", clRed},     {"clYellow", clYellow},
                                                         {"clBlack", clBlack}, {"clGray", clGray}};
    for (const auto& [FixedName, Color] : Fixed)
        if (FixedName == Name)
            return Color;
    return SystemColor(Name);
}

// The windows are created once per process, as at start-up, and none is shown here.
class ProgramLayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        try {
            CreateWindows();
        } catch (const Exception& E) {
            FAIL() << "the windows could not be created: " << E.Message();
        }
    }

    void SetUp() override { ASSERT_NE(Form5, nullptr) << "the windows could not be created"; }
};

struct TWindowRow {
    std::string Name;
    std::string Caption;
    TBorderStyle BorderStyle;
    TBorderIcons BorderIcons;
    int Left, Top;
    // Either the client area or the outer size, frame and title bar included, is the designed one.
    std::optional<TSize> ClientSize;
    std::optional<TSize> OuterSize;
    std::string Color;
    bool HasMenu;
    // The controls in creation order, which is their painting order, and those that take the focus, in tab order.
    std::vector<std::string> Controls;
    std::vector<std::string> TabOrder;
};

void PrintTo(const TWindowRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

const std::vector<TWindowRow> Windows{
    {"Form1",
     "Kvirbel",
     bsSingle,
     biSystemMenu | biMinimize,
     212,
     164,
     TSize{640, 480},
     std::nullopt,
     "clBtnFace",
     true,
     {"Image1", "Label1", "Label3", "Button1", "Buttonn", "Buttoni"},
     {"Button1", "Buttonn", "Buttoni"}},
    {"Form2",
     "Help:",
     bsSingle,
     0,
     328,
     296,
     TSize{389, 202},
     std::nullopt,
     "clBtnFace",
     false,
     {"Label1", "Button1"},
     {"Button1"}},
    {"Form3",
     "Kvirbel 3.0 About:",
     bsSingle,
     0,
     324,
     325,
     TSize{362, 220},
     std::nullopt,
     "clBtnFace",
     false,
     {"Label1", "Label2", "Label3", "BitBtn1"},
     {"BitBtn1"}},
    {"Form4",
     "Eredmény",
     bsSizeable,
     0,
     366,
     134,
     std::nullopt,
     TSize{435, 300},
     "clTeal",
     false,
     {"Label1", "Label2", "Label3", "Label4", "Label5", "Button1"},
     {"Button1"}},
    {"Form5",
     "BONUS!",
     bsSizeable,
     biSystemMenu | biMinimize | biMaximize,
     333,
     171,
     std::nullopt,
     TSize{435, 300},
     "clBtnFace",
     false,
     {"Label1", "Label2", "Button1", "Button2"},
     {"Button1", "Button2"}},
};

class WindowLayoutTest : public ProgramLayoutTest, public testing::WithParamInterface<TWindowRow> {};

std::vector<std::string> Qualified(const std::string& Window, const std::vector<std::string>& Names)
{
    std::vector<std::string> List;
    for (const std::string& Name : Names)
        List.push_back(Window + "." + Name);
    return List;
}

// The program creates the windows of its classes, in the order it states them, each named as its class says.
TEST_F(ProgramLayoutTest, WindowsAreThoseOfTheProgramsClasses)
{
    std::vector<std::string> Stated, Created, Rows;
    for (const TWindowClass& Class : WindowClasses())
        Stated.push_back(std::string(Class.Name));
    for (const TForm* Form : Application->Forms())
        Created.push_back(Form->Name());
    for (const TWindowRow& Row : Windows)
        Rows.push_back(Row.Name);
    EXPECT_EQ(Created, Stated);
    EXPECT_EQ(Rows, Stated) << "every window has its row in the table above";
    ASSERT_FALSE(Application->Forms().empty());
    EXPECT_EQ(Application->MainForm(), Application->Forms().front());
    for (const TWindowClass& Class : WindowClasses())
        EXPECT_EQ(Class.Published().ClassName(), "T" + std::string(Class.Name));
}

TEST_P(WindowLayoutTest, MatchesItsTable)
{
    const TWindowRow& Row = GetParam();
    TForm* Form = WindowNamed(Row.Name);
    ASSERT_NE(Form, nullptr);
    EXPECT_TRUE(WidgetOf(*Form).isHidden()) << "every window is created hidden";
    EXPECT_EQ(Form->Caption(), Row.Caption);
    EXPECT_EQ(Form->BorderStyle(), Row.BorderStyle);
    EXPECT_EQ(Form->BorderIcons(), Row.BorderIcons);
    EXPECT_EQ(Form->Position(), poDesigned);
    EXPECT_EQ(Form->Left(), Row.Left);
    EXPECT_EQ(Form->Top(), Row.Top);
    if (Row.ClientSize) {
        EXPECT_EQ(Form->DesignedClientSize(), *Row.ClientSize);
    }
    EXPECT_EQ(Form->DesignedOuterSize(), Row.OuterSize);
    EXPECT_EQ(Form->Color(), Resolve(Row.Color));
    EXPECT_EQ(Form->Font(), (TFont{"MS Sans Serif", 11, 0, SystemColor("clWindowText"), DEFAULT_CHARSET}));
    EXPECT_EQ(Form->Menu() != nullptr, Row.HasMenu);
    EXPECT_FALSE(WidgetOf(*Form).windowIcon().isNull()) << "every window carries the window icon";

    // Qt keeps children in stacking order, bottom first: a later control is painted over an earlier one.
    std::vector<std::string> Painted;
    for (QObject* Child : ClientOf(*Form).children())
        if (Child->isWidgetType())
            Painted.push_back(Describe(static_cast<QWidget*>(Child)));
    EXPECT_EQ(Painted, Qualified(Row.Name, Row.Controls));

    std::vector<std::string> Tabs;
    for (const TControl* Control : Form->TabOrder())
        Tabs.push_back(Describe(&WidgetOf(*Control)));
    EXPECT_EQ(Tabs, Qualified(Row.Name, Row.TabOrder));
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLayoutTest, testing::ValuesIn(Windows),
                         [](const testing::TestParamInfo<TWindowRow>& Info) { return Info.param.Name; });

enum class TKind { Label, Button, BitBtn, Image };

constexpr int AutoSized = -1;

struct TControlRow {
    std::string Name; // "Form4.Label4"
    TKind Kind;
    int Left, Top, Width, Height; // Width and Height are AutoSized for a label sized to its text
    bool VisibleAtStart;
    std::optional<TFont> OwnFont; // none: the window's font
    std::optional<std::string> Caption;
    // Labels: alignment, word wrap, and the background colour they are painted on.
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
    std::string Background = "";
};

void PrintTo(const TControlRow& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

std::string RowName(const testing::TestParamInfo<TControlRow>& Info)
{
    std::string Name = Info.param.Name;
    Name[Name.find('.')] = '_';
    return Name;
}

TFont Serif(int Height, TFontStyles Style, const TColor& Color = clBlack)
{
    return {"Times New Roman", Height, Style, Color, EASTEUROPE_CHARSET};
}

TFont Sans(int Height, TFontStyles Style)
{
    return {"MS Sans Serif", Height, Style, clBlack, EASTEUROPE_CHARSET};
}

const char HelpText[] =
    "Kvirbel 3.0 Ez a program egy egyszerü teszt program ami megmonddja mennyire vagy 'züllött'. Kérdéseket tesz "
    "fel sorban amire az igen és a nem gomb megnyomásával válaszolhatsz, a végén megkapod a kapott pontszámot és a "
    "kiértékelést.";

const std::vector<TControlRow> Controls{
    {"Form1.Image1", TKind::Image, -1, -1, 640, 480, true, std::nullopt, std::nullopt},
    {"Form1.Label1", TKind::Label, 72, 56, 497, 105, false, Serif(24, fsBold), "Label1", taCenter, true, "clGray"},
    {"Form1.Label3", TKind::Label, 64, 48, AutoSized, AutoSized, true, Serif(29, fsBold), std::nullopt, taCenter, true,
     "clBtnFace"},
    {"Form1.Button1", TKind::Button, 222, 311, 211, 42, true, Serif(23, fsBold), "Készen állok!"},
    {"Form1.Buttonn", TKind::Button, 64, 360, 113, 48, false, Serif(27, fsBold), "&Nem"},
    {"Form1.Buttoni", TKind::Button, 448, 360, 113, 49, false, Serif(27, fsBold), "&Igen"},

    {"Form2.Label1", TKind::Label, 21, 23, AutoSized, AutoSized, true, Serif(16, fsBold), HelpText, taLeftJustify, true,
     "clBtnFace"},
    {"Form2.Button1", TKind::Button, 160, 160, 57, 25, true, Sans(16, 0), "Ok"},

    {"Form3.Label1", TKind::Label, 24, 14, AutoSized, AutoSized, true, Serif(16, fsBold), std::nullopt, taLeftJustify,
     true, "clBtnFace"},
    {"Form3.Label2", TKind::Label, 277, 142, AutoSized, AutoSized, true, std::nullopt, std::nullopt, taLeftJustify,
     false, "clBtnFace"},
    {"Form3.Label3", TKind::Label, 5, 198, AutoSized, AutoSized, true, std::nullopt,
     "Ha tudnám miért ilyen hülyeségeket írogatok a szakdogám helyett...", taLeftJustify, false, "clBtnFace"},
    {"Form3.BitBtn1", TKind::BitBtn, 112, 162, 129, 25, true, std::nullopt, "Ok, Rokvan Király !"},

    {"Form4.Label1", TKind::Label, 149, 15, AutoSized, AutoSized, true, Serif(27, fsBold | fsItalic),
     "Kiértékelés:", taLeftJustify, false, "clTeal"},
    {"Form4.Button1", TKind::Button, 176, 219, 75, 30, true, Sans(23, fsBold), "Ok"},
    {"Form4.Label2", TKind::Label, 37, 95, 356, 66, true, Serif(21, fsBold | fsItalic), "Hmmm....", taLeftJustify, true,
     "clTeal"},
    {"Form4.Label3", TKind::Label, 37, 47, AutoSized, AutoSized, true, Serif(19, 0),
     "A te züllöttséged értéke:", taLeftJustify, false, "clTeal"},
    {"Form4.Label4", TKind::Label, 221, 47, AutoSized, AutoSized, true, Serif(19, 0, clYellow), "Label4", taLeftJustify,
     false, "clTeal"},
    {"Form4.Label5", TKind::Label, 277, 47, AutoSized, AutoSized, true, Serif(19, 0), "pont.", taLeftJustify, false,
     "clTeal"},

    {"Form5.Label1", TKind::Label, 133, 23, AutoSized, AutoSized, true, Serif(37, fsBold, clAqua), "BONUS!!!",
     taLeftJustify, false, "clBtnFace"},
    {"Form5.Label2", TKind::Label, 29, 79, 372, 58, true, Serif(24, fsItalic, clRed), "Label2", taLeftJustify, true,
     "clTeal"},
    {"Form5.Button1", TKind::Button, 40, 203, 105, 30, true, Serif(19, 0), "Ez kimaradt!"},
    {"Form5.Button2", TKind::Button, 256, 203, 129, 30, true, Serif(19, 0), "Jaja, megvolt!"},
};

class ControlLayoutTest : public ProgramLayoutTest, public testing::WithParamInterface<TControlRow> {};

const std::type_info& TypeOf(TKind Kind)
{
    switch (Kind) {
    case TKind::Label:
        return typeid(TLabel);
    case TKind::Button:
        return typeid(TButton);
    case TKind::BitBtn:
        return typeid(TBitBtn);
    case TKind::Image:
        break;
    }
    return typeid(TImage);
}

TEST_P(ControlLayoutTest, MatchesItsTable)
{
    const TControlRow& Row = GetParam();
    TControl* Control = ControlNamed(Row.Name);
    ASSERT_NE(Control, nullptr) << "the window class has no such field, or the layout left it empty";
    EXPECT_EQ(std::string(typeid(*Control).name()), TypeOf(Row.Kind).name());
    const QWidget& Widget = WidgetOf(*Control);
    const TForm* Form = FormOf(&Widget);
    ASSERT_NE(Form, nullptr);
    EXPECT_EQ(Widget.parentWidget(), &ClientOf(*Form)) << "positions are relative to the client area";

    EXPECT_EQ(Control->Left(), Row.Left);
    EXPECT_EQ(Control->Top(), Row.Top);
    if (Row.Width != AutoSized) {
        EXPECT_EQ(Control->Width(), Row.Width);
        EXPECT_EQ(Control->Height(), Row.Height);
    }
    EXPECT_EQ(Control->Visible(), Row.VisibleAtStart);

    // The font as the layout names it, and as Qt resolves it: the metric-compatible free faces.
    const TFont Expected = Row.OwnFont.value_or(Form->Font());
    EXPECT_EQ(Control->ParentFont(), !Row.OwnFont);
    EXPECT_EQ(Control->Font(), Expected);
    const QFontInfo Resolved(Widget.font());
    EXPECT_EQ(Resolved.family().toStdString(),
              Expected.Name == "Times New Roman" ? "Liberation Serif" : "Liberation Sans");
    EXPECT_EQ(Resolved.pixelSize(), Expected.Height);
    EXPECT_EQ(Resolved.bold(), (Expected.Style & fsBold) != 0);
    EXPECT_EQ(Resolved.italic(), (Expected.Style & fsItalic) != 0);

    if (const auto* Label = dynamic_cast<const TLabel*>(Control)) {
        if (Row.Caption) {
            EXPECT_EQ(Label->Caption(), *Row.Caption);
        } else {
            EXPECT_FALSE(Label->Caption().empty());
        }
        EXPECT_EQ(Label->AutoSize(), Row.Width == AutoSized);
        EXPECT_EQ(Label->WordWrap(), Row.WordWrap);
        EXPECT_EQ(Label->Alignment(), Row.Alignment);
        EXPECT_FALSE(Label->Transparent()) << "every label paints its own background";
        EXPECT_EQ(Label->Color(), Resolve(Row.Background));
        EXPECT_EQ(WidgetOf(*Label).focusPolicy(), Qt::NoFocus);
    }
    if (const auto* Button = dynamic_cast<const TButton*>(Control)) {
        EXPECT_EQ(Button->Caption(), Row.Caption.value_or(""));
        const QPushButton& Widget = WidgetOf(*Button);
        EXPECT_EQ(Widget.palette().color(QPalette::Active, QPalette::ButtonText), ToQColor(Expected.Color));
        EXPECT_FALSE(Widget.isDefault());
        EXPECT_FALSE(Widget.autoDefault());
    }
    if (const auto* Image = dynamic_cast<const TImage*>(Control)) {
        EXPECT_EQ(static_cast<const TImagePeer&>(WidgetOf(*Image)).Picture().size(), QSize(640, 480));
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlLayoutTest, testing::ValuesIn(Controls), RowName);

// Every control that the windows hold is in the table above, so a control that a window gains is checked too.
TEST_F(ProgramLayoutTest, EveryControlHasItsRow)
{
    std::vector<std::string> Rows;
    for (const TControlRow& Row : Controls)
        Rows.push_back(Row.Name);
    std::sort(Rows.begin(), Rows.end());
    std::vector<std::string> Held = ComponentNames<TControl>();
    std::sort(Held.begin(), Held.end());
    EXPECT_EQ(Held, Rows);
}

// A label sized to its text keeps its left and top and takes the text's size: a wrapped one breaks within its
// designed width, a one-line one is one line high. The fonts are metric-compatible with those the windows were
// designed with, so the one-line labels measure about what they did then.
struct TMeasuredLabel {
    std::string Name;
    int DesignedWidth, DesignedHeight;
    bool Wraps;
};

void PrintTo(const TMeasuredLabel& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

const std::vector<TMeasuredLabel> MeasuredLabels{
    {"Form1.Label3", 510, 128, true}, {"Form2.Label1", 327, 114, true}, {"Form3.Label1", 318, 114, true},
    {"Form4.Label1", 135, 31, false}, {"Form4.Label3", 177, 21, false}, {"Form4.Label4", 50, 21, false},
    {"Form4.Label5", 39, 21, false},  {"Form5.Label1", 162, 42, false},
};

class AutoSizeLabelTest : public ProgramLayoutTest, public testing::WithParamInterface<TMeasuredLabel> {};

TEST_P(AutoSizeLabelTest, TakesTheSizeOfItsText)
{
    const TMeasuredLabel& Row = GetParam();
    auto* Label = dynamic_cast<TLabel*>(ControlNamed(Row.Name));
    ASSERT_NE(Label, nullptr);
    const int LineHeight = Label->TextBox().LineHeight;
    ASSERT_GT(LineHeight, Label->Font().Height) << "a whole cell of the face high";
    EXPECT_EQ(Label->Height() % LineHeight, 0) << "whole lines";
    if (Row.Wraps) {
        EXPECT_LE(Label->Width(), Row.DesignedWidth);
        EXPECT_GT(Label->Height(), LineHeight) << "the text is long enough to wrap";
    } else {
        // Glyph advances are rounded differently from the designer's, which adds up over a line; a face of
        // other metrics is off by far more.
        const int Tolerance = std::max(3, Row.DesignedWidth * 5 / 100);
        EXPECT_EQ(Label->Height(), LineHeight);
        EXPECT_NEAR(Label->Width(), Row.DesignedWidth, Tolerance);
        EXPECT_NEAR(Label->Height(), Row.DesignedHeight, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, AutoSizeLabelTest, testing::ValuesIn(MeasuredLabels),
                         [](const testing::TestParamInfo<TMeasuredLabel>& Info) {
                             std::string Name = Info.param.Name;
                             Name[Name.find('.')] = '_';
                             return Name;
                         });

// The layout of a window as compiled into the program, read into its tree.
TLayoutObject DesignedLayout(const TForm& Form)
{
    const QString Name = QStringLiteral("T") + QString::fromStdString(Form.Name()).toUpper();
    QFile File(QStringLiteral(":/layouts/") + Name);
    if (!File.open(QIODevice::ReadOnly))
        return {};
    return ParseLayout(Name.toStdString(), File.readAll().toStdString());
}

std::optional<TLayoutValue> DesignedValue(const TLayoutObject& Object, std::string_view Property)
{
    for (const TLayoutProperty& Entry : Object.Properties)
        if (Entry.Name == Property)
            return Entry.Value;
    return std::nullopt;
}

// Every label sized to its text, in every window, as wide as it was designed: the fonts are metric-compatible with
// the designer's, and the text is measured by their design advances, so a line comes out within a pixel of its
// designed width. A wrapped one stays within its designed width.
TEST_F(ProgramLayoutTest, AutoSizeLabelsHaveTheirDesignedWidths)
{
    int Checked = 0;
    for (const std::string_view Window : WindowNames()) {
        const TLayoutObject Layout = DesignedLayout(*WindowNamed(Window));
        ASSERT_FALSE(Layout.Children.empty()) << "the layout of " << Window << " is compiled in";
        for (const TLayoutObject& Object : Layout.Children) {
            const auto AutoSize = DesignedValue(Object, "AutoSize");
            if (Object.ClassName != "TLabel" || (AutoSize && AutoSize->Text != "True"))
                continue;
            auto* Label = dynamic_cast<TLabel*>(ControlNamed(std::string(Window) + "." + Object.Name));
            ASSERT_NE(Label, nullptr) << Window << "." << Object.Name;
            const int Designed = static_cast<int>(DesignedValue(Object, "Width").value_or(TLayoutValue{}).Number);
            SCOPED_TRACE(std::string(Window) + "." + Object.Name + " '" + Label->Caption() + "'");
            if (Label->WordWrap())
                EXPECT_LE(Label->Width(), Designed);
            else
                EXPECT_NEAR(Label->Width(), Designed, 1);
            ++Checked;
        }
    }
    EXPECT_GT(Checked, 0) << "the layouts have labels sized to their text";
}

// The line of the result window reads "A te züllöttséged értéke:", the score and "pont.", side by side.
TEST_F(ProgramLayoutTest, ResultLineDoesNotOverlap)
{
    EXPECT_LE(Form4->Label3->Left() + Form4->Label3->Width(), Form4->Label4->Left());
    EXPECT_LE(Form4->Label4->Left() + Form4->Label4->Width(), Form4->Label5->Left());
}

// "&Help" with "Help", a separator line and "About" under it, then "E&xit" on the bar itself.
TEST_F(ProgramLayoutTest, MainMenu)
{
    ASSERT_NE(Form1->MainMenu1, nullptr);
    EXPECT_EQ(Form1->Menu(), Form1->MainMenu1);
    const QList<QAction*> Bar = WidgetOf(*Form1->MainMenu1).actions();
    ASSERT_EQ(Bar.size(), 2);
    EXPECT_EQ(Bar[0], &ActionOf(*Form1->Help1));
    EXPECT_EQ(Bar[1], &ActionOf(*Form1->Exit1));
    EXPECT_EQ(Form1->Help1->Caption(), "&Help");
    EXPECT_EQ(Form1->Exit1->Caption(), "E&xit");
    EXPECT_EQ(ActionOf(*Form1->Exit1).menu(), nullptr) << "Exit is a command on the bar";

    QMenu* List = ActionOf(*Form1->Help1).menu();
    ASSERT_NE(List, nullptr);
    const QList<QAction*> Items = List->actions();
    ASSERT_EQ(Items.size(), 3);
    EXPECT_EQ(Items[0], &ActionOf(*Form1->Help2));
    EXPECT_EQ(Items[1], &ActionOf(*Form1->N1));
    EXPECT_EQ(Items[2], &ActionOf(*Form1->About1));
    EXPECT_EQ(Form1->Help2->Caption(), "Help");
    EXPECT_TRUE(ActionOf(*Form1->N1).isSeparator());
    EXPECT_EQ(Form1->N1->Caption(), "-");
    EXPECT_TRUE(ActionOf(*Form1->N1).text().isEmpty()) << "a separator is drawn as a line, without its caption";
    EXPECT_EQ(Form1->About1->Caption(), "About");
    for (TMenuItem* Item : {Form1->Help1, Form1->Exit1, Form1->Help2, Form1->N1, Form1->About1})
        EXPECT_TRUE(ActionOf(*Item).shortcut().isEmpty()) << Item->Caption() << " has no shortcut key";
}

// Five spaces, the title and version, three spaces, then the credits.
TEST_F(ProgramLayoutTest, IntroBeginsWithTheTitle)
{
    const std::string Intro = Form1->Label3->Caption();
    const std::string Title = "     Kvirbel 3.0   ";
    ASSERT_GT(Intro.size(), Title.size());
    EXPECT_EQ(Intro.substr(0, Title.size()), Title);
    EXPECT_NE(Intro[Title.size()], ' ');
}

} // namespace
