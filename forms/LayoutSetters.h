// What each property that a layout may set does to a window or a control: the property tables of the classes.
#pragma once

#include "forms/Component.h"
#include "forms/Graphics.h"
#include "forms/Layout.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LayoutReading {

// A fault found while setting a property, other than a bad value, with the whole of its message.
struct TFault {
    std::string What;
};

// Font.Name and its kin change one part of the font; on a control that gives it a font of its own. The parts
// that follow one another are given to the object as one font, once the last of them is read: each font that
// an object is given is loaded and measured, and the fonts half-way (the name with the previous height, say)
// would be loaded for nothing.
class TPendingFont {
public:
    // The font being built up for Object, begun from the one it has.
    template <class T> TFont& For(T& Object)
    {
        if (!Font_) {
            Font_ = Object.Font();
            Give_ = [&Object](const TFont& Font) { Object.SetFont(Font); };
        }
        return *Font_;
    }

    // Gives the font built up so far to its object, if there is one.
    void Give();

private:
    std::optional<TFont> Font_;
    std::function<void(const TFont&)> Give_;
};

// What the properties that bind or refer to other parts of the layout need of the reading of it.
class TReading {
public:
    // The handler that Value names, bound to the window. Raises TBadValue or TFault.
    virtual TNotifyEvent Handler(const TLayoutValue& Value) = 0;
    // The window's outer size (Width, Height) or its client size is given. Raises TFault when both are.
    virtual void SizeGiven(bool Outer) = 0;
    // The window's Menu, to be found once the whole layout is read.
    virtual void MenuNamed(const TLayoutValue& Value) = 0;
    virtual TPendingFont& PendingFont() = 0;

protected:
    ~TReading() = default;
};

// Sets a property of the object from its value. Raises TBadValue or TFault.
using TSetter = std::function<void(TComponent&, const TLayoutValue&, TReading&)>;

struct TPropertyInfo {
    std::string_view Name;
    TSetter Set;
};

// The property named Name, or null when the class has none.
const TPropertyInfo* FindProperty(const std::vector<TPropertyInfo>& Properties, std::string_view Name);
// A part of the font, which the reader gives to its object with the parts that follow it (TPendingFont).
bool IsFontProperty(std::string_view Name);

// The properties of each class, the window's and its controls'.
std::vector<TPropertyInfo> FormProperties();
std::vector<TPropertyInfo> LabelProperties();
std::vector<TPropertyInfo> ButtonProperties();
std::vector<TPropertyInfo> BitBtnProperties();
std::vector<TPropertyInfo> ImageProperties();
std::vector<TPropertyInfo> MenuItemProperties();

} // namespace LayoutReading
