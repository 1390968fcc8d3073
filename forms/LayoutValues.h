// The kinds of value that a layout's properties take, read from the values as parsed: whole numbers in their
// ranges, strings, True and False, colours, character sets, pictures, and the names of enumerations' values,
// alone or in sets. What a property does with its value is the setters' business (LayoutSetters).
#pragma once

#include "forms/EnumNames.h"
#include "forms/Graphics.h"
#include "forms/Layout.h"

#include <cstddef>
#include <optional>
#include <string>

namespace LayoutReading {

// A value that does not suit its property; What says what the property expects.
struct TBadValue {
    std::string What;
};

// The largest place or size in pixels that a layout may give. Qt gives no widget more (its QWIDGETSIZE_MAX), and
// the limit is the same on every platform, so that a layout reads alike everywhere; within it, an edge's place
// (left plus width) is still a whole number.
inline constexpr int MaxPixels = (1 << 24) - 1;

int Number(const TLayoutValue& Value);
// A place in the window, in pixels.
int Coordinate(const TLayoutValue& Value);
// A width or height in pixels.
int Size(const TLayoutValue& Value);
int TabPlace(const TLayoutValue& Value);
// A font's character height in pixels.
int FontHeight(const TLayoutValue& Value);
// The height of a line of text in pixels.
int LineHeight(const TLayoutValue& Value);
bool Boolean(const TLayoutValue& Value);
std::string Text(const TLayoutValue& Value);
TColor Colour(const TLayoutValue& Value);
TFontCharset Charset(const TLayoutValue& Value);
// A picture compiled in, named by its path under the resource root: 'pictures/background.png'.
TPicture Picture(const TLayoutValue& Value);

// The names, for messages: "a, b or c".
template <class E, std::size_t N> std::string Alternatives(const TEnumNames<E, N>& Names)
{
    std::string List;
    for (std::size_t Index = 0; Index < N; ++Index) {
        if (Index > 0)
            List += Index + 1 == N ? " or " : ", ";
        List += Names[Index].Name;
    }
    return List;
}

// One of the values that Names names.
template <class E, std::size_t N> E Choice(const TLayoutValue& Value, const TEnumNames<E, N>& Names)
{
    if (Value.Kind == TLayoutValue::TKind::Identifier)
        if (const std::optional<E> Element = ValueNamed(Names, Value.Text))
            return *Element;
    throw TBadValue{(N == 1 ? "expected " : "expected one of ") + Alternatives(Names)};
}

// A set of the flags that Names names, as their bits together.
template <class E, std::size_t N> unsigned SetOf(const TLayoutValue& Value, const TEnumNames<E, N>& Names)
{
    if (Value.Kind != TLayoutValue::TKind::Set)
        throw TBadValue{"expected a set of " + Alternatives(Names) + " in brackets"};
    unsigned Set = 0;
    for (const std::string& Element : Value.Elements) {
        const std::optional<E> Flag = ValueNamed(Names, Element);
        if (!Flag)
            throw TBadValue{"'" + Element + "' is not one of " + Alternatives(Names)};
        Set |= static_cast<unsigned>(*Flag);
    }
    return Set;
}

} // namespace LayoutReading
