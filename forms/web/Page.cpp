#include "forms/web/Page.h"

#include "forms/FontFaces.h"

#include <emscripten/bind.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>
#include <utility>

namespace Web {

namespace {

struct TListeners {
    std::map<int, THandler> Handlers;
    std::function<void()> After;
    int Last = 0;
};

TListeners& Listeners()
{
    static TListeners Current;
    return Current;
}

bool Deliver(int Listener, std::string Kind, std::string Key, bool Alt, bool Shift, bool Repeat, int X, int Y)
{
    TListeners& All = Listeners();
    const auto Found = All.Handlers.find(Listener);
    if (Found == All.Handlers.end())
        return false;
    // A copy: the handler may forget itself.
    const THandler Handler = Found->second;
    const bool Taken = Handler(TEvent{std::move(Kind), std::move(Key), Alt, Shift, Repeat, X, Y});
    if (All.After)
        All.After();
    return Taken;
}

EMSCRIPTEN_BINDINGS(kvirbel_page)
{
    emscripten::function("pageEvent", &Deliver);
}

// The families of the faces that the page serves for the layouts' ones (page.css): Liberation's, with the metrics
// of the faces the layouts were designed with.
const char* FamilyOf(const TServedFace& Face)
{
    return Face.Serif ? "'Kvirbel Serif'" : "'Kvirbel Sans'";
}

// By hand rather than by printf, whose formatting of every kind of number would otherwise be in the program.
std::string Hex(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue)
{
    constexpr char Digits[] = "0123456789abcdef";
    std::string Text = "#";
    for (const std::uint8_t Part : {Red, Green, Blue}) {
        Text += Digits[Part >> 4];
        Text += Digits[Part & 0xF];
    }
    return Text;
}

} // namespace

const TServedFace& ServedFaceOf(const TFont& Font)
{
    // The layouts' faces are drawn in their metric twins (forms/FontFaces.h), of which the page serves Liberation's
    // serif and sans faces.
    const auto Twins = MetricTwinsOf(Font.Name);
    const bool Serif = !Twins.empty() && Twins.front() == "Liberation Serif";
    const bool Bold = (Font.Style & fsBold) != 0;
    const bool Italic = (Font.Style & fsItalic) != 0;
    const TServedFace* Best = nullptr;
    int BestScore = -1;
    for (const TServedFace& Face : ServedFaces) {
        if (Face.Serif != Serif || (Face.Bold && !Bold) || (Face.Italic && !Italic))
            continue;
        // The weight first, which changes the advances; the slant the browser may make itself.
        const int Score = (Face.Bold == Bold) * 2 + (Face.Italic == Italic);
        if (Score > BestScore) {
            Best = &Face;
            BestScore = Score;
        }
    }
    return Best ? *Best : ServedFaces[0];
}

int AdvanceUnits(const TServedFace& Face, char32_t Character)
{
    const TAdvance* End = Face.Advances + Face.Count;
    const TAdvance* Found = std::lower_bound(
        Face.Advances, End, Character, [](const TAdvance& Entry, char32_t Wanted) { return Entry.Character < Wanted; });
    return Found != End && Found->Character == Character ? Found->Units : 0;
}

val Make(const char* Tag, const char* Class, val Parent)
{
    val Element = val::global("document").call<val>("createElement", std::string(Tag));
    if (Class && *Class)
        Element.set("className", std::string(Class));
    Parent.call<void>("appendChild", Element);
    return Element;
}

val PageScript()
{
    return val::module_property("kvirbelPage");
}

void Place(val Element, const TRect& Box)
{
    val Style = Element["style"];
    Style.set("left", std::to_string(Box.Left) + "px");
    Style.set("top", std::to_string(Box.Top) + "px");
    Style.set("width", std::to_string(Box.Width()) + "px");
    Style.set("height", std::to_string(Box.Height()) + "px");
}

void PlaceAt(val Element, int Left, int Top)
{
    val Style = Element["style"];
    Style.set("left", std::to_string(Left) + "px");
    Style.set("top", std::to_string(Top) + "px");
}

void Show(val Element, bool Shown)
{
    Element.set("hidden", !Shown);
}

void SetText(val Element, std::string_view Text)
{
    Element.set("textContent", std::string(Text));
}

void SetMnemonicText(val Element, std::string_view Caption)
{
    std::string Before;
    std::string Letter;
    std::string After;
    std::string* Into = &Before;
    for (std::size_t Index = 0; Index < Caption.size(); ++Index) {
        const char C = Caption[Index];
        if (C == '&' && Index + 1 < Caption.size()) {
            ++Index;
            if (Caption[Index] == '&' || Into != &Before) {
                *Into += Caption[Index];
                continue;
            }
            // The whole letter, also one of several bytes.
            std::size_t End = Index + 1;
            while (End < Caption.size() && (static_cast<unsigned char>(Caption[End]) & 0xC0) == 0x80)
                ++End;
            Letter = std::string(Caption.substr(Index, End - Index));
            Index = End - 1;
            Into = &After;
            continue;
        }
        *Into += C;
    }
    Element.set("textContent", std::string());
    Element.call<void>("append", Before);
    if (!Letter.empty()) {
        val Underlined = Make("u", "", Element);
        Underlined.set("textContent", Letter);
    }
    Element.call<void>("append", After);
}

char32_t Mnemonic(std::string_view Caption)
{
    for (std::size_t Index = 0; Index + 1 < Caption.size(); ++Index) {
        if (Caption[Index] != '&')
            continue;
        const char Next = Caption[Index + 1];
        if (Next == '&') {
            ++Index;
            continue;
        }
        // The mnemonics of the layouts are ASCII letters and digits.
        if (Next >= 'A' && Next <= 'Z')
            return static_cast<char32_t>(Next - 'A' + 'a');
        return static_cast<char32_t>(static_cast<unsigned char>(Next));
    }
    return 0;
}

std::string Css(const TColor& Color)
{
    if (Color.Kind == TColor::TKind::Rgb)
        return Hex(Color.Red, Color.Green, Color.Blue);
    // The classic desktop's scheme, but for the face of the windows' client areas and labels: that is the light
    // face that the Linux build keeps in every theme, so that a window's inside looks the same in both; the frames
    // around it keep the classic face of their own (page.css).
    switch (Color.Role) {
    case TSystemColor::BtnFace:
        return "#efefef";
    case TSystemColor::BtnText:
    case TSystemColor::WindowText:
    case TSystemColor::InfoText:
        return "#000000";
    case TSystemColor::BtnHighlight:
    case TSystemColor::Window:
    case TSystemColor::HighlightText:
        return "#ffffff";
    case TSystemColor::BtnShadow:
    case TSystemColor::GrayText:
        return "#808080";
    case TSystemColor::Highlight:
        return "#0a246a";
    case TSystemColor::InfoBk:
        return "#ffffe1";
    }
    return "#000000";
}

std::string CssFont(const TFont& Font)
{
    std::string Css;
    if (Font.Style & fsItalic)
        Css += "italic ";
    if (Font.Style & fsBold)
        Css += "bold ";
    return Css + std::to_string(Font.Height) + "px " + FamilyOf(ServedFaceOf(Font));
}

void ApplyFont(val Element, const TFont& Font)
{
    val Style = Element["style"];
    Style.set("font", CssFont(Font));
    Style.set("color", Css(Font.Color));
    std::string Decoration;
    if (Font.Style & fsUnderline)
        Decoration += "underline ";
    if (Font.Style & fsStrikeOut)
        Decoration += "line-through";
    Style.set("textDecoration", Decoration.empty() ? std::string("none") : Decoration);
}

std::string PictureUrl(const TPicture& Picture)
{
    if (Picture.IsNull())
        return {};
    if (!Picture.Address.empty())
        return Picture.Address;
    // The copies of a picture share its pixels, which never change: one address serves them all.
    static std::map<const void*, std::string> Made;
    const auto Found = Made.find(Picture.Pixels.get());
    if (Found != Made.end())
        return Found->second;
    std::vector<std::uint8_t> Rgba;
    Rgba.reserve(static_cast<std::size_t>(Picture.Width) * static_cast<std::size_t>(Picture.Height) * 4);
    for (std::size_t Index = 0;
         Index < static_cast<std::size_t>(Picture.Width) * static_cast<std::size_t>(Picture.Height); ++Index) {
        const std::uint32_t Pixel = (*Picture.Pixels)[Index];
        Rgba.push_back(static_cast<std::uint8_t>(Pixel >> 16));
        Rgba.push_back(static_cast<std::uint8_t>(Pixel >> 8));
        Rgba.push_back(static_cast<std::uint8_t>(Pixel));
        Rgba.push_back(Picture.HasAlpha ? static_cast<std::uint8_t>(Pixel >> 24) : std::uint8_t{0xFF});
    }
    const std::string Url = PageScript().call<std::string>(
        "pictureUrl", Picture.Width, Picture.Height, val(emscripten::typed_memory_view(Rgba.size(), Rgba.data())));
    Made.emplace(Picture.Pixels.get(), Url);
    return Url;
}

int Listen(val Element, const char* Kinds, THandler Handler)
{
    TListeners& All = Listeners();
    const int Listener = ++All.Last;
    All.Handlers.emplace(Listener, std::move(Handler));
    PageScript().call<void>("listen", Element, Listener, std::string(Kinds));
    return Listener;
}

void Forget(int Listener)
{
    Listeners().Handlers.erase(Listener);
}

void SetAfterEvent(std::function<void()> After)
{
    Listeners().After = std::move(After);
}

} // namespace Web
