// The program's windows as they were designed, written down for the tests on their own, apart from the layouts:
// every window, every control and every menu item, one row each.
#pragma once

#include "forms/ControlStyles.h"
#include "forms/FontStyles.h"
#include "forms/FormStyles.h"
#include "forms/Graphics.h"

#include <optional>
#include <string_view>
#include <vector>

// A test of the windows takes its places, sizes, captions and fonts from here, on every platform, and checks that
// every window, control and menu item that the program has is in these tables: a window, control or item that the
// program gains fails the tests until it has its row.
namespace Designed {

struct TDesignedSize {
    int Width = 0;
    int Height = 0;
};

struct TWindowRow {
    std::string_view Name; // "Form5"
    std::string_view Caption;
    TBorderStyle BorderStyle;
    TBorderIcons BorderIcons;
    // The outer top-left corner, frame included.
    int Left, Top;
    // Either the client area or the outer size, frame, title bar and menu bar included, is the designed one.
    std::optional<TDesignedSize> ClientSize;
    std::optional<TDesignedSize> OuterSize;
    std::string_view Color; // by its name in the class library
    bool HasMenu;
    // The controls in creation order, which is their painting order, and those that take the focus, in tab order.
    std::vector<std::string_view> Controls;
    std::vector<std::string_view> TabOrder;
};

// In the order the program creates them; the first is the main window.
inline const std::vector<TWindowRow> Windows{
    {"Form1",
     "Kvirbel",
     bsSingle,
     biSystemMenu | biMinimize,
     212,
     164,
     TDesignedSize{640, 480},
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
     TDesignedSize{389, 202},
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
     TDesignedSize{362, 220},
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
     TDesignedSize{435, 300},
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
     TDesignedSize{435, 300},
     "clBtnFace",
     false,
     {"Label1", "Label2", "Button1", "Button2"},
     {"Button1", "Button2"}},
};

enum class TKind { Label, Button, BitBtn, Image };

inline constexpr int AutoSized = -1;

// A font as the layouts give it: the face they name, its height in pixels, its style and its colour by name.
struct TDesignedFont {
    std::string_view Name;
    int Height;
    TFontStyles Style;
    std::string_view Color = "clBlack";
    TFontCharset Charset = EASTEUROPE_CHARSET;
};

// Every window's own font, which a control without a font of its own takes.
inline constexpr TDesignedFont WindowFont{"MS Sans Serif", 11, 0, "clWindowText", DEFAULT_CHARSET};

struct TControlRow {
    std::string_view Name; // "Form4.Label4"
    TKind Kind;
    // Width and Height are AutoSized for a label sized to its text.
    int Left, Top, Width, Height;
    bool VisibleAtStart;
    std::optional<TDesignedFont> OwnFont; // none: the window's font
    // None for a caption that the table does not spell out (a long text that the program sets at once).
    std::optional<std::string_view> Caption;
    // Labels: alignment, word wrap, and the colour of the background they are painted on.
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
    std::string_view Background = "";
};

inline constexpr TDesignedFont Serif(int Height, TFontStyles Style, std::string_view Color = "clBlack")
{
    return {"Times New Roman", Height, Style, Color};
}

inline constexpr TDesignedFont Sans(int Height, TFontStyles Style)
{
    return {"MS Sans Serif", Height, Style};
}

inline constexpr std::string_view HelpText =
    "Kvirbel 3.0 Ez a program egy egyszerü teszt program ami megmonddja mennyire vagy 'züllött'. Kérdéseket tesz "
    "fel sorban amire az igen és a nem gomb megnyomásával válaszolhatsz, a végén megkapod a kapott pontszámot és a "
    "kiértékelést.";

inline constexpr std::string_view IntroTitle = "     Kvirbel 3.0   ";

inline const std::vector<TControlRow> Controls{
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
    {"Form4.Label4", TKind::Label, 221, 47, AutoSized, AutoSized, true, Serif(19, 0, "clYellow"), "Label4",
     taLeftJustify, false, "clTeal"},
    {"Form4.Label5", TKind::Label, 277, 47, AutoSized, AutoSized, true, Serif(19, 0), "pont.", taLeftJustify, false,
     "clTeal"},

    {"Form5.Label1", TKind::Label, 133, 23, AutoSized, AutoSized, true, Serif(37, fsBold, "clAqua"), "BONUS!!!",
     taLeftJustify, false, "clBtnFace"},
    {"Form5.Label2", TKind::Label, 29, 79, 372, 58, true, Serif(24, fsItalic, "clRed"), "Label2", taLeftJustify, true,
     "clTeal"},
    {"Form5.Button1", TKind::Button, 40, 203, 105, 30, true, Serif(19, 0), "Ez kimaradt!"},
    {"Form5.Button2", TKind::Button, 256, 203, 129, 30, true, Serif(19, 0), "Jaja, megvolt!"},
};

// The labels sized to their text, with the size they had in the designer: a wrapped one broke within that width,
// a one-line one was that wide, in the faces the layouts name.
struct TMeasuredLabel {
    std::string_view Name;
    int Width, Height;
    bool Wraps;
};

inline const std::vector<TMeasuredLabel> MeasuredLabels{
    {"Form1.Label3", 510, 128, true}, {"Form2.Label1", 327, 114, true}, {"Form3.Label1", 318, 114, true},
    {"Form4.Label1", 135, 31, false}, {"Form4.Label3", 177, 21, false}, {"Form4.Label4", 50, 21, false},
    {"Form4.Label5", 39, 21, false},  {"Form5.Label1", 162, 42, false},
};

// The menu items: "&Help" on the bar with "Help", a separator line and "About" in its list, then "E&xit" on the bar
// itself. In the order of the layout; Title is the item whose list holds the item, empty for one on the bar.
struct TMenuItemRow {
    std::string_view Name; // "Form1.Help2"
    std::string_view Caption;
    std::string_view Title;
    bool Separator = false;
};

inline const std::vector<TMenuItemRow> MenuItems{
    {"Form1.Help1", "&Help", ""},           {"Form1.Help2", "Help", "Form1.Help1"},
    {"Form1.N1", "-", "Form1.Help1", true}, {"Form1.About1", "About", "Form1.Help1"},
    {"Form1.Exit1", "E&xit", ""},
};

} // namespace Designed
