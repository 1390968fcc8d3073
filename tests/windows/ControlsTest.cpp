// The Win32 backend's windows and controls as the layouts describe them, in Wine's virtual desktop: a window's place,
// size, frame and colour at 96 dpi and scaled; labels painted with their fonts, colours, alignments and sizes;
// push buttons with their mnemonics; pictures painted unscaled and clipped; the main menu and its commands.
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/Button.h"
#include "forms/win32/Dpi.h"
#include "forms/win32/FormWindow.h"
#include "forms/win32/Image.h"
#include "forms/win32/Label.h"
#include "forms/win32/Menu.h"

#include "Desktop.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Captured pixels are compared as 0xRRGGBB without an alpha byte. Teal is the colour PlainForm
// gives its client area unless told otherwise, so finding it means that nothing was painted over
// the form there.
constexpr std::uint32_t Teal = 0x008080;
constexpr std::uint32_t Gray = 0x808080;
constexpr std::uint32_t Black = 0x000000;
constexpr std::uint32_t Yellow = 0xFFFF00;
// The layouts' EASTEUROPE_CHARSET, which <windows.h> makes a number.
constexpr auto CentralEuropean = static_cast<TFontCharset>(EASTEUROPE_CHARSET);

// A window system whose windows' messages go to their TFormWindows, as the program's do.
class TWin32ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Of the four callbacks only Message is set, so what a test sees comes from the forms' and
        // controls' own message handling and not from application code.
        System = std::make_unique<Win32::TWindowSystem>(
            L"Project1", nullptr,
            Win32::TWindowSystem::TCallbacks{
                .Activated = {}, .CloseRequested = {}, .Message = Win32::FormMessage, .Arrow = {}});
    }
    void TearDown() override
    {
        // The forms go before the window system, because each was built on *System. The controls
        // are locals of the test bodies and so are gone before either.
        Forms.clear();
        System.reset();
    }

    // The fixture owns the form and the caller gets a reference, which stays good until TearDown.
    // A test may therefore make several forms, or put local controls on one, without destroying it
    // itself.
    Win32::TFormWindow& MakeForm(const Win32::TFormDesign& Design, Win32::TMenuBar* Menu = nullptr, UINT Dpi = 96)
    {
        Forms.push_back(std::make_unique<Win32::TFormWindow>(*System, Design, Menu, Dpi));
        return *Forms.back();
    }

    // A window with no title-bar buttons at the top-left of the desktop, its client area 400 by 300 in that colour.
    Win32::TFormWindow& PlainForm(TColor Color = TColor::FromRgb(0, 128, 128), UINT Dpi = 96)
    {
        return MakeForm({L"Form", bsSingle, 0, 40, 40, 400, 300, false, Color}, nullptr, Dpi);
    }

    // Tests that read pixels or the focus call this first. After any later change that should
    // repaint they call Settle again and take a new capture.
    void Show(Win32::TFormWindow& Form)
    {
        System->Show(Form.Handle());
        Desktop::Settle(*System);
    }

    // Declared before Forms, so the reverse order of member destruction matches the order TearDown
    // keeps.
    std::unique_ptr<Win32::TWindowSystem> System;
    // Held by pointer, so that references handed out earlier survive when the vector grows, as in
    // the tests that make one form for each density.
    std::vector<std::unique_ptr<Win32::TFormWindow>> Forms;
};

// Expected is a RECT in type only: left and top are the corner, but right and bottom hold a width
// and a height. {318, 246, 960, 720} means a window at 318,246 with a client area of 960 by 720,
// not one that ends at 960.
struct TPlaceCase {
    const char* Name;
    Win32::TFormDesign Design;
    bool Menu;
    UINT Dpi;
    // The outer corner scaled (which the desktop of 1024 by 768 may not hold at 150 percent and more) and, for a
    // designed outer size, the outer size, else the client size.
    RECT Expected;
};

// Without this GoogleTest would print the bytes of the row when a check fails.
void PrintTo(const TPlaceCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

// The fixture is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class TWin32FormPlaceTest : public TWin32ControlsTest, public ::testing::WithParamInterface<TPlaceCase> {};

// Wine draws every frame at the system's density (96 dpi here), whatever the window's: a window of another density
// is checked for its corner and its outer size, which the layer sets, and its client size only where the frame
// around it is drawn at its own density, as Windows does.
TEST_P(TWin32FormPlaceTest, PlaceAndSizeAreTheDesignedScaled)
{
    const TPlaceCase& Row = GetParam();
    Win32::TMenuBar Menu;
    Menu.Add(nullptr, L"E&xit");
    // The menu is attached when the window is made, so a row with a menu also checks that the bar
    // takes nothing from the designed client height.
    Win32::TFormWindow& Form = MakeForm(Row.Design, Row.Menu ? &Menu : nullptr, Row.Dpi);
    Show(Form);
    RECT Outer;
    GetWindowRect(Form.Handle(), &Outer);
    RECT Client;
    GetClientRect(Form.Handle(), &Client);
    // The designed corner scaled, moved inside the desktop's work area where the window would run past it.
    RECT Work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &Work, 0);
    // The limit depends on the outer size, and for a window designed by its client size that
    // includes a frame which the row does not know. The real outer size is therefore measured
    // first and put together with the row's corner to find where the window should be.
    const TPoint Corner =
        PlacedInside(Bounds(Row.Expected.left, Row.Expected.top, Outer.right - Outer.left, Outer.bottom - Outer.top),
                     {static_cast<int>(Work.left), static_cast<int>(Work.top), static_cast<int>(Work.right),
                      static_cast<int>(Work.bottom)});
    EXPECT_EQ(Outer.left, Corner.X);
    EXPECT_EQ(Outer.top, Corner.Y);
    // A check that does not rest on PlacedInside. BonusWindowAt200Percent would run from 666 to
    // 666 + 870 = 1536; on a work area 1024 wide its right edge must be 1024, which puts its left
    // edge at 154.
    if (Row.Expected.left + (Outer.right - Outer.left) > Work.right) {
        EXPECT_EQ(Outer.right, Work.right) << "moved inside, as little as it must";
    }
    if (Row.Design.OuterSize) {
        EXPECT_EQ(Outer.right - Outer.left, Row.Expected.right);
        EXPECT_EQ(Outer.bottom - Outer.top, Row.Expected.bottom);
    } else if (Row.Dpi == Win32::SystemDpi()) {
        // A client rectangle starts at 0,0, so its right and bottom are its width and height and
        // compare directly with the row's.
        EXPECT_EQ(Client.right, Row.Expected.right);
        EXPECT_EQ(Client.bottom, Row.Expected.bottom);
    }
    // For a row designed by its client size at another density than the system's, this is the one
    // check made of the size.
    EXPECT_GT(Client.right, 0);
}

// The scaled numbers round halves up: at 150 percent the bonus window's 333, 171 and 435 give
// 499.5, 256.5 and 652.5, expected as 500, 257 and 653.
INSTANTIATE_TEST_SUITE_P(
    Windows, TWin32FormPlaceTest,
    ::testing::Values(
        TPlaceCase{"MainWindowWithItsMenu",
                   {L"Kvirbel", bsSingle, biSystemMenu | biMinimize, 212, 164, 640, 480, false},
                   true,
                   96,
                   {212, 164, 640, 480}},
        TPlaceCase{"MainWindowAt150Percent",
                   {L"Kvirbel", bsSingle, biSystemMenu | biMinimize, 212, 164, 640, 480, false},
                   true,
                   144,
                   {318, 246, 960, 720}},
        TPlaceCase{"HelpWindowWithoutButtons",
                   {L"Help:", bsSingle, 0, 328, 296, 389, 202, false},
                   false,
                   96,
                   {328, 296, 389, 202}},
        TPlaceCase{"ResultWindowByItsOuterSize",
                   {L"Eredmény", bsSizeable, 0, 366, 134, 435, 300, true},
                   false,
                   96,
                   {366, 134, 435, 300}},
        TPlaceCase{"BonusWindowAt150Percent",
                   {L"BONUS!", bsSizeable, biSystemMenu | biMinimize | biMaximize, 333, 171, 435, 300, true},
                   false,
                   144,
                   {500, 257, 653, 450}},
        TPlaceCase{"BonusWindowAt200Percent",
                   {L"BONUS!", bsSizeable, biSystemMenu | biMinimize | biMaximize, 333, 171, 435, 300, true},
                   false,
                   192,
                   {666, 342, 870, 600}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TWin32ControlsTest, WindowHasItsCaptionFrameAndIcon)
{
    Win32::TFormWindow& Form =
        MakeForm({L"Eredmény", bsSizeable, biSystemMenu | biMinimize | biMaximize, 10, 10, 435, 300, true});
    // Pixels are 0xAARRGGBB, so this is red with full alpha. The alpha matters because the icon is
    // turned back into a picture below and compared with its alpha byte.
    const std::vector<std::uint32_t> Red(16 * 16, 0xFFFF0000);
    Form.SetIcon({16, 16, false, std::make_shared<const std::vector<std::uint32_t>>(Red), {}});
    wchar_t Caption[32]{};
    GetWindowTextW(Form.Handle(), Caption, 32);
    EXPECT_STREQ(Caption, L"Eredmény");
    const auto Style = static_cast<DWORD>(GetWindowLongW(Form.Handle(), GWL_STYLE));
    EXPECT_TRUE(Style & WS_THICKFRAME);
    EXPECT_TRUE(Style & WS_MAXIMIZEBOX);
    // The caption and the styles are read before the window is shown, but the owner only after it,
    // since the check holds from then on.
    Show(Form);
    EXPECT_EQ(GetWindow(Form.Handle(), GW_OWNER), System->ApplicationWindow()) << "once shown, also under Wine";
    auto* Icon = reinterpret_cast<HICON>(SendMessageW(Form.Handle(), WM_GETICON, ICON_SMALL, 0));
    // Both steps from here to the pixels must succeed before the next can be tried, hence ASSERT:
    // a null icon has no picture, and an empty optional must not be dereferenced.
    ASSERT_NE(Icon, nullptr);
    const std::optional<TPicture> Back = Win32::PictureOfIcon(Icon);
    ASSERT_TRUE(Back);
    EXPECT_EQ(Back->Width, 16);
    EXPECT_EQ((*Back->Pixels)[0], 0xFFFF0000u) << "opaque red, as given";
}

TEST_F(TWin32ControlsTest, ClientAreaIsFilledWithTheWindowsColour)
{
    Win32::TFormWindow& Form = PlainForm();
    Show(Form);
    const Desktop::TCapture Shown(Form.Handle());
    // The count must equal the whole area, so a single pixel of another colour fails the test.
    EXPECT_EQ(Shown.Count({0, 0, Shown.Width(), Shown.Height()}, Teal), Shown.Width() * Shown.Height());
    // The test does not invalidate the window itself: SetColor has to bring about the repaint.
    Form.SetColor(TColor::FromRgb(255, 255, 0));
    Desktop::Settle(*System);
    EXPECT_EQ(Desktop::TCapture(Form.Handle()).At(200, 150), Yellow) << "repainted";
}

// A picture of that size whose every pixel tells its place: red the column, green the row, blue 0x40.
TPicture Gradient(int Width, int Height)
{
    // Filled row by row, as TPicture's pixels are read. Red and green keep the low eight bits of
    // the place, so they repeat after 256: column 350 has the red of column 94, 0x5E.
    auto Pixels = std::make_shared<std::vector<std::uint32_t>>();
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Pixels->push_back(0xFF000040u | static_cast<std::uint32_t>((X & 0xFF) << 16 | (Y & 0xFF) << 8));
    return {Width, Height, false, Pixels, {}};
}

TEST_F(TWin32ControlsTest, PictureIsDrawnUnscaledFromItsTopLeftAndClipped)
{
    Win32::TFormWindow& Form = PlainForm();
    // As the main window's background: one pixel beyond the top and left edges, the size of the client area.
    Win32::TImageArea Background(Form);
    Background.SetPicture(Gradient(400, 300));
    // Shifted by one, the picture covers columns -1 to 398 and rows -1 to 298. Client pixel x,y
    // shows picture pixel x+1,y+1, and column 399 and row 299 keep the form's colour.
    Background.SetBounds(-1, -1, 400, 300);
    // A picture larger than its control, which shows its top-left part.
    Win32::TImageArea Clipped(Form);
    Clipped.SetPicture(Gradient(100, 100));
    // Covers 300 to 349 across and 10 to 59 down. The picture is twice as large each way, so
    // drawing it without clipping would show at row 60, and shrinking it to fit would change the
    // pixel at 349,59.
    Clipped.SetBounds(300, 10, 50, 50);
    Show(Form);
    const Desktop::TCapture Shown(Form.Handle());
    EXPECT_EQ(Shown.At(0, 0), 0x010140u) << "the picture's pixel at 1,1";
    EXPECT_EQ(Shown.At(200, 100), 0xC96540u) << "the picture's pixel at 201,101";
    EXPECT_EQ(Shown.At(399, 299), Teal) << "the last column and row are not covered";
    EXPECT_EQ(Shown.At(300 + 49, 10 + 49), 0x313140u) << "the clipped picture's own pixel at 49,49";
    EXPECT_EQ(Shown.At(300 + 49, 10 + 50), 0x5E3D40u) << "below its control the background's pixel at 350,61";
    Clipped.SetVisible(false);
    Desktop::Settle(*System);
    // Client pixel 310,20 is the background's 311,21: 311 - 256 = 55 = 0x37 for red and 21 = 0x15
    // for green. Hiding the upper picture must repaint what it covered.
    EXPECT_EQ(Desktop::TCapture(Form.Handle()).At(300 + 10, 10 + 10), 0x371540u) << "the background under it";
}

TEST_F(TWin32ControlsTest, PictureIsEnlargedWithTheWindowOnADenserDisplay)
{
    Win32::TFormWindow& Form = PlainForm(TColor::FromRgb(0, 128, 128), 192);
    Win32::TImageArea Picture(Form);
    Picture.SetPicture(Gradient(40, 40));
    // Design units: at 192 dpi the control covers device pixels 20 to 99 each way.
    Picture.SetBounds(10, 10, 40, 40);
    Show(Form);
    const Desktop::TCapture Shown(Form.Handle());
    // Device pixel 60 is 40 into the control, which is 20 = 0x14 in the picture. The mask drops
    // the low four bits of each channel, so a stretch that blends neighbouring pixels still passes
    // while the value stays between 0x10 and 0x1F.
    EXPECT_EQ(Shown.At(20 + 40, 20 + 40) & 0xF0F0F0, 0x141440u & 0xF0F0F0)
        << "the pixel at 20,20 of the picture at twice its size, near enough";
    // Device pixel 99 belongs to picture pixel 39 = 0x27, which the mask turns into 0x20.
    EXPECT_EQ(Shown.At(20 + 79, 20 + 79) & 0xF0F0F0, 0x202040u & 0xF0F0F0) << "its last pixel, near enough";
    EXPECT_EQ(Shown.At(20 + 81, 20 + 20), Teal);
}

// A label of the common part shown by a label window of its own in a window of the test's: the label keeps the
// properties and its text box, the window reads them.
struct TShownLabel {
    explicit TShownLabel(Win32::TFormWindow& Form) : Window(Form, Label) {}

    // After the label's properties have changed.
    void Show()
    {
        // The window takes over the label's properties when Changed is called. A test that alters
        // the label after this must call Changed again, or it would measure the old state.
        Window.Changed();
        Window.SetVisible(true);
    }
    // The window's place and size in its form's client area, in device pixels.
    RECT Place() const
    {
        RECT Bounds;
        GetWindowRect(Window.Handle(), &Bounds);
        // GetWindowRect answers in screen coordinates. The rectangle is converted as two points,
        // its corners, to the client area of the parent, where the label's bounds are given.
        MapWindowPoints(nullptr, GetParent(Window.Handle()), reinterpret_cast<POINT*>(&Bounds), 2);
        return Bounds;
    }

    // The order of these three members matters: Label is built on Owner and Window on Label, and
    // they are destroyed the other way round, so the window does not outlive the label it reads.
    TForm Owner{nullptr};
    TLabel Label{Owner};
    Win32::TLabelWindow Window;
};

struct TLabelCase {
    const char* Name;
    TAlignment Alignment;
    // Where the ink of "Kérdés" must start and end within the 300 pixels of the label, roughly.
    int InkFrom;
    // Both limits count from the label's left edge and are inclusive, so 299 is the last column of
    // the box.
    int InkTo;
};

void PrintTo(const TLabelCase& Row, std::ostream* Out)
{
    *Out << Row.Name;
}

class TWin32LabelAlignmentTest : public TWin32ControlsTest, public ::testing::WithParamInterface<TLabelCase> {};

TEST_P(TWin32LabelAlignmentTest, TextLiesWhereItsAlignmentPutsIt)
{
    Win32::TFormWindow& Form = PlainForm();
    TShownLabel Shown(Form);
    TLabel& Label = Shown.Label;
    // With auto-sizing the box would shrink to the text and leave no room in which the alignment
    // could show.
    Label.SetAutoSize(false);
    Label.SetBounds(20, 20, 300, 40);
    Label.SetFont({"Times New Roman", 24, fsBold, TColor::FromRgb(0, 0, 0), CentralEuropean});
    Label.SetColor(TColor::FromRgb(128, 128, 128));
    Label.SetAlignment(GetParam().Alignment);
    Label.SetCaption("Kérdés");
    Shown.Show();
    Show(Form);
    const Desktop::TCapture Picture(Form.Handle());
    int First = -1;
    int Last = -1;
    for (int X = 20; X < 320; ++X)
        if (Picture.Count({X, 20, X + 1, 60}, Black) > 0) {
            // First is set once, at the first column with ink, while Last follows each later one.
            // With no ink at all First stays -1 and fails the lower limit in all three rows, so a
            // label without text cannot pass.
            First = First < 0 ? X - 20 : First;
            Last = X - 20;
        }
    // The limits leave room for differences between fonts: centred, 75 pixels of text in 300 lie
    // at about 112 to 187, within 90 to 210; right-justified they start at about 225, above 200.
    EXPECT_GE(First, GetParam().InkFrom);
    EXPECT_LE(Last, GetParam().InkTo);
    EXPECT_EQ(Picture.At(20, 20), Gray) << "its own background";
    // 319,59 is the last pixel inside the box, and 320,60 below is the first one diagonally
    // outside it.
    EXPECT_EQ(Picture.At(20 + 299, 20 + 39), Gray);
    EXPECT_EQ(Picture.At(20 + 300, 20 + 40), Teal) << "nothing beyond its box";
}

// "Kérdés" in 24-pixel bold Times is about 75 pixels wide.
INSTANTIATE_TEST_SUITE_P(Alignments, TWin32LabelAlignmentTest,
                         ::testing::Values(TLabelCase{"Left", taLeftJustify, 0, 100},
                                           TLabelCase{"Centre", taCenter, 90, 210},
                                           TLabelCase{"Right", taRightJustify, 200, 299}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(TWin32ControlsTest, AutoSizedLabelTakesTheSizeOfItsTextBoxAndKeepsItsCornerAtEveryDensity)
{
    for (const UINT Dpi : {96u, 144u}) {
        SCOPED_TRACE(Dpi);
        Win32::TFormWindow& Form = PlainForm(TColor::FromRgb(0, 128, 128), Dpi);
        TShownLabel Score(Form);
        Score.Label.SetFont({"Times New Roman", 19, 0, TColor::FromRgb(255, 255, 0), CentralEuropean});
        // The label sizes itself, so the width and height given here do not last; the corner does.
        Score.Label.SetBounds(221, 47, 50, 21);
        Score.Label.SetCaption("Label4");
        Score.Show();
        // Measured with the longer caption and kept as a number, because the next caption changes
        // the window's size.
        const int Designed = Score.Place().right - Score.Place().left;
        Score.Label.SetCaption("123");
        Score.Window.Changed();
        const RECT Scored = Score.Place();
        // The text box is in design pixels, the window in device pixels, so the two agree only
        // after scaling.
        const TSize Box = Score.Label.TextBox().Size;
        EXPECT_EQ(Scored.left, Win32::Scaled(221, Dpi));
        EXPECT_EQ(Scored.top, Win32::Scaled(47, Dpi));
        EXPECT_LT(Scored.right - Scored.left, Designed) << "a shorter text, a narrower label";
        EXPECT_EQ(Scored.right - Scored.left, Win32::Scaled(Box.Width, Dpi));
        EXPECT_EQ(Scored.bottom - Scored.top, Win32::Scaled(Box.Height, Dpi));
        EXPECT_GT(Box.Height, 19) << "a whole cell high, taller than the 19 pixels of the font";
        // The label's own bounds have followed the text too, and stay in design pixels at both
        // densities.
        EXPECT_EQ(Score.Label.BoundsRect(), Bounds(221, 47, Box.Width, Box.Height));
    }
}

TEST_F(TWin32ControlsTest, WordWrappedLabelBreaksWithinItsDesignedWidth)
{
    Win32::TFormWindow& Form = PlainForm();
    TShownLabel Intro(Form);
    Intro.Label.SetFont({"Times New Roman", 29, fsBold, TColor::FromRgb(0, 0, 0), CentralEuropean});
    Intro.Label.SetWordWrap(true);
    Intro.Label.SetAlignment(taCenter);
    // Auto-sizing is left on: 510 is the width at which lines break, while the final size comes
    // from the wrapped text.
    Intro.Label.SetBounds(64, 48, 510, 128);
    Intro.Label.SetCaption(
        "     Kvirbel 3.0   Írta: Rokvan Király. A kérdések kitalálásában segítettek: Pálinkás Jenő, "
        "Sörös Zsuzsi és Füstös Tihamér. Helyesírás-ellenőrzés: a szomszéd macskája.");
    Intro.Show();
    const RECT Bounds = Intro.Place();
    EXPECT_EQ(Bounds.left, 64);
    EXPECT_EQ(Bounds.top, 48);
    EXPECT_LE(Bounds.right - Bounds.left, 510);
    // The lower limit catches a label that breaks far too early, which the limit of 510 alone
    // would let through.
    EXPECT_GT(Bounds.right - Bounds.left, 400);
    EXPECT_GE(Bounds.bottom - Bounds.top, 4 * 29) << "four lines or more";
    // Room for seven characters and the terminator: the five leading spaces and "Kv". It also
    // shows that the spaces are kept.
    wchar_t Read[8]{};
    GetWindowTextW(Intro.Window.Handle(), Read, 8);
    EXPECT_STREQ(Read, L"     Kv") << "the text is the static window's, for screen readers";
}

TEST_F(TWin32ControlsTest, FixedLabelKeepsItsBoxAndClipsItsText)
{
    Win32::TFormWindow& Form = PlainForm();
    TShownLabel Question(Form);
    Question.Label.SetAutoSize(false);
    Question.Label.SetWordWrap(true);
    Question.Label.SetColor(TColor::FromRgb(128, 128, 128));
    Question.Label.SetFont({"Times New Roman", 24, fsBold, TColor::FromRgb(0, 0, 0), CentralEuropean});
    // One line of the 24-pixel font fits into 30 pixels, but the caption needs several at a width
    // of 100, so there is text to cut off.
    Question.Label.SetBounds(20, 20, 100, 30);
    Question.Label.SetCaption("Nevettél-e valaha más ember balszerencséjén?");
    Question.Show();
    const RECT Bounds = Question.Place();
    EXPECT_EQ(Bounds.right - Bounds.left, 100);
    EXPECT_EQ(Bounds.bottom - Bounds.top, 30);
    Show(Form);
    const Desktop::TCapture Shown(Form.Handle());
    // Some ink must be inside the box, or the zero below would also hold for a label that paints
    // no text.
    EXPECT_GT(Shown.Count({20, 20, 120, 50}, Black), 0);
    EXPECT_EQ(Shown.Count({20, 50, 120, 120}, Black), 0) << "clipped at the bottom edge";
}

TEST_F(TWin32ControlsTest, TransparentLabelShowsWhatLiesUnderIt)
{
    Win32::TFormWindow& Form = PlainForm();
    Win32::TImageArea Picture(Form);
    Picture.SetPicture(Gradient(200, 200));
    Picture.SetBounds(0, 0, 200, 200);
    TShownLabel Over(Form);
    Over.Label.SetTransparent(true);
    Over.Label.SetFont({"Arial", 16, 0, TColor::FromRgb(0, 0, 0), CentralEuropean});
    // No size is given, as the auto-sizing label finds its own from the caption.
    Over.Label.SetBounds(150, 20, 0, 0);
    Over.Label.SetCaption("Űr");
    Over.Show();
    Show(Form);
    const Desktop::TCapture Shown(Form.Handle());
    // The right edge of a RECT is exclusive, so the last column is right - 1. The picture lies at
    // 0,0, so client coordinates are the picture's own, and below 200 the gradient does not
    // repeat.
    const RECT Bounds = Over.Place();
    // The picture's pixel where the label lies but its text does not: its top-right corner over the picture, and
    // beyond the picture's edge the window's colour.
    EXPECT_EQ(Shown.At(Bounds.right - 1, Bounds.top), 0x000040u | static_cast<std::uint32_t>((Bounds.right - 1) << 16) |
                                                          static_cast<std::uint32_t>(Bounds.top << 8));
    // From 195 the label straddles the picture's edge at 200, so one label has two different
    // things under it.
    Over.Label.SetBounds(195, 20, 0, 0);
    Over.Window.Changed();
    Desktop::Settle(*System);
    const Desktop::TCapture Moved(Form.Handle());
    const RECT Across = Over.Place();
    // If the label ended within the picture, the pixel checked next would not be beyond the edge,
    // so the test stops here.
    ASSERT_GT(Across.right, 200);
    EXPECT_EQ(Moved.At(Across.right - 1, Across.top), Teal);
}

// Two opaque labels that overlap, as "A te züllöttséged értéke:" and the score could: the later one in the layout
// lies over the earlier one, its background and its text whole.
TEST_F(TWin32ControlsTest, LaterLabelIsDrawnOverAnEarlierOne)
{
    Win32::TFormWindow& Form = PlainForm();
    TShownLabel Earlier(Form);
    TShownLabel Later(Form);
    Earlier.Label.SetColor(TColor::FromRgb(128, 128, 128));
    Earlier.Label.SetAutoSize(false);
    Earlier.Label.SetBounds(20, 20, 120, 30);
    Later.Label.SetColor(TColor::FromRgb(255, 255, 0));
    Later.Label.SetAutoSize(false);
    // The earlier label covers columns 20 to 139 and this one 100 to 179: column 60 belongs to the
    // first alone, and column 120 to both.
    Later.Label.SetBounds(100, 20, 80, 30);
    Earlier.Show();
    Later.Show();
    Show(Form);
    const Desktop::TCapture Shown(Form.Handle());
    EXPECT_EQ(Shown.At(60, 30), Gray);
    EXPECT_EQ(Shown.At(120, 30), Yellow) << "where the two overlap";
}

// The controls lie over one another as the class library paints them, whatever order the focus goes in: a button
// over the buttons made before it and over every label, a label only over the labels made before it. Tab follows the
// tab order all the same.
TEST_F(TWin32ControlsTest, ControlsLieInTheOrderOfTheirMaking)
{
    Win32::TFormWindow& Form = PlainForm();
    Win32::TButtonWindow First(Form);
    TShownLabel Earlier(Form);
    Win32::TButtonWindow Second(Form);
    TShownLabel Later(Form);
    // The opposite of the order in which the buttons were made, so the focus checks below cannot
    // pass by the order of making.
    Form.SetTabOrder({Second.Handle(), First.Handle()});
    std::vector<HWND> FromTheTop;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one beneath it, so the list runs from
    // top to bottom. Hidden children are in it too, which is why it can be read before anything is
    // shown.
    for (HWND Child = GetWindow(Form.Handle(), GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT))
        FromTheTop.push_back(Child);
    EXPECT_EQ(FromTheTop,
              (std::vector<HWND>{Second.Handle(), First.Handle(), Later.Window.Handle(), Earlier.Window.Handle()}));
    First.SetBounds(20, 200, 80, 30);
    Second.SetBounds(120, 200, 80, 30);
    First.SetVisible(true);
    Second.SetVisible(true);
    Show(Form);
    EXPECT_EQ(GetFocus(), Second.Handle()) << "the first in tab order";
    Desktop::Type(*System, {{VK_TAB}});
    EXPECT_EQ(GetFocus(), First.Handle()) << "Tab";
    Desktop::Type(*System, {{VK_SHIFT, VK_TAB}});
    EXPECT_EQ(GetFocus(), Second.Handle()) << "Shift+Tab";
}

TEST_F(TWin32ControlsTest, ButtonsPressByClickMnemonicAndEnterButHiddenOnesDoNot)
{
    Win32::TFormWindow& Form = PlainForm();
    Win32::TButtonWindow No(Form);
    Win32::TButtonWindow Yes(Form);
    std::vector<std::string> Pressed;
    No.OnClick = [&] { Pressed.push_back("Nem"); };
    Yes.OnClick = [&] { Pressed.push_back("Igen"); };
    No.SetCaption(L"&Nem");
    Yes.SetCaption(L"&Igen");
    No.SetBounds(64, 200, 113, 48);
    Yes.SetBounds(248, 200, 113, 49);
    No.SetVisible(true);
    // The hidden button is in the tab order from the start, so it can be reached as soon as it is
    // made visible.
    Form.SetTabOrder({No.Handle(), Yes.Handle()});
    Show(Form);
    EXPECT_EQ(GetFocus(), No.Handle()) << "the first in tab order";
    Desktop::Type(*System, {{VK_MENU, 'I'}});
    EXPECT_TRUE(Pressed.empty()) << "Alt+I while \"&Igen\" is hidden";
    Yes.SetVisible(true);
    Desktop::Type(*System, {{VK_MENU, 'I'}, {VK_TAB}, {VK_RETURN}});
    SendMessageW(No.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Pressed, (std::vector<std::string>{"Igen", "Nem", "Nem"}))
        << "Alt+I, then Tab from \"&Igen\" round to \"&Nem\" and Enter, then a click";
    // Windows' dialog handling usually gives the button with the focus the default style. This one
    // has had the focus and lost it again, and must still be a plain push button.
    const auto Style = static_cast<DWORD>(GetWindowLongW(Yes.Handle(), GWL_STYLE));
    EXPECT_EQ(Style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON)) << "never a default button";
    EXPECT_EQ(Yes.Caption(), L"&Igen");
}

TEST_F(TWin32ControlsTest, ButtonTakesItsFontScaledAndItsBoundsScaled)
{
    for (const UINT Dpi : {96u, 144u, 192u}) {
        Win32::TFormWindow& Form = PlainForm(TColor::FromRgb(0, 128, 128), Dpi);
        Win32::TButtonWindow Start(Form);
        Start.SetFont({"Times New Roman", 23, fsBold, TColor::FromRgb(0, 0, 0), CentralEuropean});
        Start.SetBounds(222, 11, 211, 42);
        LOGFONTW Font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Start.Handle(), WM_GETFONT, 0, 0)), sizeof Font, &Font);
        // A negative lfHeight asks for the height of the characters without the internal leading;
        // a positive one would mean the whole cell and give smaller letters. At 192 dpi the
        // expected value is -46.
        EXPECT_EQ(Font.lfHeight, -Win32::Scaled(23, Dpi)) << Dpi;
        RECT Bounds;
        GetWindowRect(Start.Handle(), &Bounds);
        EXPECT_EQ(Bounds.right - Bounds.left, Win32::Scaled(211, Dpi)) << Dpi;
        EXPECT_EQ(Bounds.bottom - Bounds.top, Win32::Scaled(42, Dpi)) << Dpi;
    }
}

TEST_F(TWin32ControlsTest, ResizableWindowSmallerThanItsControlsScrollsThem)
{
    Win32::TFormWindow& Form = MakeForm({L"Eredmény", bsSizeable, 0, 40, 40, 435, 300, true});
    Win32::TButtonWindow Ok(Form);
    // The button ends at 176 + 75 = 251 across and 219 + 30 = 249 down. That fits into the window
    // of 435 by 300, but not into the 200 by 150 it gets below, so both scroll bars are needed.
    Ok.SetBounds(176, 219, 75, 30);
    Ok.SetVisible(true);
    Show(Form);
    // Read afresh at each call, since the scroll bars come and go as style bits of the same
    // window.
    auto Style = [&] { return static_cast<DWORD>(GetWindowLongW(Form.Handle(), GWL_STYLE)); };
    // In the form's client coordinates, so the result changes when the controls are scrolled but
    // not when the window moves.
    auto Place = [&] {
        RECT Bounds;
        GetWindowRect(Ok.Handle(), &Bounds);
        MapWindowPoints(nullptr, Form.Handle(), reinterpret_cast<POINT*>(&Bounds), 2);
        return Bounds;
    };
    EXPECT_FALSE(Style() & (WS_HSCROLL | WS_VSCROLL)) << "at its designed size the controls fit";
    SetWindowPos(Form.Handle(), nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    Desktop::Settle(*System);
    EXPECT_TRUE(Style() & WS_HSCROLL);
    EXPECT_TRUE(Style() & WS_VSCROLL);
    EXPECT_EQ(Place().left, 176) << "the controls keep their places until scrolled";
    SendMessageW(Form.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
    // SB_BOTTOM and SB_RIGHT have the same value, so for the horizontal bar this means the right
    // end.
    SendMessageW(Form.Handle(), WM_HSCROLL, SB_BOTTOM, 0);
    RECT Client;
    // Taken while both bars are shown, so the client area is what they leave free.
    GetClientRect(Form.Handle(), &Client);
    EXPECT_EQ(Place().bottom, Client.bottom) << "scrolled to the end, the last control's edge is the client area's";
    EXPECT_EQ(Place().right, Client.right);
    EXPECT_EQ(Place().bottom - Place().top, 30) << "and keeps its size";
    // The window grows while it is still scrolled to the end. When the bars go, the offset must go
    // as well, or the button would stay shifted with no means to bring it back.
    SetWindowPos(Form.Handle(), nullptr, 0, 0, 435, 300, SWP_NOMOVE | SWP_NOZORDER);
    Desktop::Settle(*System);
    EXPECT_FALSE(Style() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(Place().left, 176) << "back in its place";
    EXPECT_EQ(Place().top, 219);
}

TEST_F(TWin32ControlsTest, MenuHasItsListsMnemonicsAndSeparator)
{
    Win32::TMenuBar Menu;
    auto* Help = Menu.Add(nullptr, L"&Help");
    Menu.Add(Help, L"Help");
    // A caption of a single hyphen makes a separator; it takes a position in the list like any
    // item.
    Menu.Add(Help, L"-");
    Menu.Add(Help, L"About");
    auto* Exit = Menu.Add(nullptr, L"E&xit");
    HMENU Bar = Menu.Handle();
    ASSERT_EQ(GetMenuItemCount(Bar), 2);
    wchar_t Caption[16]{};
    GetMenuStringW(Bar, 0, Caption, 16, MF_BYPOSITION);
    EXPECT_STREQ(Caption, L"&Help");
    GetMenuStringW(Bar, 1, Caption, 16, MF_BYPOSITION);
    EXPECT_STREQ(Caption, L"E&xit");
    HMENU List = GetSubMenu(Bar, 0);
    ASSERT_NE(List, nullptr);
    ASSERT_EQ(GetMenuItemCount(List), 3);
    MENUITEMINFOW Separator{};
    // Windows rejects the structure if its size is not filled in.
    Separator.cbSize = sizeof Separator;
    Separator.fMask = MIIM_FTYPE;
    GetMenuItemInfoW(List, 1, TRUE, &Separator);
    EXPECT_TRUE(Separator.fType & MFT_SEPARATOR);
    Menu.SetVisible(Exit, false);
    // The handle is asked for again, so the check does not depend on the bar being the same menu
    // object after the change.
    EXPECT_EQ(GetMenuItemCount(Menu.Handle()), 1) << "a hidden item is left out";
}

TEST_F(TWin32ControlsTest, MenuItemRemovedLeavesItsListAndRunsNothing)
{
    Win32::TMenuBar Menu;
    int Runs = 0;
    auto* Help = Menu.Add(nullptr, L"&Help");
    Menu.Add(Help, L"Help");
    auto* About = Menu.Add(Help, L"About", [&] { ++Runs; });
    // The id is read while the item is still in the list, at position 1 after "Help", because it
    // cannot be looked up once the item is removed.
    const UINT AboutId = GetMenuItemID(GetSubMenu(Menu.Handle(), 0), 1);
    Menu.Remove(About);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(Menu.Handle(), 0)), 1);
    // Command answers whether the id belongs to the bar, not whether something ran. A command that
    // arrives late for a removed item is thus taken and has no effect.
    EXPECT_TRUE(Menu.Command(static_cast<WORD>(AboutId))) << "still an id of the bar's";
    EXPECT_EQ(Runs, 0);
}

TEST_F(TWin32ControlsTest, MenuCommandsRunByKeysAndByClicks)
{
    Win32::TMenuBar Menu;
    std::vector<std::string> Chosen;
    // An item with a list can have a handler too: it runs when the list opens, which is why "list"
    // comes before the chosen command below.
    auto* Help = Menu.Add(nullptr, L"&Help", [&] { Chosen.push_back("list"); });
    Menu.Add(Help, L"Help", [&] { Chosen.push_back("Help"); });
    Menu.Add(Help, L"-");
    Menu.Add(Help, L"About", [&] { Chosen.push_back("About"); });
    Menu.Add(nullptr, L"E&xit", [&] { Chosen.push_back("Exit"); });
    Win32::TFormWindow& Form = MakeForm({L"Kvirbel", bsSingle, biSystemMenu | biMinimize, 40, 40, 400, 300}, &Menu);
    // Gives the form a control that can hold the focus, so the menu keys are tried with the focus
    // on a child window, as in use.
    Win32::TButtonWindow Start(Form);
    Start.SetBounds(10, 10, 100, 30);
    Start.SetVisible(true);
    Show(Form);
    Desktop::Type(*System, {{VK_MENU, 'X'}});
    EXPECT_EQ(Chosen, (std::vector<std::string>{"Exit"})) << "Alt+X runs the command on the bar";
    Chosen.clear();
    // While a menu is open Windows runs a message loop of its own, and Down and Enter must be
    // taken by that loop. The list has "Help" at 0, the separator at 1 and "About" at 2, so one
    // Down leads from 0 to 2.
    Desktop::TypeAhead(*System, {{VK_MENU, 'H'}, {VK_DOWN}, {VK_RETURN}});
    EXPECT_EQ(Chosen, (std::vector<std::string>{"list", "About"}))
        << "Alt+H opens the list on its first item, and Down goes past the separator";
    Chosen.clear();
    SendMessageW(Form.Handle(), WM_COMMAND, GetMenuItemID(GetSubMenu(GetMenu(Form.Handle()), 0), 0), 0);
    EXPECT_EQ(Chosen, (std::vector<std::string>{"Help"})) << "the command a click on the item sends";
    Chosen.clear();
    // Enter in a window with dialog keys can send IDOK as a command although there is no such
    // button, so no menu item may answer to that id.
    SendMessageW(Form.Handle(), WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(Chosen.empty()) << "the dialog manager's IDOK is nobody's command";
}

TEST_F(TWin32ControlsTest, MenuBarKeepsTheDesignedClientSize)
{
    Win32::TMenuBar Menu;
    Menu.Add(nullptr, L"E&xit");
    Win32::TFormWindow& Form = MakeForm({L"Kvirbel", bsSingle, biSystemMenu | biMinimize, 40, 40, 400, 300});
    // Here the bar comes after the window was made with its client size. A bar takes its height
    // from the client area, so the window has to grow by as much to keep 300.
    Form.SetMenuBar(&Menu);
    RECT Client;
    GetClientRect(Form.Handle(), &Client);
    EXPECT_EQ(Client.right, 400);
    EXPECT_EQ(Client.bottom, 300);
    EXPECT_EQ(GetMenu(Form.Handle()), Menu.Handle());
}

} // namespace
