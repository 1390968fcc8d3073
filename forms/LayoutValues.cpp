/*
 * Turns one parsed layout value into the C++ value that a property setter needs, or throws
 * TBadValue with a message saying what was expected. The readers check the value's kind first and
 * then its range or its name. The bounded whole numbers share WholeNumber, which takes its limits
 * and its message from the caller, and Picture gets its path through Text. Nothing is kept from
 * one call to the next.
 */
#include "forms/LayoutValues.h"

#include <climits>
#include <optional>
#include <utility>

namespace LayoutReading {

namespace {

using TValueKind = TLayoutValue::TKind;

// Taller than any screen. Qt measures fonts from about 18000 pixels up wrongly (their line height comes out
// negative), and a label multiplies the line height by its number of lines.
constexpr int MaxFontHeight = 1000;

} // namespace

int Number(const TLayoutValue& Value)
{
    // The range is checked before the cast, so 2147483648 is refused instead of turning into
    // another number.
    if (Value.Kind != TValueKind::Number || Value.Number < INT_MIN || Value.Number > INT_MAX)
        throw TBadValue{"expected a whole number"};
    return static_cast<int>(Value.Number);
}

namespace {

// A whole number from Low to High; otherwise the fault names what was expected.
int WholeNumber(const TLayoutValue& Value, long long Low, long long High, const std::string& Expected)
{
    // Both ends are allowed: as a Size, 0 and 16777215 pass, while -1 and 16777216 are refused.
    if (Value.Kind != TValueKind::Number || Value.Number < Low || Value.Number > High)
        throw TBadValue{Expected};
    return static_cast<int>(Value.Number);
}

} // namespace

int Coordinate(const TLayoutValue& Value)
{
    return WholeNumber(Value, -MaxPixels, MaxPixels,
                       "expected a whole number from " + std::to_string(-MaxPixels) + " to " +
                           std::to_string(MaxPixels));
}

int Size(const TLayoutValue& Value)
{
    return WholeNumber(Value, 0, MaxPixels, "expected a size in pixels, from 0 to " + std::to_string(MaxPixels));
}

int TabPlace(const TLayoutValue& Value)
{
    return WholeNumber(Value, 0, INT_MAX, "expected a place in the tab order, 0 or more");
}

int FontHeight(const TLayoutValue& Value)
{
    return WholeNumber(Value, 1, MaxFontHeight,
                       "expected a character height in pixels, from 1 to " + std::to_string(MaxFontHeight));
}

int LineHeight(const TLayoutValue& Value)
{
    return WholeNumber(Value, 1, INT_MAX, "expected the height of a line of text in pixels, 1 or more");
}

bool Boolean(const TLayoutValue& Value)
{
    // The text is compared as it stands, capitals included; a quoted 'True' is a string and is
    // refused.
    if (Value.Kind == TValueKind::Identifier && Value.Text == "True")
        return true;
    if (Value.Kind == TValueKind::Identifier && Value.Text == "False")
        return false;
    throw TBadValue{"expected True or False"};
}

std::string Text(const TLayoutValue& Value)
{
    if (Value.Kind != TValueKind::String)
        throw TBadValue{"expected a string in single quotes"};
    return Value.Text;
}

TColor Colour(const TLayoutValue& Value)
{
    // Stays empty for a string or a set, which neither branch takes, so these end in the same
    // fault as a name that yields no colour.
    std::optional<TColor> Colour;
    if (Value.Kind == TValueKind::Identifier)
        Colour = ColorFromName(Value.Text);
    else if (Value.Kind == TValueKind::Number)
        Colour = ColorFromNumber(Value.Number);
    if (!Colour)
        throw TBadValue{"expected a colour: a name such as clTeal or clBtnFace, or $00BBGGRR"};
    return *Colour;
}

TFontCharset Charset(const TLayoutValue& Value)
{
    const std::optional<TFontCharset> Charset =
        Value.Kind == TValueKind::Identifier ? ValueNamed(CharsetNames, Value.Text) : std::nullopt;
    if (!Charset)
        throw TBadValue{"expected a character set such as DEFAULT_CHARSET or EASTEUROPE_CHARSET"};
    return *Charset;
}

TPicture Picture(const TLayoutValue& Value)
{
    // A value that is not a string fails here with Text's own message; the fault below is for a
    // path from which no picture loads.
    const std::string Path = Text(Value);
    std::optional<TPicture> Picture = ResourcePicture(Path);
    if (!Picture)
        throw TBadValue{"no picture loads from ':/" + Path + "'"};
    // The picture is a part of the local optional, so without the move the return would copy it.
    return std::move(*Picture);
}

} // namespace LayoutReading
