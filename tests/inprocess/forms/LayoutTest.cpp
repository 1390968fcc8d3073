// Layouts read into windows, the faults they report, and the controls they build, under Qt's offscreen platform.
#include "forms/Application.h"
#include "forms/Backend.h"
#include "forms/Controls.h"
#include "forms/Exception.h"
#include "forms/Form.h"
#include "forms/qt/FormFrame.h"
#include "forms/qt/Graphics.h"
#include "forms/qt/Peers.h"
#include "forms/LayoutReader.h"
#include "forms/LayoutResource.h"
#include "forms/LayoutValues.h"
#include "forms/Published.h"
#include "forms/TextBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The layouts' limit of places and sizes is Qt's own for a widget.
static_assert(LayoutReading::MaxPixels == QWIDGETSIZE_MAX);

namespace {

// A window class of the kind the program declares: two published controls and handlers that record their calls.
class TTestForm : public TForm {
public:
    // ReadLayout fills both pointers through the table in Published(). The controls belong to the
    // window, so nothing here deletes them. A layout that lacks either one is refused, which is
    // why Layout() below adds both to whatever a test supplies.
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    // One entry per run of Clicked, in the order of the runs, holding the sender's component name.
    // Tests compare the whole vector, so a missing click, a doubled one and one from the wrong
    // control each show up as a difference.
    std::vector<std::string> Clicks;
    int Activations = 0;

    explicit TTestForm(TComponent* Owner) : TForm(Owner) {}

    // The cast to a reference throws std::bad_cast when the sender is no component, so a sender of
    // the wrong kind is not recorded under some empty name.
    void Clicked(TObject* Sender) { Clicks.push_back(dynamic_cast<TComponent&>(*Sender).Name()); }
    void FormActivate(TObject*) { ++Activations; }

    static const TPublished& Published()
    {
        // Built once, at the first call, and shared by the windows of this class. The quoted names
        // are what a layout's text may use: the root object's class must equal "TTestForm", Label1
        // and Button1 must be present with the declared types, and an event can name only Clicked
        // or FormActivate. The fault cases further down pin each of these rules.
        static const TPublished Info = TPublished("TTestForm")
                                           .Field("Label1", &TTestForm::Label1)
                                           .Field("Button1", &TTestForm::Button1)
                                           .Handler("Clicked", &TTestForm::Clicked)
                                           .Handler("FormActivate", &TTestForm::FormActivate);
        return Info;
    }

    // Gives null when the component found is not a T, so a test that is unsure of its layout
    // asserts on the result before it uses it.
    template <class T> T* Control(const char* Name) const { return dynamic_cast<T*>(FindComponent(Name)); }
};

std::unique_ptr<TTestForm> Load(const std::string& Text)
{
    // The window has Application as its owner but is deleted by the unique_ptr, at the latest when
    // the test ends. If ReadLayout throws, the same pointer destroys the half-built window on the
    // way out, and the exception goes on to the caller. The "TEST" passed to the reader is the
    // prefix the expected fault messages carry.
    auto Form = std::make_unique<TTestForm>(Application);
    ReadLayout(*Form, TTestForm::Published(), "TEST", Text);
    return Form;
}

// The published controls, to which each test adds what it is about.
std::string Layout(const std::string& FormLines, const std::string& Objects = "")
{
    return "object TestForm: TTestForm\n" + FormLines +
           "  object Label1: TLabel\n"
           "  end\n"
           "  object Button1: TButton\n"
           "  end\n" +
           Objects + "end\n";
}

QColor PixelAt(QWidget& Widget, QPoint Point)
{
    // grab() paints the widget with its children into a pixmap, without reading the screen. Point
    // is in the widget's own coordinates, which are the image's pixels as long as the device pixel
    // ratio is 1.
    return Widget.grab().toImage().pixelColor(Point);
}

// Keyboard tests depend on this: a widget reports hasFocus() only while its window is the active
// one. The ASSERT needs a function that returns void and, when it fails, leaves only this helper.
// The calling test carries on with the failure recorded.
void ShowActive(QWidget& Window)
{
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
}

TEST(LayoutReader, SetsPropertiesAndBindsFieldsAndHandlers)
{
    // One layout exercises most forms a value can take: negative numbers, a hexadecimal colour, a
    // string continued over several lines with a blank line between the pieces, dotted font
    // properties, a set, a named colour and handler names. The colour's digits are in the order
    // blue, green, red, so $00808000 is blue 80, green 80, red 00, which is the (0, 128, 128)
    // expected below.
    const auto Form = Load("object TestForm: TTestForm\n"
                           "  Left = 366\n"
                           "  Top = -20\n"
                           "  Caption = 'Eredmény'\n"
                           "  Color = $00808000\n"
                           "  OnActivate = FormActivate\n"
                           "  object Label1: TLabel\n"
                           "    Left = -1\n"
                           "    Top = 15\n"
                           "    Caption =\n"
                           "      'Ha lehánytad ' +\n"
                           "\n"
                           "      'magadat, vagy ''valaki'' mást!'\n"
                           "    Font.Name = 'Times New Roman'\n"
                           "    Font.Height = 24\n"
                           "    Font.Style = [fsBold, fsItalic]\n"
                           "    Font.Color = clRed\n"
                           "  end\n"
                           "  object Button1: TButton\n"
                           "    Caption = '&Nem'\n"
                           "    OnClick = Clicked\n"
                           "  end\n"
                           "end\n");

    EXPECT_EQ(Form->Name(), "TestForm");
    EXPECT_EQ(Form->Caption(), "Eredmény");
    EXPECT_EQ(Form->Left(), 366);
    EXPECT_EQ(Form->Top(), -20);
    EXPECT_EQ(Form->Color(), TColor::FromRgb(0, 128, 128));

    ASSERT_NE(Form->Label1, nullptr);
    // The two pieces join without a separator, so the space between the words is the one inside
    // the first piece. A doubled quote inside a string stands for one quote.
    EXPECT_EQ(Form->Label1->Caption(), "Ha lehánytad magadat, vagy 'valaki' mást!");
    EXPECT_EQ(Form->Label1->Left(), -1);
    EXPECT_EQ(Form->Label1->Top(), 15);
    // Giving a control any font of its own detaches it from the window's font. The next test
    // checks the opposite case, where no Font line is present.
    EXPECT_FALSE(Form->Label1->ParentFont());
    EXPECT_EQ(Form->Label1->Font().Color, TColor::FromRgb(255, 0, 0));
    const QFont Font = WidgetOf(*Form->Label1).font();
    // Font.Height is a height in pixels and reaches Qt as the pixel size, not as a point size that
    // would depend on the screen's density.
    EXPECT_EQ(Font.pixelSize(), 24);
    EXPECT_TRUE(Font.bold());
    EXPECT_TRUE(Font.italic());

    ASSERT_NE(Form->Button1, nullptr);
    EXPECT_EQ(Form->Button1->Caption(), "&Nem");
    // click() goes through Qt's button, so this checks the whole way from the widget's signal to
    // the handler the layout named.
    WidgetOf(*Form->Button1).click();
    EXPECT_EQ(Form->Clicks, std::vector<std::string>{"Button1"});
    // The window is not shown in this test, so nothing activates it. The bound event is called by
    // hand, after the assertion that the layout bound it.
    ASSERT_TRUE(Form->OnActivate);
    Form->OnActivate(Form.get());
    EXPECT_EQ(Form->Activations, 1);
}

TEST(LayoutReader, ControlsWithoutAFontOfTheirOwnTakeTheWindowsFont)
{
    // Neither control has a Font line here. ParentFont stays on, the label reports the window's
    // font, and the button's widget really has it, at 11 pixels.
    const auto Loaded = Load(Layout("  Font.Name = 'MS Sans Serif'\n"
                                    "  Font.Height = 11\n"));
    EXPECT_TRUE(Loaded->Label1->ParentFont());
    EXPECT_EQ(Loaded->Label1->Font(), Loaded->Font());
    EXPECT_EQ(WidgetOf(*Loaded->Button1).font().pixelSize(), 11);
}

// TextHeight, the line height of the window's font where the layout was drawn, scales nothing at 96 dots per
// inch, whatever it says: the window and a control in its font come out as they do without it.
TEST(LayoutReader, TextHeightIsReadAndChangesNothing)
{
    // Builds the same window with a given extra line, or with none for an empty string. The line
    // goes between Font.Name and Font.Height, so a reader that let it touch the font would be
    // caught on either side of it.
    const auto WithTextHeight = [](const std::string& Line) {
        return Load(Layout("  ClientWidth = 300\n  ClientHeight = 200\n  Font.Name = 'Times New Roman'\n" + Line +
                               "  Font.Height = 19\n  PixelsPerInch = 96\n",
                           "  object Label2: TLabel\n    Caption = 'A te züllöttséged értéke:'\n  end\n"));
    };
    const auto Without = WithTextHeight("");
    const auto* Plain = Without->Control<TLabel>("Label2");
    ASSERT_NE(Plain, nullptr);
    // The font is 19 pixels high, and the two values lie on both sides of it. A scale taken from
    // TextHeight would therefore have to enlarge the window in one round and shrink it in the
    // other.
    for (const std::string Line : {"  TextHeight = 13\n", "  TextHeight = 40\n"}) {
        const auto Form = WithTextHeight(Line);
        const auto* Label = Form->Control<TLabel>("Label2");
        ASSERT_NE(Label, nullptr);
        EXPECT_EQ(Form->DesignedClientSize(), Without->DesignedClientSize()) << Line;
        EXPECT_EQ(Form->Font(), Without->Font()) << Line;
        EXPECT_EQ(WidgetOf(*Label).font(), WidgetOf(*Plain).font()) << Line;
        EXPECT_EQ(Label->BoundsRect(), Plain->BoundsRect()) << Line;
    }
}

TEST(LayoutReader, HiddenControlsAreHiddenAndTheRestCountAsVisibleBeforeTheWindowShows)
{
    // Both a fixed and a resizable frame are tried, because a resizable window holds its controls
    // in a scroll area, which adds widgets between a control and its window whose visibility also
    // counts.
    for (const std::string Frame : {"bsSingle", "bsSizeable"}) {
        SCOPED_TRACE(Frame);
        const auto Form = Load(Layout("  BorderStyle = " + Frame + "\n", "  object Image1: TImage\n"
                                                                         "    Visible = False\n"
                                                                         "  end\n"));
        // The window is not on the screen, so QWidget::isVisible() would be false for every
        // control in it. Visible() and isVisibleTo() answer a different question: whether the
        // control would be seen once its window is shown.
        EXPECT_TRUE(Form->Label1->Visible());
        // What the activation asks of a control before it gives it the focus.
        EXPECT_TRUE(WidgetOf(*Form->Button1).isVisibleTo(&WidgetOf(*Form)));
        EXPECT_FALSE(Form->Control<TImage>("Image1")->Visible());
        EXPECT_FALSE(WidgetOf(*Form).isVisible());
    }
}

TEST(LayoutReader, BuildsTheMainMenuWithItsListsSeparatorsAndCommands)
{
    // The menu has one entry with a list, Help1, and one that is a command itself, Exit1. The
    // window's Menu line names an object that the text defines only later, so the reader has to
    // resolve the name after it has read the objects.
    const auto Form = Load(Layout("  Menu = MainMenu1\n", "  object MainMenu1: TMainMenu\n"
                                                          "    object Help1: TMenuItem\n"
                                                          "      Caption = '&Help'\n"
                                                          "      object Help2: TMenuItem\n"
                                                          "        Caption = 'Help'\n"
                                                          "        OnClick = Clicked\n"
                                                          "      end\n"
                                                          "      object N1: TMenuItem\n"
                                                          "        Caption = '-'\n"
                                                          "      end\n"
                                                          "    end\n"
                                                          "    object Exit1: TMenuItem\n"
                                                          "      Caption = 'E&xit'\n"
                                                          "      OnClick = Clicked\n"
                                                          "    end\n"
                                                          "  end\n"));
    TMainMenu* Menu = Form->Menu();
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Menu->Name(), "MainMenu1");
    // The entries of the bar are Qt actions. One that has items of its own carries a QMenu, while
    // a command on the bar carries none, which is what the null check on Bar[1] pins.
    const QList<QAction*> Bar = WidgetOf(*Menu).actions();
    ASSERT_EQ(Bar.size(), 2);
    EXPECT_EQ(Bar[0]->text(), "&Help");
    ASSERT_NE(Bar[0]->menu(), nullptr);
    const QList<QAction*> List = Bar[0]->menu()->actions();
    ASSERT_EQ(List.size(), 2);
    EXPECT_EQ(List[0]->text(), "Help");
    EXPECT_TRUE(List[1]->isSeparator());
    EXPECT_TRUE(List[1]->text().isEmpty()) << "a separator is a line only";
    EXPECT_EQ(Bar[1]->text(), "E&xit");
    EXPECT_EQ(Bar[1]->menu(), nullptr);

    // trigger() runs an action without opening any menu. Both clicks must name the item itself as
    // the sender, not the menu that holds it.
    List[0]->trigger();
    Bar[1]->trigger();
    EXPECT_EQ(Form->Clicks, (std::vector<std::string>{"Help2", "Exit1"}));
}

TEST(LayoutReader, TheTabChainFollowsTabOrderNotCreationOrder)
{
    // The buttons are created in the order Buttonn, Button1, BitBtn1 with tab orders 2, 0 and 1.
    // The chain must therefore be Button1, BitBtn1, Buttonn. The label takes no focus and does not
    // appear in it.
    const auto Form = Load("object TestForm: TTestForm\n"
                           "  object Label1: TLabel\n"
                           "  end\n"
                           "  object Buttonn: TButton\n"
                           "    TabOrder = 2\n"
                           "  end\n"
                           "  object Button1: TButton\n"
                           "    TabOrder = 0\n"
                           "  end\n"
                           "  object BitBtn1: TBitBtn\n"
                           "    TabOrder = 1\n"
                           "  end\n"
                           "end\n");
    const std::vector<TControl*> Expected{Form->Button1, Form->Control<TBitBtn>("BitBtn1"),
                                          Form->Control<TButton>("Buttonn")};
    EXPECT_EQ(Form->TabOrder(), Expected);
}

// A window owns what its layout makes; one of its components destroyed before it leaves the window, and takes
// its own parts along, so that nothing is released twice when the window goes.
TEST(Components, OneDestroyedLeavesItsWindowWithWhatItHolds)
{
    // Three levels of ownership: the menu holds Help1 and Exit1, and Help1 holds Help2 and About1.
    // The deletions below work from a leaf upwards, so each level is checked with something still
    // inside it.
    const std::string Menu = "  object MainMenu1: TMainMenu\n"
                             "    object Help1: TMenuItem\n"
                             "      Caption = '&Help'\n"
                             "      object Help2: TMenuItem\n        Caption = 'Help'\n      end\n"
                             "      object About1: TMenuItem\n        Caption = 'About'\n      end\n"
                             "    end\n"
                             "    object Exit1: TMenuItem\n      Caption = 'E&xit'\n    end\n"
                             "  end\n";
    const auto Names = [](const TForm& Form) {
        std::vector<std::string> List;
        for (const TComponent* Component : Form.Components())
            List.push_back(Component->Name());
        return List;
    };
    // Button2 is given tab order 0, so that the button removed below has a stated place in the tab
    // chain.
    const auto Load2 = [&] {
        return Load(Layout("  Menu = MainMenu1\n", "  object Button2: TButton\n    TabOrder = 0\n  end\n" + Menu));
    };

    auto Form = Load2();
    // The window's list is flat and in the order of creation. A menu item stands in it beside the
    // controls, directly after its parent and before the parent's next sibling.
    EXPECT_EQ(Names(*Form), (std::vector<std::string>{"Label1", "Button1", "Button2", "MainMenu1", "Help1", "Help2",
                                                      "About1", "Exit1"}));
    // A destroyed control has to leave three places: the window's component list, its tab chain
    // and Qt's widget tree. The last is checked by counting the push buttons left under the client
    // area.
    delete Form->Control<TButton>("Button2");
    EXPECT_EQ(Form->TabOrder(), std::vector<TControl*>{Form->Button1});
    EXPECT_EQ(ClientOf(*Form).findChildren<QPushButton*>().size(), 1);
    // The same for a menu item: it leaves its parent's Items and its action leaves the parent's Qt
    // menu. About1 remains in both, which gives the count of 1.
    delete Form->Control<TMenuItem>("Help2");
    auto* Help1 = Form->Control<TMenuItem>("Help1");
    EXPECT_EQ(Help1->Items(), std::vector<TMenuItem*>{Form->Control<TMenuItem>("About1")});
    EXPECT_EQ(ActionOf(*Help1).menu()->actions().size(), 1);
    // About1 is still inside Help1 and is not deleted by hand. It must go along with its parent,
    // so two names vanish from the list with this one deletion, and the bar keeps only Exit1.
    delete Help1;
    EXPECT_EQ(Names(*Form), (std::vector<std::string>{"Label1", "Button1", "MainMenu1", "Exit1"}));
    EXPECT_EQ(Form->Menu()->Items(), std::vector<TMenuItem*>{Form->Control<TMenuItem>("Exit1")});
    EXPECT_EQ(WidgetOf(*Form->Menu()).actions().size(), 1);
    // The window's own pointer to its menu must be cleared too, or it would go on pointing at the
    // deleted bar. Exit1 goes with the bar.
    delete Form->Menu();
    EXPECT_EQ(Form->Menu(), nullptr);
    EXPECT_EQ(Names(*Form), (std::vector<std::string>{"Label1", "Button1"}));
    // Destroys the window while some of its parts are already gone. A component still listed after
    // its own deletion would be released a second time here.
    Form.reset();

    // And the window releases the rest itself, items before their bar and lists.
    Load2().reset();
}

TEST(LayoutReader, LoadsTheLayoutResourceNamedAfterTheClass)
{
    // The help window's layout, read by a class that publishes what the help window does.
    class TForm2 : public TForm {
    public:
        TLabel* Label1 = nullptr;
        TButton* Button1 = nullptr;
        using TForm::TForm;
        // A layout may name only handlers that the table lists, so the table needs an entry for
        // the name. The body can stay empty because this test does not click the button.
        void Button1Click(TObject*) {}
    };
    static const TPublished Published = TPublished("TForm2")
                                            .Field("Label1", &TForm2::Label1)
                                            .Field("Button1", &TForm2::Button1)
                                            .Handler("Button1Click", &TForm2::Button1Click);
    // A window on the stack works as well as one on the heap: it is destroyed at the end of the
    // test, and its controls go with it.
    TForm2 Form(Application);
    // The resource is looked up by the table's class name in upper case, under :/layouts/, as the
    // message in the next test shows. TForm2 thus leads to TFORM2.
    LoadLayout(Form, Published);
    EXPECT_EQ(Form.Caption(), "Help:");
    EXPECT_EQ(Form.DesignedClientSize(), (TSize{389, 202}));
    EXPECT_EQ(Form.Button1->Caption(), "Ok");
}

TEST(LayoutReader, AMissingLayoutResourceIsReported)
{
    // The table names a class that has no layout, while the window is an ordinary TTestForm. The
    // fault concerns the missing resource, not a mismatch between the table and the window.
    static const TPublished Published("TForm9");
    TTestForm Form(Application);
    try {
        LoadLayout(Form, Published);
        FAIL() << "a missing layout loaded";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "TFORM9: the layout resource ':/layouts/TFORM9' is missing");
    }
}

// Name becomes the suffix of the test's name, so it must be unique in the table and made of
// letters, digits and underscores. Message is compared as a whole, so a change of wording or of
// line number in the reader shows up here.
struct TFaultCase {
    std::string Name;
    std::string Text;
    std::string Message;
};

// GoogleTest finds this overload by the argument's type and prints the name with a failure, in
// place of a dump of the object's bytes.
void PrintTo(const TFaultCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class LayoutFault : public testing::TestWithParam<TFaultCase> {};

TEST_P(LayoutFault, IsReportedWithTheLayoutTheLineAndWhatIsWrong)
{
    try {
        // The window is not kept: if the layout loads after all, the temporary is destroyed at
        // once and FAIL ends the test. An exception of another type is not caught here and fails
        // the test through GoogleTest.
        Load(GetParam().Text);
        FAIL() << "the layout loaded";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), GetParam().Message);
    }
}

const std::string Head = "object TestForm: TTestForm\n";

std::string Repeated(const std::string& Line, int Count)
{
    std::string Lines;
    for (int Index = 0; Index < Count; ++Index)
        Lines += Line;
    return Lines;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LayoutFault,
    testing::Values(
        TFaultCase{"MissingEquals", Layout("  Caption 'Próba'\n"),
                   "TEST, line 2: expected '=' after 'Caption', not the string 'Próba'"},
        TFaultCase{"UnclosedString", Layout("  Caption = 'Próba\n"),
                   "TEST, line 2: the string is not closed on its line"},
        TFaultCase{"StringContinuedByNothing", Layout("  Caption = 'Pró' +\n  Left = 1\n"),
                   "TEST, line 3: expected a string after '+', not 'Left'"},
        TFaultCase{"TextInWindows1250", Layout("  Caption = 'er\xF5s'\n"), "TEST, line 2: the string is not UTF-8"},
        TFaultCase{"MissingEnd", Head + "  object Label1: TLabel\n  end\n",
                   "TEST, line 4: 'end' of 'TestForm' (line 1) is missing"},
        TFaultCase{"TextAfterTheLastEnd", Layout("") + "object Form2: TForm2\n",
                   "TEST, line 7: text after the final 'end'"},
        // Menus nested deeper than the stack takes when the layout is read and the window built.
        TFaultCase{"NestedTooDeep",
                   Layout("", "  object MainMenu1: TMainMenu\n" + Repeated("object Item: TMenuItem\n", 40)),
                   "TEST, line 37: objects nested more than 32 deep"},
        TFaultCase{"NoObject", "Caption = 'Próba'\n", "TEST, line 1: expected 'object', not 'Caption'"},
        TFaultCase{"UnexpectedCharacter", Layout("  Left = 3 % 4\n"), "TEST, line 2: unexpected character '%'"},
        TFaultCase{"NumberTooLarge", Layout("  Left = 99999999999999999999\n"),
                   "TEST, line 2: the number '99999999999999999999' is too large"},
        TFaultCase{"UnknownClass", Layout("", "  object Edit1: TEdit\n  end\n"), "TEST, line 6: unknown class 'TEdit'"},
        TFaultCase{"UnknownControlProperty", Layout("", "  object Label2: TLabel\n    Colour = clRed\n  end\n"),
                   "TEST, line 7: TLabel has no property 'Colour'"},
        TFaultCase{"UnknownWindowProperty", Layout("  Visible = True\n"),
                   "TEST, line 2: TTestForm has no property 'Visible'"},
        TFaultCase{"TabOrderOfALabel", Layout("", "  object Label2: TLabel\n    TabOrder = 0\n  end\n"),
                   "TEST, line 7: TLabel has no property 'TabOrder'"},
        TFaultCase{"PropertySetTwice", Layout("  Left = 1\n  Top = 2\n  Left = 3\n"),
                   "TEST, line 4: Left is set twice (first on line 2)"},
        TFaultCase{"NotANumber", Layout("  Left = abc\n"),
                   "TEST, line 2: Left = abc: expected a whole number from -16777215 to 16777215"},
        TFaultCase{"NegativeSize", Layout("", "  object Label2: TLabel\n    Width = -5\n  end\n"),
                   "TEST, line 7: Width = -5: expected a size in pixels, from 0 to 16777215"},
        // Beyond what Qt gives a widget, where the control's right edge would no longer be a whole number.
        TFaultCase{"SizeBeyondTheLargestWidget",
                   Layout("", "  object Label2: TLabel\n    Left = 1\n    Width = 2147483647\n  end\n"),
                   "TEST, line 8: Width = 2147483647: expected a size in pixels, from 0 to 16777215"},
        TFaultCase{"WindowSizeBeyondTheLargestWidget", Layout("  ClientWidth = 16777216\n"),
                   "TEST, line 2: ClientWidth = 16777216: expected a size in pixels, from 0 to 16777215"},
        TFaultCase{"LeftAtTheSmallestInteger",
                   Layout("", "  object Label2: TLabel\n    Left = -2147483648\n    Width = 0\n  end\n"),
                   "TEST, line 7: Left = -2147483648: expected a whole number from -16777215 to 16777215"},
        TFaultCase{"NegativeTabOrder", Layout("", "  object Button2: TButton\n    TabOrder = -1\n  end\n"),
                   "TEST, line 7: TabOrder = -1: expected a place in the tab order, 0 or more"},
        TFaultCase{"NotABoolean", Layout("", "  object Label2: TLabel\n    AutoSize = Yes\n  end\n"),
                   "TEST, line 7: AutoSize = Yes: expected True or False"},
        TFaultCase{"NotAStringButAName", Layout("  Caption = Result\n"),
                   "TEST, line 2: Caption = Result: expected a string in single quotes"},
        TFaultCase{"UnknownBorderStyle", Layout("  BorderStyle = bsRound\n"),
                   "TEST, line 2: BorderStyle = bsRound: expected one of bsNone, bsSingle, bsSizeable, bsDialog, "
                   "bsToolWindow or bsSizeToolWin"},
        TFaultCase{"UnknownSetElement", Layout("  Font.Style = [fsBold, fsBolt]\n"),
                   "TEST, line 2: Font.Style = [fsBold, fsBolt]: 'fsBolt' is not one of fsBold, fsItalic, "
                   "fsUnderline or fsStrikeOut"},
        TFaultCase{"SetWithoutBrackets", Layout("  BorderIcons = biSystemMenu\n"),
                   "TEST, line 2: BorderIcons = biSystemMenu: expected a set of biSystemMenu, biMinimize, biMaximize "
                   "or biHelp in brackets"},
        TFaultCase{"UnknownColour", Layout("  Color = clPurplish\n"),
                   "TEST, line 2: Color = clPurplish: expected a colour: a name such as clTeal or clBtnFace, or "
                   "$00BBGGRR"},
        TFaultCase{"ColourOutOfRange", Layout("  Color = $01000000\n"),
                   "TEST, line 2: Color = $01000000: expected a colour: a name such as clTeal or clBtnFace, or "
                   "$00BBGGRR"},
        TFaultCase{"FontHeightZero", Layout("  Font.Height = 0\n"),
                   "TEST, line 2: Font.Height = 0: expected a character height in pixels, from 1 to 1000"},
        TFaultCase{"FontTallerThanAnyScreen", Layout("  Font.Height = 20000\n"),
                   "TEST, line 2: Font.Height = 20000: expected a character height in pixels, from 1 to 1000"},
        TFaultCase{"UnknownCharset", Layout("  Font.Charset = LATIN2_CHARSET\n"),
                   "TEST, line 2: Font.Charset = LATIN2_CHARSET: expected a character set such as DEFAULT_CHARSET or "
                   "EASTEUROPE_CHARSET"},
        TFaultCase{"StockBitBtnKind", Layout("", "  object BitBtn1: TBitBtn\n    Kind = bkOK\n  end\n"),
                   "TEST, line 7: Kind = bkOK: expected bkCustom"},
        TFaultCase{"PictureThatDoesNotLoad",
                   Layout("", "  object Image1: TImage\n    Picture = 'pictures/none.png'\n  end\n"),
                   "TEST, line 7: Picture = 'pictures/none.png': no picture loads from ':/pictures/none.png'"},
        TFaultCase{"OtherDensity", Layout("  PixelsPerInch = 120\n"),
                   "TEST, line 2: PixelsPerInch = 120: expected 96: the layer draws layouts in pixels at 96 dots per "
                   "inch"},
        TFaultCase{"TextHeightInQuotes", Layout("  TextHeight = '13'\n"),
                   "TEST, line 2: TextHeight = '13': expected the height of a line of text in pixels, 1 or more"},
        TFaultCase{"TextHeightZero", Layout("  PixelsPerInch = 96\n  TextHeight = 0\n"),
                   "TEST, line 3: TextHeight = 0: expected the height of a line of text in pixels, 1 or more"},
        TFaultCase{"TextHeightOfAControl", Layout("", "  object Label2: TLabel\n    TextHeight = 13\n  end\n"),
                   "TEST, line 7: TLabel has no property 'TextHeight'"},
        TFaultCase{"OuterAndClientSize", Layout("  Width = 435\n  ClientHeight = 200\n"),
                   "TEST, line 3: a window has either an outer size (Width, Height) or a client size (ClientWidth, "
                   "ClientHeight), not both"},
        TFaultCase{"UnknownHandler", Layout("  OnActivate = FormActivated\n"),
                   "TEST, line 2: TTestForm has no handler 'FormActivated'"},
        TFaultCase{"HandlerInQuotes", Layout("", "  object Button2: TButton\n    OnClick = 'Clicked'\n  end\n"),
                   "TEST, line 7: OnClick = 'Clicked': expected the name of a handler"},
        TFaultCase{"MenuThatIsNotAMenu", Layout("  Menu = Label1\n"),
                   "TEST, line 2: Menu = Label1: expected the name of a TMainMenu in this layout"},
        TFaultCase{"MenuItemInTheWindow", Layout("", "  object Exit1: TMenuItem\n  end\n"),
                   "TEST, line 6: a TMenuItem belongs in a TMainMenu or in another TMenuItem"},
        TFaultCase{"LabelInAButton",
                   Head + "  object Label1: TLabel\n  end\n  object Button1: TButton\n"
                          "    object Label2: TLabel\n    end\n  end\nend\n",
                   "TEST, line 5: a TLabel cannot be part of Button1"},
        TFaultCase{"DuplicateName", Layout("", "  object Label1: TLabel\n  end\n"),
                   "TEST, line 6: a second object named 'Label1' (the first is on line 2)"},
        TFaultCase{"LayoutOfAnotherClass", "object Form5: TForm5\nend\n",
                   "TEST, line 1: the layout is for TForm5, not for TTestForm"},
        TFaultCase{"PublishedControlMissing", Head + "  object Label1: TLabel\n  end\nend\n",
                   "TEST, line 1: TTestForm declares the TButton Button1, which the layout lacks"},
        TFaultCase{"PublishedControlOfAnotherKind",
                   Head + "  object Label1: TLabel\n  end\n  object Button1: TLabel\n  end\nend\n",
                   "TEST, line 4: Button1 is a TLabel, but TTestForm declares it a TButton"}),
    [](const testing::TestParamInfo<TFaultCase>& Info) { return Info.param.Name; });

// One row ties a BorderStyle and BorderIcons pair to what it must produce in two places: the
// window flags that Qt is given and the Motif hints that go to the window manager. The two are
// listed apart because they do not always agree.
struct TFrameCase {
    std::string Name;
    std::string Lines; // BorderStyle and BorderIcons
    Qt::WindowFlags Flags;
    // True when the window's smallest and largest sizes must be equal, which is how a widget is
    // kept from being resized.
    bool FixedSize;
    // The Motif functions and decorations the window manager is told; none where Qt's hints stay.
    std::optional<X11::TFrameHints> Hints;
};

void PrintTo(const TFrameCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class WindowFrame : public testing::TestWithParam<TFrameCase> {};

// The frames of the program's windows, as the window manager must be asked for them.
TEST_P(WindowFrame, AsksForTheTitleBarButtonsOfItsBorderIcons)
{
    const auto Form = Load(Layout("  ClientWidth = 300\n  ClientHeight = 200\n" + GetParam().Lines));
    // The expected flags pass through setWindowFlags() of a plain widget before the comparison, so
    // anything Qt itself does to a set of flags applies to both sides.
    QWidget Reference;
    Reference.setWindowFlags(GetParam().Flags);
    EXPECT_EQ(WidgetOf(*Form).windowFlags(), Reference.windowFlags());
    // Compares two truth values, so a resizable window whose minimum and maximum happen to be
    // equal fails just as a fixed one that can be resized does.
    EXPECT_EQ(WidgetOf(*Form).minimumSize() == WidgetOf(*Form).maximumSize(), GetParam().FixedSize);
    const std::optional<X11::TFrameHints> Hints = FrameHints(*Form);
    // This has to be an ASSERT: below it, a value on the expected side means that there is one in
    // Hints too, and both can be dereferenced.
    ASSERT_EQ(Hints.has_value(), GetParam().Hints.has_value());
    if (GetParam().Hints) {
        EXPECT_EQ(Hints->Functions, GetParam().Hints->Functions);
        EXPECT_EQ(Hints->Decorations, GetParam().Hints->Decorations);
    }
}

// CustomizeWindowHint turns off the set of buttons Qt would give a window by default. Only what is
// named beside it remains, here the title, and the rows add their buttons one by one.
constexpr Qt::WindowFlags TitleOnly = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

using namespace X11::Motif;
// The decorations of a fixed frame with a title. Sizing is the same with a handle for resizing,
// which goes together with FuncResize in the rows that use it.
constexpr std::uint32_t Title = DecorBorder | DecorTitle;
constexpr std::uint32_t Sizing = DecorBorder | DecorTitle | DecorResizeHandle;

// biSystemMenu brings the close button with it: the rows that have it expect both the menu and the
// close function, and those with empty icons can only be moved or, if sizeable, resized. In
// FixedWithEveryButton the Qt flags still carry the maximise button while the Motif hints leave it
// out, so the two columns must be edited separately. A window without a frame has no hints at all.
INSTANTIATE_TEST_SUITE_P(
    Frames, WindowFrame,
    testing::Values(
        TFrameCase{"FixedWithSystemMenuAndMinimise",
                   "  BorderStyle = bsSingle\n  BorderIcons = [biSystemMenu, biMinimize]\n",
                   TitleOnly | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint,
                   true, X11::TFrameHints{FuncMove | FuncMinimize | FuncClose, Title | DecorMenu | DecorMinimize}},
        TFrameCase{"FixedWithoutButtons", "  BorderStyle = bsSingle\n  BorderIcons = []\n", TitleOnly, true,
                   X11::TFrameHints{FuncMove, Title}},
        TFrameCase{"ResizableWithoutButtons", "  BorderStyle = bsSizeable\n  BorderIcons = []\n", TitleOnly, false,
                   X11::TFrameHints{FuncMove | FuncResize, Sizing}},
        TFrameCase{"ResizableWithEveryButton",
                   "  BorderStyle = bsSizeable\n  BorderIcons = [biSystemMenu, biMinimize, biMaximize]\n", Qt::Window,
                   false,
                   X11::TFrameHints{FuncMove | FuncResize | FuncMinimize | FuncMaximize | FuncClose,
                                    Sizing | DecorMenu | DecorMinimize | DecorMaximize}},
        // A fixed window is never maximised, whatever its icons say; a dialog frame has only its close button.
        TFrameCase{"FixedWithEveryButton",
                   "  BorderStyle = bsSingle\n  BorderIcons = [biSystemMenu, biMinimize, biMaximize]\n",
                   TitleOnly | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowCloseButtonHint,
                   true, X11::TFrameHints{FuncMove | FuncMinimize | FuncClose, Title | DecorMenu | DecorMinimize}},
        TFrameCase{"DialogWithEveryButton",
                   "  BorderStyle = bsDialog\n  BorderIcons = [biSystemMenu, biMinimize, biMaximize]\n",
                   TitleOnly | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint, true,
                   X11::TFrameHints{FuncMove | FuncClose, Title | DecorMenu}},
        TFrameCase{"NoFrame", "  BorderStyle = bsNone\n", Qt::Window | Qt::FramelessWindowHint, true, std::nullopt}),
    [](const testing::TestParamInfo<TFrameCase>& Info) { return Info.param.Name; });

TEST(WindowSize, AFixedWindowIsItsClientSizeWithTheMenuAbove)
{
    const auto Form = Load(Layout("  ClientWidth = 300\n  ClientHeight = 200\n  BorderStyle = bsSingle\n"
                                  "  Menu = MainMenu1\n",
                                  "  object MainMenu1: TMainMenu\n"
                                  "    object Exit1: TMenuItem\n"
                                  "      Caption = 'E&xit'\n"
                                  "    end\n"
                                  "  end\n"));
    // The window must be shown first, because the bar's height is known only once it has been laid
    // out.
    ShowActive(WidgetOf(*Form));
    const int MenuHeight = WidgetOf(*Form->Menu()).height();
    EXPECT_GT(MenuHeight, 0);
    EXPECT_EQ(ClientOf(*Form).size(), QSize(300, 200));
    // The menu takes its height from the window and not from the client area. With a bar 22 pixels
    // high, for instance, the client would still be 300 by 200, start at (0, 22), and the window
    // would be 300 by 222.
    EXPECT_EQ(ClientOf(*Form).mapTo(&WidgetOf(*Form), QPoint(0, 0)), QPoint(0, MenuHeight));
    EXPECT_EQ(WidgetOf(*Form).size(), QSize(300, 200 + MenuHeight));
    EXPECT_EQ(Form->DesignedClientSize(), (TSize{300, 200}));
    // A window carries one of the two designed sizes. The other stays empty, so the caller can
    // tell which kind the layout gave.
    EXPECT_EQ(Form->DesignedOuterSize(), std::nullopt);
}

TEST(WindowSize, AnOuterSizeIsKeptForWhenTheFrameIsKnown)
{
    // The counterpart of the test above: Width and Height describe the window with its frame, so
    // they are stored as the outer size and are not passed off as a client size. Giving one
    // property of each kind is the fault OuterAndClientSize.
    const auto Form = Load(Layout("  Width = 435\n  Height = 300\n"));
    EXPECT_EQ(Form->DesignedOuterSize(), (TSize{435, 300}));
    EXPECT_EQ(Form->DesignedClientSize(), std::nullopt);
}

TEST(WindowSize, AResizableWindowSmallerThanItsControlsScrollsAndTheControlsStayPut)
{
    // Button2 ends at 150 + 100 = 250, beyond the client's 200, so the window must scroll
    // sideways. Its bottom is at 40 + 30 = 70 of 100, which leaves 30 pixels for the horizontal
    // bar before a vertical one would be needed as well.
    const auto Form = Load(Layout("  ClientWidth = 200\n  ClientHeight = 100\n",
                                  "  object Button2: TButton\n"
                                  "    Left = 150\n    Top = 40\n    Width = 100\n    Height = 30\n"
                                  "  end\n"));
    ShowActive(WidgetOf(*Form));
    auto* Scroller = WidgetOf(*Form).findChild<QScrollArea*>();
    ASSERT_NE(Scroller, nullptr);
    EXPECT_TRUE(Scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(Scroller->verticalScrollBar()->isVisible());
    // The controls keep their designed places and sizes. It is the view onto them that becomes
    // smaller.
    EXPECT_EQ(WidgetOf(*Form->Control<TButton>("Button2")).geometry(), QRect(150, 40, 100, 30));

    // 400 by 300 has room for the whole button. The scroll bar goes away only when Qt has
    // processed the layout, so its disappearance is waited for and not read at once.
    WidgetOf(*Form).resize(400, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Scroller->horizontalScrollBar()->isVisible(); }));
    EXPECT_EQ(WidgetOf(*Form->Control<TButton>("Button2")).geometry(), QRect(150, 40, 100, 30));
    // Once the window is larger than its contents, the client area fills the whole view, so that
    // the window's background reaches its edges.
    EXPECT_EQ(ClientOf(*Form).size(), Scroller->viewport()->size());
}

TEST(Label, AutoSizeKeepsThePlaceAndTakesTheSizeOfOneLine)
{
    const auto Form = Load(Layout("", "  object Label2: TLabel\n"
                                      "    Left = 37\n    Top = 47\n    Width = 177\n    Height = 40\n"
                                      "    Caption = 'A te züllöttséged értéke:'\n"
                                      "    AutoSize = True\n"
                                      "  end\n"));
    TLabel* Label = Form->Control<TLabel>("Label2");
    // In the window's small font the text is much narrower than designed, and keeps the face's design advances.
    double Advances = 0;
    // Goes by characters, not bytes: 'ü' is two bytes in UTF-8 but has one advance. The sum is a
    // fraction while a width is a whole number of pixels, hence the tolerance of 1 in the
    // comparison below.
    for (const char32_t Character : CodePoints(Label->Caption()))
        Advances += Backend::MeasureAdvance(Label->Font(), Character);
    const TFaceMetrics Face = Backend::MeasureFace(Label->Font());
    // Ascent and descent are rounded up separately, because the baseline lies on a whole pixel.
    // With 8.2 and 2.1, for example, that gives 9 + 3 = 12, whereas rounding their sum would give
    // only 11.
    const int LineHeight = static_cast<int>(std::ceil(Face.Ascent) + std::ceil(Face.Descent));
    // The designed place, 37 and 47, survives. The designed 177 by 40 does not.
    EXPECT_EQ(Label->Left(), 37);
    EXPECT_EQ(Label->Top(), 47);
    EXPECT_NEAR(Label->Width(), Advances, 1.0);
    EXPECT_EQ(Label->Height(), LineHeight) << "a whole cell of the face high, taller than the 11 pixels of the font";
    EXPECT_GT(LineHeight, 11);
    // The widget takes that size by the time its window is on the screen.
    WidgetOf(*Form).show();
    EXPECT_EQ(WidgetOf(*Label).size(), QSize(Label->Width(), Label->Height()));

    // An empty label shrinks to no width but keeps the height of a line.
    Label->SetCaption("");
    EXPECT_EQ(Label->Height(), LineHeight);
    EXPECT_EQ(Label->Width(), 0);
}

TEST(Label, AutoSizeWithWordWrapBreaksWithinTheDesignedWidthEveryTime)
{
    const auto Form = Load(Layout("", "  object Label2: TLabel\n"
                                      "    Left = 10\n    Top = 20\n    Width = 150\n    Height = 10\n"
                                      "    AutoSize = True\n    WordWrap = True\n"
                                      "  end\n"));
    TLabel* Label = Form->Control<TLabel>("Label2");
    // The unit in which the heights below are measured. A wrapped label must be a whole number of
    // these high, whatever height the layout gave it.
    const int LineHeight = Label->TextBox().LineHeight;
    const std::string Long = "Kérdéseket tesz fel sorban amire az igen és a nem gomb megnyomásával válaszolhatsz";

    Label->SetCaption(Long);
    // Read without running the event loop, so the new caption must have taken effect by the time
    // the widget is asked for its size. The width may be less than 150, since the label shrinks to
    // the longest of its lines.
    const QSize Wrapped = WidgetOf(*Label).size();
    EXPECT_LE(Wrapped.width(), 150);
    EXPECT_GT(Wrapped.height(), LineHeight);
    EXPECT_EQ(Wrapped.height() % LineHeight, 0);

    // The short text makes the label narrower than the wrapped one. That sets up the last step, in
    // which the limit for wrapping must come from the designed width and not from the current one.
    Label->SetCaption("Rövid");
    EXPECT_LT(Label->Width(), Wrapped.width());
    EXPECT_EQ(Label->Height(), LineHeight);

    // Wrapped within 150 again, not within the width the short text left it.
    Label->SetCaption(Long);
    EXPECT_EQ(WidgetOf(*Label).size(), Wrapped);
    EXPECT_EQ(WidgetOf(*Label).pos(), QPoint(10, 20));
}

TEST(Label, WithoutAutoSizeTheBoxStaysAsDesigned)
{
    const auto Form = Load(Layout("", "  object Label2: TLabel\n"
                                      "    Left = 72\n    Top = 56\n    Width = 100\n    Height = 30\n"
                                      "    AutoSize = False\n    WordWrap = True\n"
                                      "  end\n"));
    TLabel* Label = Form->Control<TLabel>("Label2");
    // The text does not fit into 100 by 30 pixels, and the box must not grow for it. The empty
    // caption that follows must not shrink it either.
    Label->SetCaption("Nevettél-e valaha más ember balszerencséjén? Egy hosszú kérdés, ami nem fér el.");
    EXPECT_EQ(WidgetOf(*Label).geometry(), QRect(72, 56, 100, 30));
    Label->SetCaption("");
    EXPECT_EQ(WidgetOf(*Label).geometry(), QRect(72, 56, 100, 30));
}

TEST(Label, PaintsItsOwnColourOrItsWindowsAndNothingWhenTransparent)
{
    // The picture covers the whole client area and comes first, so the labels lie above it. The
    // labels have no caption, so a point inside one shows just its background. "Parents" has no
    // Color line and must fill itself with the window's red, hiding the picture, while "Clear"
    // lets the picture through.
    const auto Form =
        Load(Layout("  ClientWidth = 640\n  ClientHeight = 480\n  BorderStyle = bsSingle\n"
                    "  Color = clRed\n",
                    "  object Image1: TImage\n"
                    "    Left = 0\n    Top = 0\n    Width = 640\n    Height = 480\n"
                    "    Picture = 'pictures/background.png'\n"
                    "  end\n"
                    "  object Own: TLabel\n"
                    "    Left = 10\n    Top = 10\n    Width = 50\n    Height = 20\n    AutoSize = False\n"
                    "    Color = clTeal\n"
                    "  end\n"
                    "  object Parents: TLabel\n"
                    "    Left = 100\n    Top = 10\n    Width = 50\n    Height = 20\n    AutoSize = False\n"
                    "  end\n"
                    "  object Clear: TLabel\n"
                    "    Left = 200\n    Top = 10\n    Width = 50\n    Height = 20\n    AutoSize = False\n"
                    "    Transparent = True\n"
                    "  end\n"));
    ShowActive(WidgetOf(*Form));
    const QImage Picture(":/pictures/background.png");
    // Each point is 5 pixels inside its label. The picture starts at (0, 0) of the client area, so
    // the last comparison can use the same coordinates in the file as on the window.
    EXPECT_EQ(PixelAt(*(&ClientOf(*Form)), {15, 15}), QColor(0, 128, 128));
    EXPECT_EQ(PixelAt(*(&ClientOf(*Form)), {105, 15}), QColor(255, 0, 0));
    EXPECT_EQ(PixelAt(*(&ClientOf(*Form)), {205, 15}), Picture.pixelColor(205, 15));
}

// Where a label's text is drawn, line by line: the first and last column with any ink in each line's band, and
// the room left of it and right of it. Ink is whatever is not the label's white.
struct TInk {
    // Columns without ink on either side of the line. In a label 200 wide whose ink ends at column
    // 149, the right room is 200 - 1 - 149 = 50.
    int LeftRoom;
    int RightRoom;
};

std::vector<TInk> InkPerLine(TLabel& Label, int LineHeight)
{
    // Ink is told from the background by comparison with white, so the label must have Color =
    // clWhite. The softened edge of a glyph counts as ink too.
    const QImage Drawn = WidgetOf(Label).grab().toImage();
    std::vector<TInk> Lines;
    // Goes through whole bands only and leaves a remainder at the bottom aside. With a height of
    // 60 and lines of 13, the bands start at 0, 13, 26 and 39, as 52 + 13 would pass the end.
    for (int Top = 0; Top + LineHeight <= Drawn.height(); Top += LineHeight) {
        // Starting values that stand for "no ink yet": the first inked pixel lowers First and
        // raises Last, whichever column it is in.
        int First = Drawn.width(), Last = -1;
        for (int Y = Top; Y < Top + LineHeight; ++Y)
            for (int X = 0; X < Drawn.width(); ++X)
                if (Drawn.pixelColor(X, Y) != QColor(Qt::white)) {
                    First = std::min(First, X);
                    Last = std::max(Last, X);
                }
        // A band without ink adds no entry. The result therefore has as many entries as there are
        // lines of text, and blank bands below the text do not count.
        if (Last >= 0)
            Lines.push_back({First, Drawn.width() - 1 - Last});
    }
    return Lines;
}

// Alignment is both the value written into the layout and the name of the test. Check is called
// once for each line of the text.
struct TAlignmentCase {
    const char* Alignment;
    std::function<void(const TInk&)> Check;
};

void PrintTo(const TAlignmentCase& Row, std::ostream* Out)
{
    *Out << Row.Alignment;
}

class LabelAlignment : public testing::TestWithParam<TAlignmentCase> {};

// Two lines of different widths, so that each line is seen placed by its own width and not by the widest one's. The
// glyphs' side bearings leave a pixel or two of room at an edge the line touches.
TEST_P(LabelAlignment, PlacesEachLineOfTheTextByItsOwnWidth)
{
    // The label is wide enough for part of the sentence only, so it breaks into a long line and a
    // short one. AutoSize is off because a label that shrank to its text would leave a line no
    // room to be placed in.
    const auto Form = Load(Layout("  ClientWidth = 400\n  ClientHeight = 200\n  BorderStyle = bsSingle\n",
                                  "  object Aligned: TLabel\n"
                                  "    Left = 20\n    Top = 20\n    Width = 200\n    Height = 60\n"
                                  "    AutoSize = False\n    WordWrap = True\n    Color = clWhite\n"
                                  "    Alignment = " +
                                      std::string(GetParam().Alignment) +
                                      "\n"
                                      "    Caption = 'Őszintén válaszolj minden egyes kérdésre, ő is így tett. Ő!'\n"
                                      "  end\n"));
    ShowActive(WidgetOf(*Form));
    TLabel* Label = Form->Control<TLabel>("Aligned");
    const std::vector<TInk> Lines = InkPerLine(*Label, Label->TextBox().LineHeight);
    // The rest of the test indexes two lines, so the count is asserted first. It depends on the
    // face and its size: if the font of the tests changes, the sentence may have to change too.
    ASSERT_EQ(Lines.size(), 2U);
    // The two rooms together are the label's width less the line's ink, so their difference
    // between the lines is the difference of the lines' widths. If the lines were about equally
    // wide, placing both by the widest would look the same as placing each by its own, and the
    // test would prove nothing.
    ASSERT_GT(std::abs((Lines[0].LeftRoom + Lines[0].RightRoom) - (Lines[1].LeftRoom + Lines[1].RightRoom)), 30)
        << "the two lines are of about the same width";
    for (const TInk& Line : Lines) {
        SCOPED_TRACE(testing::Message() << "room left " << Line.LeftRoom << ", right " << Line.RightRoom);
        GetParam().Check(Line);
    }
}

// Used as the most room, in pixels, at an edge that a line touches, and also as the most by which
// the two rooms of a centred line may differ.
constexpr int Bearing = 2;

// Each check looks at both sides. A line that filled the whole label would touch the expected edge
// under any alignment, so the opposite side must show clear room as well.
INSTANTIATE_TEST_SUITE_P(Label, LabelAlignment,
                         testing::Values(TAlignmentCase{"taLeftJustify",
                                                        [](const TInk& Line) {
                                                            EXPECT_LE(Line.LeftRoom, Bearing);
                                                            EXPECT_GT(Line.RightRoom, 20);
                                                        }},
                                         TAlignmentCase{"taCenter",
                                                        [](const TInk& Line) {
                                                            // Equal room on both sides is not enough by itself,
                                                            // since a line filling the label has that too. The
                                                            // second check makes sure there is room to be
                                                            // shared.
                                                            EXPECT_NEAR(Line.LeftRoom, Line.RightRoom, Bearing);
                                                            EXPECT_GT(Line.LeftRoom, 10);
                                                        }},
                                         TAlignmentCase{"taRightJustify",
                                                        [](const TInk& Line) {
                                                            EXPECT_LE(Line.RightRoom, Bearing);
                                                            EXPECT_GT(Line.LeftRoom, 20);
                                                        }}),
                         [](const testing::TestParamInfo<TAlignmentCase>& Info) {
                             return std::string(Info.param.Alignment);
                         });

TEST(Image, APictureAtMinusOneLeavesTheLastColumnAndRowToTheWindowsColour)
{
    // A picture of 640 by 480 placed at (-1, -1) covers columns 0 to 638 and rows 0 to 478 of a
    // client area of the same size. Column 639 and row 479 stay uncovered and show the window's
    // red. The fixed frame keeps the client at exactly that size.
    const auto Form = Load(Layout("  ClientWidth = 640\n  ClientHeight = 480\n  BorderStyle = bsSingle\n"
                                  "  Color = clRed\n",
                                  "  object Image1: TImage\n"
                                  "    Left = -1\n    Top = -1\n    Width = 640\n    Height = 480\n"
                                  "    Picture = 'pictures/background.png'\n"
                                  "  end\n"));
    ShowActive(WidgetOf(*Form));
    const QImage Picture(":/pictures/background.png");
    const QImage Client = ClientOf(*Form).grab().toImage();
    EXPECT_EQ(Client.pixelColor(639, 200), QColor(255, 0, 0));
    EXPECT_EQ(Client.pixelColor(300, 479), QColor(255, 0, 0));
    // The shift of one pixel also moves the contents: client (0, 0) shows picture (1, 1), and
    // client (638, 478) shows the picture's last pixel, (639, 479). The picture is neither
    // stretched nor moved back into view.
    EXPECT_EQ(Client.pixelColor(0, 0), Picture.pixelColor(1, 1));
    EXPECT_EQ(Client.pixelColor(638, 478), Picture.pixelColor(639, 479));
}

TEST(Image, ACompiledInBitmapReadsAsQtReadsIt)
{
    // Qt's own reader supplies the expected pixels, with the format named so that it is not
    // guessed from the content.
    QImageReader Reader(QStringLiteral(":/pictures/background.bmp"), "bmp");
    // QImage's comparison needs equal formats, so both sides are converted to RGB32 first. What is
    // compared is then the colours and not the way each side stores them.
    const QImage Expected = Reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(Expected.isNull());
    const QPixmap Read = ResourcePixmap(QStringLiteral(":/pictures/background.bmp"));
    EXPECT_EQ(Read.toImage().convertToFormat(QImage::Format_RGB32), Expected);
}

// Pixels are 0xAARRGGBB, row after row from the top. HasAlpha says whether the first byte counts.
struct TPictureRow {
    bool HasAlpha;
    std::vector<std::uint32_t> Pixels; // three by two
};

// Pixels with and without alpha, handed to Qt without a copy: the pixmap keeps them after the picture is gone.
// (Qt keeps no colour for a pixel of no alpha, so the transparent one is black.)
TEST(Image, APicturesPixelsOutliveItInItsPixmap)
{
    // The half-transparent green has channels of 0 or 255 only, so nothing is lost if Qt stores
    // colours multiplied by their alpha: 255 at alpha 128 is stored as 128 and comes back as 255.
    // A colour with values in between could return off by one and fail the exact comparison.
    const TPictureRow Rows[] = {
        {false, {0xFFFF0000U, 0xFF00FF00U, 0xFF0000FFU, 0xFFFFFFFFU, 0xFF102030U, 0xFF000000U}},
        {true, {0xFFFF0000U, 0x8000FF00U, 0xFF0000FFU, 0x00000000U, 0xFF102030U, 0x40000000U}},
    };
    for (const TPictureRow& Row : Rows) {
        QPixmap Pixmap;
        {
            // The inner block ends the picture's life, and with it the last reference the test
            // holds to this vector. The pixels read back below are right only if the pixmap keeps
            // them alive or has its own.
            const TPicture Picture{3, 2, Row.HasAlpha, std::make_shared<std::vector<std::uint32_t>>(Row.Pixels), {}};
            Pixmap = ToQPixmap(Picture);
        }
        ASSERT_EQ(Pixmap.size(), QSize(3, 2));
        EXPECT_EQ(Pixmap.hasAlphaChannel(), Row.HasAlpha);
        const QImage Image = Pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // Pixel (X, Y) is element Y * 3 + X of the row's list, so (1, 1) is element 4.
        for (int Y = 0; Y < 2; ++Y)
            for (int X = 0; X < 3; ++X)
                EXPECT_EQ(Image.pixel(X, Y), Row.Pixels[std::size_t(Y * 3 + X)]) << X << ", " << Y;
    }
}

TEST(Image, APictureOfNoPixelsOrTooFewIsNone)
{
    // Three by two needs six pixels and this has five. The pictures tried are an empty one, one
    // with too few pixels, one of no width although it has pixels, and one with a size but no
    // pixels. Each must count as null and give a null pixmap, so that nothing reads past the end
    // of the vector.
    const auto Five = std::make_shared<std::vector<std::uint32_t>>(5, 0xFF000000U);
    for (const TPicture& Picture : {TPicture{}, TPicture{3, 2, false, Five, {}}, TPicture{0, 2, false, Five, {}},
                                    TPicture{3, 2, false, nullptr, {}}}) {
        EXPECT_TRUE(Picture.IsNull());
        EXPECT_TRUE(ToQPixmap(Picture).isNull());
    }
}

TEST(Image, ATransparentIconKeepsItsAlpha)
{
    // ResourcePicture takes the path as layouts write it and Qt takes it with ":/" in front, so
    // both lines read the same file.
    const std::optional<TPicture> Icon = ResourcePicture("icons/mainicon.xpm");
    ASSERT_TRUE(Icon);
    const QImage Expected = QImage(QStringLiteral(":/icons/mainicon.xpm")).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(Icon->HasAlpha, Expected.hasAlphaChannel());
    EXPECT_EQ(ToQPixmap(*Icon).toImage().convertToFormat(QImage::Format_ARGB32), Expected);
    // A resource that does not exist gives an empty result and no exception. The layout reader
    // turns this kind of failure into a message with a line number, as the case
    // PictureThatDoesNotLoad shows.
    EXPECT_FALSE(ResourcePicture("icons/none.xpm"));
}

// A window with a menu and three buttons, one of them hidden, created in another order than their tab order.
const std::string KeysLayout = "object TestForm: TTestForm\n"
                               "  ClientWidth = 300\n"
                               "  ClientHeight = 200\n"
                               "  BorderStyle = bsSingle\n"
                               "  Menu = MainMenu1\n"
                               "  object MainMenu1: TMainMenu\n"
                               "    object Help1: TMenuItem\n"
                               "      Caption = '&Help'\n"
                               "      object Help2: TMenuItem\n"
                               "        Caption = 'Help'\n"
                               "        OnClick = Clicked\n"
                               "      end\n"
                               "    end\n"
                               "    object Exit1: TMenuItem\n"
                               "      Caption = 'E&xit'\n"
                               "      OnClick = Clicked\n"
                               "    end\n"
                               "  end\n"
                               "  object Label1: TLabel\n"
                               "    Caption = 'Kérdés'\n"
                               "  end\n"
                               "  object Buttonn: TButton\n"
                               "    Left = 10\n    Top = 100\n    Width = 80\n    Height = 30\n"
                               "    Caption = '&Nem'\n    TabOrder = 1\n    OnClick = Clicked\n"
                               "  end\n"
                               "  object Button1: TButton\n"
                               "    Left = 100\n    Top = 100\n    Width = 80\n    Height = 30\n"
                               "    Caption = 'Készen állok!'\n    TabOrder = 0\n    OnClick = Clicked\n"
                               "  end\n"
                               "  object Buttoni: TButton\n"
                               "    Left = 200\n    Top = 100\n    Width = 80\n    Height = 30\n"
                               "    Caption = '&Igen'\n    TabOrder = 2\n    Visible = False\n    OnClick = Clicked\n"
                               "  end\n"
                               "end\n";

// Focused names the button that has the focus as the key arrives, which need not be the one that
// is clicked. Clicks lists the senders expected in order, and an empty list means that the key
// must do nothing.
struct TKeyCase {
    std::string Name;
    std::string Focused;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    std::vector<std::string> Clicks;
};

void PrintTo(const TKeyCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class Keys : public testing::TestWithParam<TKeyCase> {};

TEST_P(Keys, EndInTheSameOnClickAsAMouseClick)
{
    const auto Form = Load(KeysLayout);
    ShowActive(WidgetOf(*Form));
    TButton* Focused = Form->Control<TButton>(GetParam().Focused.c_str());
    // Works only once the window is active. The assertion after it separates a failure to take the
    // focus from a failure to handle the key.
    WidgetOf(*Focused).setFocus();
    ASSERT_TRUE(WidgetOf(*Focused).hasFocus());

    // No wait: a mnemonic, too, has clicked by the time its key is handled.
    QTest::keyClick(&WidgetOf(*Focused), GetParam().Key, GetParam().Modifiers);
    EXPECT_EQ(Form->Clicks, GetParam().Clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Keys,
    testing::Values(TKeyCase{"MnemonicPressesItsButton", "Button1", Qt::Key_N, Qt::AltModifier, {"Buttonn"}},
                    TKeyCase{"MnemonicOfAHiddenButtonDoesNothing", "Button1", Qt::Key_I, Qt::AltModifier, {}},
                    TKeyCase{"ReturnPressesTheFocusedButton", "Buttonn", Qt::Key_Return, Qt::NoModifier, {"Buttonn"}},
                    TKeyCase{"EnterPressesTheFocusedButton", "Button1", Qt::Key_Enter, Qt::KeypadModifier, {"Button1"}},
                    TKeyCase{"SpacePressesTheFocusedButton", "Button1", Qt::Key_Space, Qt::NoModifier, {"Button1"}},
                    TKeyCase{"EscapeDoesNothing", "Button1", Qt::Key_Escape, Qt::NoModifier, {}},
                    TKeyCase{"MnemonicOfACommandOnTheBarRunsIt", "Button1", Qt::Key_X, Qt::AltModifier, {"Exit1"}}),
    [](const testing::TestParamInfo<TKeyCase>& Info) { return Info.param.Name; });

TEST(Keys, TabMovesAlongTheTabOrderPastHiddenButtons)
{
    const auto Form = Load(KeysLayout);
    ShowActive(WidgetOf(*Form));
    // The tab order is Button1, Buttonn, Buttoni, and the last is hidden. The first Tab therefore
    // goes to Buttonn, and the second passes over Buttoni and wraps round to Button1.
    WidgetOf(*Form->Button1).setFocus();
    QTest::keyClick(&WidgetOf(*Form->Button1), Qt::Key_Tab);
    EXPECT_TRUE(WidgetOf(*Form->Control<TButton>("Buttonn")).hasFocus());
    QTest::keyClick(&WidgetOf(*Form->Control<TButton>("Buttonn")), Qt::Key_Tab);
    EXPECT_TRUE(WidgetOf(*Form->Button1).hasFocus());
}

TEST(Keys, AltWithTheMnemonicOfAListOpensIt)
{
    const auto Form = Load(KeysLayout);
    ShowActive(WidgetOf(*Form));
    WidgetOf(*Form->Button1).setFocus();
    QTest::keyClick(&WidgetOf(*Form->Button1), Qt::Key_H, Qt::AltModifier);
    // The list opens as a popup window of its own, so the next key must go to that popup and not
    // to the button. Return then runs the entry the list has highlighted, which is its only one,
    // Help2.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Form->Clicks.empty(); }));
    EXPECT_EQ(Form->Clicks, std::vector<std::string>{"Help2"});
}

TEST(Keys, AMnemonicClicksAsItsKeyGoesDownAndLeavesTheButtonUp)
{
    const auto Form = Load(KeysLayout);
    ShowActive(WidgetOf(*Form));
    WidgetOf(*Form->Button1).setFocus();
    TButton* Buttonn = Form->Control<TButton>("Buttonn");
    // Press and release are sent apart here, where the table above uses a whole keystroke. The
    // click must already be recorded after the press, and the release must not add a second one.
    QTest::keyPress(&WidgetOf(*Form->Button1), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(Form->Clicks, std::vector<std::string>{"Buttonn"});
    // A mnemonic may not leave the button looking pressed while its key is still held, nor click
    // it through a later release.
    EXPECT_FALSE(WidgetOf(*Buttonn).isDown());
    QTest::keyRelease(&WidgetOf(*Form->Button1), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(Form->Clicks, std::vector<std::string>{"Buttonn"});
}

// Which of a window's controls each of its repaints drew, and whether a button was drawn down.
class TRepaintLog : public QObject {
public:
    // The filters go on the window, whose update requests mark the passes, and on the watched
    // widgets, whose paint events say what was drawn. Widgets are logged by their objectName, so
    // the caller must have named them, as ShowButtonAndLabel() does.
    TRepaintLog(QWidget& Window, std::vector<QWidget*> Watched) : Window_(Window), Watched_(std::move(Watched))
    {
        Window_.installEventFilter(this);
        for (QWidget* Widget : Watched_)
            Widget->installEventFilter(this);
    }

    // One line per repaint of the window: the names of the controls drawn in it, a "down" button marked so.
    std::vector<std::string> Passes;
    // What each control drew, in its own coordinates.
    std::map<std::string, QRegion> Drawn;

protected:
    // Qt gathers the parts of a window that need drawing and paints them in answer to one
    // UpdateRequest to the window. The paint events arrive nested inside that request, through
    // this same filter, and collect in Pass_.
    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        if (Object == &Window_ && Event->type() == QEvent::UpdateRequest) {
            Pass_.clear();
            // The request is carried out here, not after the filter returns, so that the paints it
            // causes fall between the clearing of Pass_ and the line added to Passes. Returning
            // Handled then keeps a request already dealt with from being delivered again. The call
            // goes through QObject, where event() is public.
            const bool Handled = Object->event(Event);
            // A request that painted none of the watched widgets adds no entry, so the lists the
            // tests expect need not allow for unrelated repaints.
            if (!Pass_.empty())
                Passes.push_back(Pass_);
            return Handled;
        }
        if (Event->type() == QEvent::Paint) {
            // Regions of several paints are united under the widget's name. A paint outside an
            // UpdateRequest is counted here too, but not in Passes, because the next request
            // clears Pass_ first.
            Drawn[Object->objectName().toStdString()] += static_cast<QPaintEvent*>(Event)->region();
            const auto* Button = qobject_cast<QAbstractButton*>(Object);
            // Names are joined with a space in the order of painting, for example "Label1
            // Button1". The state of the button is taken at the moment it is drawn, which is what
            // tells its pressed look from its released one.
            Pass_ += (Pass_.empty() ? "" : " ") + Object->objectName().toStdString() +
                     (Button && Button->isDown() ? "(down)" : "");
        }
        // Lets the paint go on to the widget, which still has to draw itself.
        return false;
    }

private:
    // The log only refers to the window and must not be used after it. In the tests it is declared
    // after the window and so destroyed before it.
    QWidget& Window_;
    std::vector<QWidget*> Watched_;
    std::string Pass_;
};

// Loads a window with a label and a button that runs Handler, and shows it.
std::unique_ptr<TTestForm> ShowButtonAndLabel(TNotifyEvent Handler)
{
    auto Form = Load(Layout("  ClientWidth = 300\n  ClientHeight = 200\n  BorderStyle = bsSingle\n"));
    // The two controls are set well apart, so that a repaint of one does not take in the other,
    // and the passes name just what really changed.
    Form->Label1->SetBounds(10, 10, 200, 30);
    Form->Button1->SetBounds(10, 100, 100, 30);
    Form->Button1->SetCaption("Igen");
    Form->Button1->OnClick = std::move(Handler);
    // These names are the keys under which TRepaintLog records what is drawn.
    ClientOf(*Form).setObjectName("Client");
    WidgetOf(*Form->Label1).setObjectName("Label1");
    WidgetOf(*Form->Button1).setObjectName("Button1");
    ShowActive(WidgetOf(*Form));
    return Form;
}

// A click's handler changes the window (the next question): that change is drawn first and the button's released
// look after it, for a click of the mouse and of the space bar; a message loop that the handler runs itself (as
// the error box does) draws both.
TEST(Button, AClicksChangeIsDrawnFirstAndTheButtonReleasedAfterIt)
{
    // OwnLoop makes the handler run the event loop itself before it returns. Passes is the list of
    // repaints expected, from the press to the end.
    struct TCase {
        const char* Name;
        bool Mouse;
        bool OwnLoop;
        std::vector<std::string> Passes;
    };
    for (const TCase& Case :
         {TCase{"mouse", true, false, {"Button1(down)", "Label1", "Button1"}},
          TCase{"space bar", false, false, {"Button1(down)", "Label1", "Button1"}},
          TCase{"mouse, the handler's own loop", true, true, {"Button1(down)", "Label1 Button1"}}}) {
        SCOPED_TRACE(Case.Name);
        // Both are declared before the handler is made, because the lambda holds references to
        // them and uses them when the click comes, long after the assignments. Declared in this
        // order, the log is destroyed before the window it watches.
        std::unique_ptr<TTestForm> Form;
        std::unique_ptr<TRepaintLog> Log;
        std::vector<std::string> InOwnLoop;
        Form = ShowButtonAndLabel([&](TObject*) {
            Form->Label1->SetCaption("Következő kérdés");
            if (Case.OwnLoop) {
                // Runs the event loop inside the handler. The copy taken afterwards shows what had
                // been drawn before the handler returned, so a button drawn only after its return
                // is caught.
                QTest::qWait(50);
                InOwnLoop = Log->Passes;
            }
        });
        QWidget& Button = WidgetOf(*Form->Button1);
        Button.setFocus();
        // Made after the window is on the screen, so the window's first drawing is not among the
        // passes.
        Log = std::make_unique<TRepaintLog>(WidgetOf(*Form), std::vector<QWidget*>{&WidgetOf(*Form->Label1), &Button});

        if (Case.Mouse) {
            QTest::mousePress(&Button, Qt::LeftButton);
            QTest::mouseRelease(&Button, Qt::LeftButton);
        } else {
            QTest::keyPress(&Button, Qt::Key_Space);
            QTest::keyRelease(&Button, Qt::Key_Space);
        }
        // Gives the repaints that the click left pending time to run.
        QTest::qWait(50);
        // In the ordinary cases the label and the button come in separate passes, label first.
        // With the handler's own loop they share one pass, "Label1 Button1", since that loop has
        // to show the new text and the released button together.
        EXPECT_EQ(Log->Passes, Case.Passes);
        if (Case.OwnLoop) {
            EXPECT_EQ(InOwnLoop, Case.Passes);
        }
        // A widget with its updates switched off is not painted any more. Whatever holds back the
        // button's drawing during a click must therefore have ended by now.
        EXPECT_TRUE(Button.updatesEnabled());
    }
}

TEST(Button, OneThatItsClickHidesLeavesTheWindowBehind)
{
    std::unique_ptr<TTestForm> Form;
    // Form is captured by reference and read at the click, when the assignment is long done.
    // Hiding the button keeps its widget alive, so the reference below stays valid.
    Form = ShowButtonAndLabel([&](TObject*) { Form->Button1->Hide(); });
    QWidget& Button = WidgetOf(*Form->Button1);
    // Kept from before the click. The place is in the coordinates of the client area, the same
    // ones in which the log records what the client area drew.
    const QRect Place = Button.geometry();
    TRepaintLog Log(WidgetOf(*Form), {&ClientOf(*Form)});

    QTest::mousePress(&Button, Qt::LeftButton);
    // Drops what the press itself caused to be drawn, so that only the repaint after the release
    // can satisfy the check. Without it, an earlier drawing of the client area could pass for the
    // one that fills the button's place.
    Log.Drawn.clear();
    QTest::mouseRelease(&Button, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_TRUE(Log.Drawn["Client"].contains(Place));
    // The button was hidden in the middle of its own click, and it must still have its updates on,
    // or it would stay blank when it is shown again.
    EXPECT_TRUE(Button.updatesEnabled());
}

// A key held down repeats: the server sends the press again and again until the key is let go. One key is one
// click, or a Yes held a moment too long would answer the next question as well.
struct THeldKey {
    // There is no column for the clicks expected, as each row must give one click of Buttonn: by
    // its mnemonic while Button1 has the focus, or by a key pressed on Buttonn itself.
    std::string Name;
    const char* Focused;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
};

class HeldKeys : public testing::TestWithParam<THeldKey> {};

TEST_P(HeldKeys, AKeyHeldDownClicksOnce)
{
    const auto Form = Load(KeysLayout);
    ShowActive(WidgetOf(*Form));
    QWidget* Focused = &WidgetOf(*Form->Control<TButton>(GetParam().Focused));
    Focused->setFocus();
    // The event also carries the text that the key types, and of the keys tested only the space
    // bar is given one.
    const QString Text = GetParam().Key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    // simulateEvent() is used because it can mark a press as a repeat, its last argument here. The
    // sequence is one real press, five repeats without a release between them, and one release.
    QTest::simulateEvent(Focused, true, GetParam().Key, GetParam().Modifiers, Text, false);
    for (int Repeat = 0; Repeat < 5; ++Repeat)
        QTest::simulateEvent(Focused, true, GetParam().Key, GetParam().Modifiers, Text, true);
    QTest::simulateEvent(Focused, false, GetParam().Key, GetParam().Modifiers, Text, false);
    QTest::qWait(150); // longer than Qt's animated click of a mnemonic
    EXPECT_EQ(Form->Clicks, std::vector<std::string>{"Buttonn"});
}

INSTANTIATE_TEST_SUITE_P(Buttons, HeldKeys,
                         testing::Values(THeldKey{"Mnemonic", "Button1", Qt::Key_N, Qt::AltModifier},
                                         THeldKey{"Return", "Buttonn", Qt::Key_Return, Qt::NoModifier},
                                         THeldKey{"Space", "Buttonn", Qt::Key_Space, Qt::NoModifier}),
                         [](const testing::TestParamInfo<THeldKey>& Info) { return Info.param.Name; });

TEST(Keys, AMnemonicThatTwoButtonsShareOnlyMovesTheFocus)
{
    // Both captions put the mnemonic on N, so Alt+N names no single button. Button1, which comes
    // with every Layout(), holds the focus at first and has no mnemonic, so a move of the focus is
    // certain to show.
    const auto Form = Load(Layout("", "  object Buttonn: TButton\n"
                                      "    Left = 10\n    Top = 100\n    Width = 80\n    Height = 30\n"
                                      "    Caption = '&Nem'\n    OnClick = Clicked\n"
                                      "  end\n"
                                      "  object Button2: TButton\n"
                                      "    Left = 100\n    Top = 100\n    Width = 80\n    Height = 30\n"
                                      "    Caption = '&Nagyon'\n    OnClick = Clicked\n"
                                      "  end\n"));
    ShowActive(WidgetOf(*Form));
    WidgetOf(*Form->Button1).setFocus();
    QTest::keyClick(&WidgetOf(*Form->Button1), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(Form->Clicks.empty());
    const QWidget* Focus = QApplication::focusWidget();
    // Either of the two may get the focus, and the test does not bind itself to Qt's choice. What
    // matters is that neither was clicked.
    EXPECT_TRUE(Focus == &WidgetOf(*Form->Control<TButton>("Buttonn")) ||
                Focus == &WidgetOf(*Form->Control<TButton>("Button2")));
}

// Input that reaches a button after its window has gone: the window system queued it while the window was on
// the screen, and a handler hid the window before it arrived.
struct THiddenInputCase {
    // Send is run twice on the same button: once while the window shows, which must give
    // ClicksWhileShown clicks, and once after it is hidden, which must give none.
    std::string Name;
    std::function<void(QWidget&)> Send;
    // How often the same input clicks the button while its window shows.
    int ClicksWhileShown;
};

void PrintTo(const THiddenInputCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

class HiddenButton : public testing::TestWithParam<THiddenInputCase> {};

TEST_P(HiddenButton, TakesNoInputButStillRunsOnClickWhenClickedByCode)
{
    const auto Form = Load(KeysLayout);
    ShowActive(WidgetOf(*Form));
    TButton* Button = Form->Control<TButton>("Buttonn");
    WidgetOf(*Button).setFocus();
    GetParam().Send(WidgetOf(*Button));
    // Proves that the input works at all. Without this, an input that did not reach the button
    // would pass the second half for the wrong reason.
    ASSERT_EQ(Form->Clicks.size(), static_cast<std::size_t>(GetParam().ClicksWhileShown));

    WidgetOf(*Form).hide();
    ASSERT_FALSE(WidgetOf(*Button).isVisible());
    Form->Clicks.clear();
    // The events go straight to the widget and so arrive although its window is hidden, just as
    // late ones would. The button itself has to refuse them.
    GetParam().Send(WidgetOf(*Button));
    EXPECT_TRUE(Form->Clicks.empty());
    // Matters most for the press without a release: a button that took it would be down when its
    // window is shown again, with nothing on the way to let it up.
    EXPECT_FALSE(WidgetOf(*Button).isDown());

    // Refusing input must not disable the button. A click made by the program still runs the
    // handler while the window is hidden.
    WidgetOf(*Button).click();
    EXPECT_EQ(Form->Clicks, std::vector<std::string>{"Buttonn"});
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HiddenButton,
    testing::Values(THiddenInputCase{"MouseClick", [](QWidget& Button) { QTest::mouseClick(&Button, Qt::LeftButton); },
                                     1},
                    // A double click as the window system delivers it: a click, then a second press as a double click.
                    THiddenInputCase{"DoubleClick",
                                     [](QWidget& Button) {
                                         QTest::mouseClick(&Button, Qt::LeftButton);
                                         QTest::mouseDClick(&Button, Qt::LeftButton);
                                         QTest::mouseRelease(&Button, Qt::LeftButton);
                                     },
                                     2},
                    THiddenInputCase{"MousePressWithoutRelease",
                                     [](QWidget& Button) { QTest::mousePress(&Button, Qt::LeftButton); }, 0},
                    THiddenInputCase{"Return", [](QWidget& Button) { QTest::keyClick(&Button, Qt::Key_Return); }, 1},
                    THiddenInputCase{"Space", [](QWidget& Button) { QTest::keyClick(&Button, Qt::Key_Space); }, 1}),
    [](const testing::TestParamInfo<THiddenInputCase>& Info) { return Info.param.Name; });

TEST(HiddenWindow, AClickOnALabelOrPictureCountsForNothing)
{
    // AutoSize is off for the label: it has no caption and would otherwise shrink to no width,
    // leaving nothing to click.
    const auto Form = Load(Layout("  ClientWidth = 300\n  ClientHeight = 200\n",
                                  "  object Label2: TLabel\n"
                                  "    Left = 10\n    Top = 10\n    Width = 80\n    Height = 30\n    AutoSize = False\n"
                                  "    OnClick = Clicked\n"
                                  "  end\n"
                                  "  object Image1: TImage\n"
                                  "    Left = 100\n    Top = 10\n    Width = 80\n    Height = 30\n"
                                  "    OnClick = Clicked\n"
                                  "  end\n"));
    ShowActive(WidgetOf(*Form));
    const std::vector<QWidget*> Clickable{&WidgetOf(*Form->Control<TLabel>("Label2")),
                                          &WidgetOf(*Form->Control<TImage>("Image1"))};
    for (QWidget* Control : Clickable)
        QTest::mouseClick(Control, Qt::LeftButton);
    // Both controls answer clicks while the window shows, which gives the second half its meaning.
    ASSERT_EQ(Form->Clicks, (std::vector<std::string>{"Label2", "Image1"}));

    WidgetOf(*Form).hide();
    for (QWidget* Control : Clickable)
        QTest::mouseClick(Control, Qt::LeftButton);
    // Clicks was not cleared after the first round, so the same two names mean that the second
    // round added nothing.
    EXPECT_EQ(Form->Clicks, (std::vector<std::string>{"Label2", "Image1"}));
}

struct TContrastRow {
    QColor One, Other;
    double Ratio;
};

// WCAG's contrast by relative luminance: the designed pairs of the windows among them.
TEST(Colours, ContrastIsByRelativeLuminance)
{
    // The ratio is the lighter luminance plus 0.05 over the darker plus 0.05. Black has luminance
    // 0 and white 1, so they give 1.05 / 0.05 = 21. Teal's is about 0.170, so black on it gives
    // 0.220 / 0.05, about 4.4. The order of the two colours makes no difference, and equal colours
    // give 1.
    const TContrastRow Rows[] = {
        {Qt::black, Qt::white, 21.0}, // the extremes, either way round
        {Qt::white, Qt::black, 21.0},
        {QColor(128, 128, 128), QColor(128, 128, 128), 1.0},
        {Qt::black, QColor(0, 128, 128), 4.399},            // black on teal
        {QColor(0, 255, 255), QColor(239, 239, 239), 1.09}, // aqua on the light face
        {Qt::black, QColor(50, 50, 50), 1.638},             // black on GTK's dark face
    };
    for (const TContrastRow& Row : Rows)
        EXPECT_NEAR(ContrastRatio(Row.One, Row.Other), Row.Ratio, 0.005)
            << Row.One.name().toStdString() << " on " << Row.Other.name().toStdString();
}

// A desktop theme's dark palette, as GTK's or KDE's dark schemes give it, leaves the system colours of the
// layouts light, with black text on them.
TEST(Colours, TheSystemColoursStayLightWhateverPaletteTheDesktopGives)
{
    // The two arguments are the colours of buttons and of windows, from which Qt derives the other
    // shades. The light text set next completes a palette in which both faces are too dark for
    // black text.
    QPalette Dark(QColor(50, 50, 50), QColor(50, 50, 50));
    Dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    Dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    QApplication::setPalette(Dark);
    // Has to follow setPalette(), as it replaces what the desktop gave. It also leaves the
    // application with the designed palette, so the dark one does not carry over into later tests.
    UseDesignedPalette();
    for (const char* Name : {"clBtnFace", "clWindow"}) {
        const QColor Face = ToQColor(ColorFromName(Name).value_or(TColor{}));
        // The contrast asked for is 4.5. The dark face itself, (50, 50, 50), would reach only
        // 1.638 against black, as the table above has it, so a palette that came through unchanged
        // fails clearly.
        EXPECT_GE(ContrastRatio(Face, Qt::black), 4.5) << Name << " is " << Face.name().toStdString();
        // The text colour is checked too, since a light face with the theme's light text on it
        // would be just as hard to read.
        EXPECT_GE(ContrastRatio(Face, ToQColor(TColor::FromSystem(TSystemColor::WindowText))), 4.5) << Name;
    }
}

// Creates the toolkit once the tests are about to run, so that listing them needs no display.
class TToolkit : public testing::Environment {
public:
    void SetUp() override { Application->Initialize(); }
};

} // namespace

int main(int argc, char** argv)
{
    // Comes first, because it takes GoogleTest's own options out of the arguments, among them the
    // one that only lists the tests.
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes over the environment and deletes it, so it must come from new and must not
    // be deleted here. It has to be added before the tests run, since its SetUp() is what starts
    // the application that the windows need.
    testing::AddGlobalTestEnvironment(new TToolkit);
    return RUN_ALL_TESTS();
}
