/*
 * Builds the lists of properties that the window and each class of control accept, every entry
 * pairing a name with a function that converts the value and calls the object's setter. The lists
 * are put together in layers: common control properties with the font parts, then those of push
 * buttons, then those of one class. The reader looks a name up with FindProperty and runs the
 * entry's Set, so setters run in the order of the layout, not of these lists. Font parts are the
 * exception: they collect in a TPendingFont until the reader calls Give. Setters report a bad
 * value by throwing, and the reader adds the line.
 */
#include "forms/LayoutSetters.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/LayoutValues.h"

#include <algorithm>
#include <type_traits>

namespace LayoutReading {

namespace {

// The layouts are drawn in pixels at this density; Qt's high-DPI scaling enlarges whole windows on denser screens.
constexpr int DesignedPixelsPerInch = 96;

// A property of class T. Set takes the object and the value, and the reading when it needs more than those.
template <class T, class F> TPropertyInfo Property(std::string_view Name, F Set)
{
    // Wraps setters of different types in one signature, so that a single list can hold them all.
    // The cast throws if an entry is used on an object that is not a T, so a list must only be
    // applied to its own class. The choice between two and three arguments is made at compile
    // time, which lets simple setters leave out the reading.
    return {Name, [Set](TComponent& Component, const TLayoutValue& Value, TReading& Reading) {
                auto& Object = dynamic_cast<T&>(Component);
                if constexpr (std::is_invocable_v<F, T&, const TLayoutValue&, TReading&>)
                    Set(Object, Value, Reading);
                else
                    Set(Object, Value);
            }};
}

// A part of the font of class T (TPendingFont).
template <class T, class F> TPropertyInfo FontProperty(std::string_view Name, F Change)
{
    // Changes the pending font and not the object's own, so that several Font lines reach the
    // object together.
    return Property<T>(Name, [Change](T& Object, const TLayoutValue& Value, TReading& Reading) {
        Change(Reading.PendingFont().For(Object), Value);
    });
}

// Every name added here must begin with "Font.", because IsFontProperty goes by that prefix. A
// part named otherwise would make the reader give the pending font before each such line, and the
// parts would be applied one by one.
template <class T> void AddFontProperties(std::vector<TPropertyInfo>& Properties)
{
    Properties.push_back(
        FontProperty<T>("Font.Charset", [](TFont& Font, const TLayoutValue& Value) { Font.Charset = Charset(Value); }));
    Properties.push_back(
        FontProperty<T>("Font.Color", [](TFont& Font, const TLayoutValue& Value) { Font.Color = Colour(Value); }));
    Properties.push_back(FontProperty<T>(
        "Font.Height", [](TFont& Font, const TLayoutValue& Value) { Font.Height = FontHeight(Value); }));
    Properties.push_back(FontProperty<T>("Font.Name", [](TFont& Font, const TLayoutValue& Value) {
        // A font needs a name, so '' is refused here, while the caption setters add no such check.
        Font.Name = Text(Value);
        if (Font.Name.empty())
            throw TBadValue{"expected the name of a font"};
    }));
    // The set replaces the whole style and is not added to an earlier one.
    Properties.push_back(FontProperty<T>(
        "Font.Style", [](TFont& Font, const TLayoutValue& Value) { Font.Style = SetOf(Value, FontStyleNames); }));
}

// The properties shared by labels, buttons and images. The list is returned by value, so each
// class can append its own entries without affecting the others.
template <class T> std::vector<TPropertyInfo> ControlProperties()
{
    std::vector<TPropertyInfo> Properties{
        Property<T>("Left", [](T& Control, const TLayoutValue& Value) { Control.SetLeft(Coordinate(Value)); }),
        Property<T>("Top", [](T& Control, const TLayoutValue& Value) { Control.SetTop(Coordinate(Value)); }),
        Property<T>("Width", [](T& Control, const TLayoutValue& Value) { Control.SetWidth(Size(Value)); }),
        Property<T>("Height", [](T& Control, const TLayoutValue& Value) { Control.SetHeight(Size(Value)); }),
        Property<T>("Visible", [](T& Control, const TLayoutValue& Value) { Control.SetVisible(Boolean(Value)); }),
        Property<T>("ParentFont", [](T& Control, const TLayoutValue& Value) { Control.SetParentFont(Boolean(Value)); }),
        Property<T>("OnClick", [](T& Control, const TLayoutValue& Value,
                                  TReading& Reading) { Control.OnClick = Reading.Handler(Value); }),
    };
    // T has to be named, as it cannot be deduced from the list.
    AddFontProperties<T>(Properties);
    return Properties;
}

// Of TButton and of TBitBtn, which is one.
template <class T> std::vector<TPropertyInfo> PushButtonProperties()
{
    // Starting from the common list with the same T keeps each setter's cast on the class that the
    // list is for.
    std::vector<TPropertyInfo> Properties = ControlProperties<T>();
    Properties.push_back(
        Property<T>("Caption", [](T& Button, const TLayoutValue& Value) { Button.SetCaption(Text(Value)); }));
    Properties.push_back(
        Property<T>("TabOrder", [](T& Button, const TLayoutValue& Value) { Button.SetTabOrder(TabPlace(Value)); }));
    return Properties;
}

} // namespace

// Does nothing when no part is waiting, so the reader can call it before every property that is
// not a font part and once more at the end.
void TPendingFont::Give()
{
    if (!Font_)
        return;
    // The font is copied and cleared before it is handed over. While Give_ runs nothing is pending
    // any more, so the same font cannot be given twice, even if Give_ throws.
    const TFont Font = *Font_;
    Font_.reset();
    Give_(Font);
}

// Compares names exactly, case included. The first match wins, so an entry appended under a name
// already in the list would never be reached. The pointer is into Properties and holds only while
// that vector lives unchanged.
const TPropertyInfo* FindProperty(const std::vector<TPropertyInfo>& Properties, std::string_view Name)
{
    const auto It = std::find_if(Properties.begin(), Properties.end(),
                                 [Name](const TPropertyInfo& Property) { return Property.Name == Name; });
    return It == Properties.end() ? nullptr : &*It;
}

// The dot belongs to the test: Font.Height is a part of a font, while ParentFont is a property of
// its own and makes the reader give the pending font first.
bool IsFontProperty(std::string_view Name)
{
    return Name.starts_with("Font.");
}

// The window does not share the control list: it has no Visible, ParentFont or OnClick, and its
// size may be outer or client.
std::vector<TPropertyInfo> FormProperties()
{
    std::vector<TPropertyInfo> Properties{
        Property<TForm>("Left", [](TForm& Form, const TLayoutValue& Value) { Form.SetLeft(Coordinate(Value)); }),
        Property<TForm>("Top", [](TForm& Form, const TLayoutValue& Value) { Form.SetTop(Coordinate(Value)); }),
        Property<TForm>("Width",
                        [](TForm& Form, const TLayoutValue& Value, TReading& Reading) {
                            // SizeGiven comes first because it throws when a client size was given
                            // earlier; the width is then neither converted nor set.
                            Reading.SizeGiven(true);
                            Form.SetWidth(Size(Value));
                        }),
        Property<TForm>("Height",
                        [](TForm& Form, const TLayoutValue& Value, TReading& Reading) {
                            // Counts as outer like Width, so the two may stand together in either
                            // order.
                            Reading.SizeGiven(true);
                            Form.SetHeight(Size(Value));
                        }),
        Property<TForm>("ClientWidth",
                        [](TForm& Form, const TLayoutValue& Value, TReading& Reading) {
                            // False marks a client size; after a Width or Height this line throws
                            // before the window is resized.
                            Reading.SizeGiven(false);
                            Form.SetClientWidth(Size(Value));
                        }),
        Property<TForm>("ClientHeight",
                        [](TForm& Form, const TLayoutValue& Value, TReading& Reading) {
                            // Pairs with ClientWidth as Height does with Width.
                            Reading.SizeGiven(false);
                            Form.SetClientHeight(Size(Value));
                        }),
        Property<TForm>("Caption", [](TForm& Form, const TLayoutValue& Value) { Form.SetCaption(Text(Value)); }),
        Property<TForm>("Color", [](TForm& Form, const TLayoutValue& Value) { Form.SetColor(Colour(Value)); }),
        Property<TForm>(
            "BorderStyle",
            [](TForm& Form, const TLayoutValue& Value) { Form.SetBorderStyle(Choice(Value, BorderStyleNames)); }),
        Property<TForm>(
            "BorderIcons",
            [](TForm& Form, const TLayoutValue& Value) { Form.SetBorderIcons(SetOf(Value, BorderIconNames)); }),
        Property<TForm>("Position",
                        [](TForm& Form, const TLayoutValue& Value) { Form.SetPosition(Choice(Value, PositionNames)); }),
        Property<TForm>("Icon", [](TForm& Form, const TLayoutValue& Value) { Form.SetFormIcon(Picture(Value)); }),
        Property<TForm>("Menu", [](TForm&, const TLayoutValue& Value, TReading& Reading) { Reading.MenuNamed(Value); }),
        Property<TForm>("OnActivate", [](TForm& Form, const TLayoutValue& Value,
                                         TReading& Reading) { Form.OnActivate = Reading.Handler(Value); }),
        Property<TForm>("PixelsPerInch",
                        [](TForm&, const TLayoutValue& Value) {
                            // The value is only compared and not kept. PixelsPerInch = 120 throws,
                            // and the reader puts the property and the written value in front of
                            // this message.
                            if (Number(Value) != DesignedPixelsPerInch)
                                throw TBadValue{"expected 96: the layer draws layouts in pixels at 96 dots per inch"};
                        }),
        // The height of a line in the window's font where the layout was drawn. The class library keeps it, with
        // PixelsPerInch, to scale a window drawn at another density. The layer takes only layouts drawn at 96 dots
        // per inch and leaves denser screens to Qt's scaling of whole windows, so nothing is scaled by it here:
        // the value is checked and changes nothing.
        Property<TForm>("TextHeight", [](TForm&, const TLayoutValue& Value) { (void)LineHeight(Value); }),
    };
    // The window takes the same font parts as a control, through the same pending font.
    AddFontProperties<TForm>(Properties);
    return Properties;
}

std::vector<TPropertyInfo> LabelProperties()
{
    // Own holds what only a label has. Its names must differ from the common ones, since the
    // lookup stops at the first match.
    std::vector<TPropertyInfo> Properties = ControlProperties<TLabel>();
    const std::vector<TPropertyInfo> Own{
        Property<TLabel>("Caption", [](TLabel& Label, const TLayoutValue& Value) { Label.SetCaption(Text(Value)); }),
        Property<TLabel>(
            "Alignment",
            [](TLabel& Label, const TLayoutValue& Value) { Label.SetAlignment(Choice(Value, AlignmentNames)); }),
        Property<TLabel>("AutoSize",
                         [](TLabel& Label, const TLayoutValue& Value) { Label.SetAutoSize(Boolean(Value)); }),
        Property<TLabel>("WordWrap",
                         [](TLabel& Label, const TLayoutValue& Value) { Label.SetWordWrap(Boolean(Value)); }),
        Property<TLabel>("Transparent",
                         [](TLabel& Label, const TLayoutValue& Value) { Label.SetTransparent(Boolean(Value)); }),
        Property<TLabel>("Color", [](TLabel& Label, const TLayoutValue& Value) { Label.SetColor(Colour(Value)); }),
        Property<TLabel>("ParentColor",
                         [](TLabel& Label, const TLayoutValue& Value) { Label.SetParentColor(Boolean(Value)); }),
    };
    // Appended behind the common entries; their place in the list has no effect on the order in
    // which values are set.
    Properties.insert(Properties.end(), Own.begin(), Own.end());
    return Properties;
}

std::vector<TPropertyInfo> ButtonProperties()
{
    return PushButtonProperties<TButton>();
}

std::vector<TPropertyInfo> BitBtnProperties()
{
    // Kind is the one property that a TBitBtn takes beyond those of a TButton.
    std::vector<TPropertyInfo> Properties = PushButtonProperties<TBitBtn>();
    Properties.push_back(Property<TBitBtn>(
        "Kind", [](TBitBtn& Button, const TLayoutValue& Value) { Button.SetKind(Choice(Value, BitBtnKindNames)); }));
    return Properties;
}

std::vector<TPropertyInfo> ImageProperties()
{
    // An image takes the common properties, font parts included, and adds only its picture.
    std::vector<TPropertyInfo> Properties = ControlProperties<TImage>();
    Properties.push_back(Property<TImage>(
        "Picture", [](TImage& Image, const TLayoutValue& Value) { Image.SetPicture(Picture(Value)); }));
    return Properties;
}

std::vector<TPropertyInfo> MenuItemProperties()
{
    // Built without the common control list, so Left or Font.Name in a menu item is an unknown
    // property and ends the reading. OnClick is bound through the reader just as for a control.
    return {
        Property<TMenuItem>("Caption",
                            [](TMenuItem& Item, const TLayoutValue& Value) { Item.SetCaption(Text(Value)); }),
        Property<TMenuItem>("Visible",
                            [](TMenuItem& Item, const TLayoutValue& Value) { Item.SetVisible(Boolean(Value)); }),
        Property<TMenuItem>("OnClick", [](TMenuItem& Item, const TLayoutValue& Value,
                                          TReading& Reading) { Item.OnClick = Reading.Handler(Value); }),
    };
}

} // namespace LayoutReading
