// The page's elements as the web backend makes and styles them, and the events it takes from them.
//
// The windows and controls are elements of the page: a window a frame with its title bar and client area, a label
// a box of text, a button a <button>, a picture an <img>. What the page itself does without the program (a drag by
// the title bar, opening a menu's list, the page of the end) is in page.js, which hands every event that the
// program acts on to the handler that Listen registered for it.
#pragma once

#include "forms/Geometry.h"
#include "forms/Graphics.h"

#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Web {

using emscripten::val;

// A new element of that tag and class at the end of Parent's children.
val Make(const char* Tag, const char* Class, val Parent);
// The page's helper object of page.js.
val PageScript();

void Place(val Element, const TRect& Box);
void PlaceAt(val Element, int Left, int Top);
void Show(val Element, bool Shown);
void SetText(val Element, std::string_view Text);
// A caption with '&' before its mnemonic: the letter underlined, "&&" a plain ampersand.
void SetMnemonicText(val Element, std::string_view Caption);
// The mnemonic's letter in lower case, or 0 when the caption has none.
char32_t Mnemonic(std::string_view Caption);

// A picture as the page shows it: the address of its file on the site, or for one given by its pixels, an address
// of them made once for each picture.
std::string PictureUrl(const TPicture& Picture);

// A CSS colour for a layout's colour; the system's colours are the classic desktop's.
std::string Css(const TColor& Color);
// A CSS font for a layout's font, in the faces that the page serves for the layouts' ones.
std::string CssFont(const TFont& Font);
void ApplyFont(val Element, const TFont& Font);

// The design metrics of a face that the page serves, compiled in from its font file at build time
// (resources/web/advances.py), in design units: the labels' text boxes are laid out by them without the browser.
struct TAdvance {
    std::uint32_t Character;
    std::uint16_t Units;
};
struct TServedFace {
    bool Serif;
    bool Bold;
    bool Italic;
    int UnitsPerEm;
    int WinAscent;
    int WinDescent;
    // Ordered by character: each letter that the texts use and the face has.
    const TAdvance* Advances;
    std::size_t Count;
};
extern const TServedFace ServedFaces[6];
// The served face that the page draws the font in: its twin's family, and of its styles the nearest that is
// served, whose advances a browser keeps when it slants or emboldens the letters itself.
const TServedFace& ServedFaceOf(const TFont& Font);
// The advance of a character in the face, in its design units; 0 for one that it lacks.
int AdvanceUnits(const TServedFace& Face, char32_t Character);

// What the page reports: the kind of event and its details (the key, with Alt and Shift and whether it is a held
// key's repeat; the pointer's place on the page).
struct TEvent {
    std::string Kind;
    std::string Key;
    bool Alt = false;
    bool Shift = false;
    bool Repeat = false;
    int X = 0;
    int Y = 0;
};
// Takes one of the page's events; returns whether the program took it, and the page then does nothing else with it.
using THandler = std::function<bool(const TEvent&)>;
// The page's events of those kinds (a list of names with spaces between them) on Element go to Handler until the
// number returned is forgotten.
int Listen(val Element, const char* Kinds, THandler Handler);
void Forget(int Listener);
// Runs after each of the page's events has been handled, once the program's handlers have returned.
void SetAfterEvent(std::function<void()> After);

} // namespace Web
