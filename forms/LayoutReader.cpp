#include "forms/LayoutReader.h"

#include "forms/Controls.h"
#include "forms/EventTrace.h"
#include "forms/Exception.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "forms/Published.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using TValueKind = TLayoutValue::TKind;

// A value that does not suit its property; What says what the property expects.
struct TBadValue {
    std::string What;
};

// Any other fault found while setting a property, with the whole of its message.
struct TFault {
    std::string What;
};

template <class E, std::size_t N> using TNames = std::array<std::pair<std::string_view, E>, N>;

constexpr TNames<TBorderStyle, 6> BorderStyles{{
    {"bsNone", bsNone},
    {"bsSingle", bsSingle},
    {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog},
    {"bsToolWindow", bsToolWindow},
    {"bsSizeToolWin", bsSizeToolWin},
}};

constexpr TNames<TBorderIcon, 4> BorderIcons{{
    {"biSystemMenu", biSystemMenu},
    {"biMinimize", biMinimize},
    {"biMaximize", biMaximize},
    {"biHelp", biHelp},
}};

constexpr TNames<TPosition, 8> Positions{{
    {"poDesigned", poDesigned},
    {"poDefault", poDefault},
    {"poDefaultPosOnly", poDefaultPosOnly},
    {"poDefaultSizeOnly", poDefaultSizeOnly},
    {"poScreenCenter", poScreenCenter},
    {"poDesktopCenter", poDesktopCenter},
    {"poMainFormCenter", poMainFormCenter},
    {"poOwnerFormCenter", poOwnerFormCenter},
}};

constexpr TNames<TFontStyle, 4> FontStyles{{
    {"fsBold", fsBold},
    {"fsItalic", fsItalic},
    {"fsUnderline", fsUnderline},
    {"fsStrikeOut", fsStrikeOut},
}};

constexpr TNames<TAlignment, 3> Alignments{{
    {"taLeftJustify", taLeftJustify},
    {"taRightJustify", taRightJustify},
    {"taCenter", taCenter},
}};

constexpr TNames<TBitBtnKind, 1> BitBtnKinds{{
    {"bkCustom", bkCustom},
}};

// The layouts are drawn in pixels at this density; Qt's high-DPI scaling enlarges whole windows on denser screens.
constexpr int DesignedPixelsPerInch = 96;

template <class E, std::size_t N> std::string Alternatives(const TNames<E, N>& Names)
{
    std::string List;
    for (std::size_t Index = 0; Index < N; ++Index) {
        if (Index > 0)
            List += Index + 1 == N ? " or " : ", ";
        List += Names[Index].first;
    }
    return List;
}

int Number(const TLayoutValue& Value)
{
    if (Value.Kind != TValueKind::Number || Value.Number < INT_MIN || Value.Number > INT_MAX)
        throw TBadValue{"expected a whole number"};
    return static_cast<int>(Value.Number);
}

// Qt gives no widget more pixels than this; within it, an edge's place (left plus width) is still a whole number.
constexpr int MaxPixels = QWIDGETSIZE_MAX;

int Coordinate(const TLayoutValue& Value)
{
    if (Value.Kind != TValueKind::Number || Value.Number < -MaxPixels || Value.Number > MaxPixels)
        throw TBadValue{"expected a whole number from " + std::to_string(-MaxPixels) + " to " +
                        std::to_string(MaxPixels)};
    return static_cast<int>(Value.Number);
}

int Size(const TLayoutValue& Value)
{
    if (Value.Kind != TValueKind::Number || Value.Number < 0 || Value.Number > MaxPixels)
        throw TBadValue{"expected a size in pixels, from 0 to " + std::to_string(MaxPixels)};
    return static_cast<int>(Value.Number);
}

// Taller than any screen. Qt measures fonts from about 18000 pixels up wrongly (their line height comes out
// negative), and a label multiplies the line height by its number of lines.
constexpr int MaxFontHeight = 1000;

int TabPlace(const TLayoutValue& Value)
{
    if (Value.Kind != TValueKind::Number || Value.Number < 0 || Value.Number > INT_MAX)
        throw TBadValue{"expected a place in the tab order, 0 or more"};
    return static_cast<int>(Value.Number);
}

bool Boolean(const TLayoutValue& Value)
{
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

QColor Colour(const TLayoutValue& Value)
{
    std::optional<QColor> Colour;
    if (Value.Kind == TValueKind::Identifier)
        Colour = ColorFromName(Value.Text);
    else if (Value.Kind == TValueKind::Number)
        Colour = ColorFromNumber(Value.Number);
    if (!Colour)
        throw TBadValue{"expected a colour: a name such as clTeal or clBtnFace, or $00BBGGRR"};
    return *Colour;
}

template <class E, std::size_t N> E Choice(const TLayoutValue& Value, const TNames<E, N>& Names)
{
    if (Value.Kind == TValueKind::Identifier)
        for (const auto& [Name, Element] : Names)
            if (Name == Value.Text)
                return Element;
    throw TBadValue{(N == 1 ? "expected " : "expected one of ") + Alternatives(Names)};
}

template <class E, std::size_t N> unsigned SetOf(const TLayoutValue& Value, const TNames<E, N>& Names)
{
    if (Value.Kind != TValueKind::Set)
        throw TBadValue{"expected a set of " + Alternatives(Names) + " in brackets"};
    unsigned Set = 0;
    for (const std::string& Element : Value.Elements) {
        const auto It =
            std::find_if(Names.begin(), Names.end(), [&](const auto& Entry) { return Entry.first == Element; });
        if (It == Names.end())
            throw TBadValue{"'" + Element + "' is not one of " + Alternatives(Names)};
        Set |= static_cast<unsigned>(It->second);
    }
    return Set;
}

TFontCharset Charset(const TLayoutValue& Value)
{
    const std::optional<TFontCharset> Charset =
        Value.Kind == TValueKind::Identifier ? CharsetFromName(Value.Text) : std::nullopt;
    if (!Charset)
        throw TBadValue{"expected a character set such as DEFAULT_CHARSET or EASTEUROPE_CHARSET"};
    return *Charset;
}

// A picture compiled in, named by its path under the resource root: 'pictures/background.png'.
QPixmap Picture(const TLayoutValue& Value)
{
    const std::string Path = ":/" + Text(Value);
    const QPixmap Pixmap = ResourcePicture(QString::fromStdString(Path));
    if (Pixmap.isNull())
        throw TBadValue{"no picture loads from '" + Path + "'"};
    return Pixmap;
}

class TReader;

using TSetter = std::function<void(TComponent&, const TLayoutValue&, TReader&)>;

struct TPropertyInfo {
    std::string_view Name;
    TSetter Set;
};

// A property of class T. Set takes the object and the value, and the reader when it needs more than those.
template <class T, class F> TPropertyInfo Property(std::string_view Name, F Set)
{
    return {Name, [Set](TComponent& Component, const TLayoutValue& Value, TReader& Reader) {
                auto& Object = dynamic_cast<T&>(Component);
                if constexpr (std::is_invocable_v<F, T&, const TLayoutValue&, TReader&>)
                    Set(Object, Value, Reader);
                else
                    Set(Object, Value);
            }};
}

// Font.Name and its kin change one part of the font; on a control that gives it a font of its own. The parts
// that follow one another are given to the object as one font, once the last of them is read: each font that
// an object is given is loaded and measured, and the fonts half-way (the name with the previous height, say)
// would be loaded for nothing.
template <class T, class F> TPropertyInfo FontProperty(std::string_view Name, F Change)
{
    return Property<T>(Name, [Change](T& Object, const TLayoutValue& Value, auto& Reader) {
        Change(Reader.PendingFont(Object), Value);
    });
}

bool IsFontProperty(std::string_view Name)
{
    return Name.starts_with("Font.");
}

template <class T> void AddFontProperties(std::vector<TPropertyInfo>& Properties)
{
    Properties.push_back(
        FontProperty<T>("Font.Charset", [](TFont& Font, const TLayoutValue& Value) { Font.Charset = Charset(Value); }));
    Properties.push_back(
        FontProperty<T>("Font.Color", [](TFont& Font, const TLayoutValue& Value) { Font.Color = Colour(Value); }));
    Properties.push_back(FontProperty<T>("Font.Height", [](TFont& Font, const TLayoutValue& Value) {
        if (Value.Kind != TValueKind::Number || Value.Number < 1 || Value.Number > MaxFontHeight)
            throw TBadValue{"expected a character height in pixels, from 1 to " + std::to_string(MaxFontHeight)};
        Font.Height = static_cast<int>(Value.Number);
    }));
    Properties.push_back(FontProperty<T>("Font.Name", [](TFont& Font, const TLayoutValue& Value) {
        Font.Name = Text(Value);
        if (Font.Name.empty())
            throw TBadValue{"expected the name of a font"};
    }));
    Properties.push_back(FontProperty<T>(
        "Font.Style", [](TFont& Font, const TLayoutValue& Value) { Font.Style = SetOf(Value, FontStyles); }));
}

struct TClassInfo {
    std::string_view Name;
    // A menu item lies in a menu; every other class lies in the window itself.
    bool InMenu = false;
    std::function<TComponent*(TForm& Form, TComponent& Parent)> Create;
    std::vector<TPropertyInfo> Properties;
};

const TPropertyInfo* FindProperty(const std::vector<TPropertyInfo>& Properties, std::string_view Name)
{
    const auto It = std::find_if(Properties.begin(), Properties.end(),
                                 [Name](const TPropertyInfo& Property) { return Property.Name == Name; });
    return It == Properties.end() ? nullptr : &*It;
}

class TReader {
public:
    TReader(TForm& Form, const TPublished& Published, std::string_view LayoutName)
        : Form_(Form), Published_(Published), LayoutName_(LayoutName)
    {
    }

    void Read(const TLayoutObject& Root);

    // For the properties that bind or refer to other parts of the layout.
    TNotifyEvent Handler(const TLayoutValue& Value);
    void SizeGiven(bool Outer);
    void MenuNamed(const TLayoutValue& Value) { Menu_ = {Value, Line_}; }
    // The font that the Font properties being read build up for Object, from the one it has.
    template <class T> TFont& PendingFont(T& Object)
    {
        if (!PendingFont_) {
            PendingFont_ = Object.Font();
            GiveFont_ = [&Object](const TFont& Font) { Object.SetFont(Font); };
        }
        return *PendingFont_;
    }

private:
    struct TNamed {
        TComponent* Component = nullptr;
        std::string ClassName;
        int Line = 0;
    };

    [[noreturn]] void Fail(int Line, std::string_view What) const
    {
        throw Exception(LayoutFault(LayoutName_, Line, What));
    }

    void ReadObject(const TLayoutObject& Object, TComponent& Parent);
    void SetProperties(TComponent& Component, std::string_view ClassName, const std::vector<TPropertyInfo>& Properties,
                       const TLayoutObject& Object);
    void Register(const TLayoutObject& Object);
    void GivePendingFont();
    void ResolveMenu();
    void OrderTabs();
    void BindFields(const TLayoutObject& Root);

    TForm& Form_;
    const TPublished& Published_;
    std::string_view LayoutName_;
    int Line_ = 0; // of the property being set
    std::map<std::string, TNamed, std::less<>> Named_;
    std::vector<TButton*> Buttons_;
    std::optional<std::pair<TLayoutValue, int>> Menu_;
    int OuterSizeLine_ = 0;
    int ClientSizeLine_ = 0;
    std::optional<TFont> PendingFont_;
    std::function<void(const TFont&)> GiveFont_;
};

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
                                  TReader& Reader) { Control.OnClick = Reader.Handler(Value); }),
    };
    AddFontProperties<T>(Properties);
    return Properties;
}

template <class T> std::vector<TPropertyInfo> ButtonProperties()
{
    std::vector<TPropertyInfo> Properties = ControlProperties<T>();
    Properties.push_back(
        Property<T>("Caption", [](T& Button, const TLayoutValue& Value) { Button.SetCaption(Text(Value)); }));
    Properties.push_back(
        Property<T>("TabOrder", [](T& Button, const TLayoutValue& Value) { Button.SetTabOrder(TabPlace(Value)); }));
    return Properties;
}

std::vector<TPropertyInfo> LabelProperties()
{
    std::vector<TPropertyInfo> Properties = ControlProperties<TLabel>();
    const std::vector<TPropertyInfo> Own{
        Property<TLabel>("Caption", [](TLabel& Label, const TLayoutValue& Value) { Label.SetCaption(Text(Value)); }),
        Property<TLabel>("Alignment", [](TLabel& Label,
                                         const TLayoutValue& Value) { Label.SetAlignment(Choice(Value, Alignments)); }),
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
    Properties.insert(Properties.end(), Own.begin(), Own.end());
    return Properties;
}

std::vector<TPropertyInfo> BitBtnProperties()
{
    std::vector<TPropertyInfo> Properties = ButtonProperties<TBitBtn>();
    Properties.push_back(Property<TBitBtn>(
        "Kind", [](TBitBtn& Button, const TLayoutValue& Value) { Button.SetKind(Choice(Value, BitBtnKinds)); }));
    return Properties;
}

std::vector<TPropertyInfo> ImageProperties()
{
    std::vector<TPropertyInfo> Properties = ControlProperties<TImage>();
    Properties.push_back(Property<TImage>(
        "Picture", [](TImage& Image, const TLayoutValue& Value) { Image.SetPicture(Picture(Value)); }));
    return Properties;
}

std::vector<TPropertyInfo> MenuItemProperties()
{
    return {
        Property<TMenuItem>("Caption",
                            [](TMenuItem& Item, const TLayoutValue& Value) { Item.SetCaption(Text(Value)); }),
        Property<TMenuItem>("Visible",
                            [](TMenuItem& Item, const TLayoutValue& Value) { Item.SetVisible(Boolean(Value)); }),
        Property<TMenuItem>("OnClick", [](TMenuItem& Item, const TLayoutValue& Value,
                                          TReader& Reader) { Item.OnClick = Reader.Handler(Value); }),
    };
}

std::vector<TPropertyInfo> FormProperties()
{
    std::vector<TPropertyInfo> Properties{
        Property<TForm>("Left", [](TForm& Form, const TLayoutValue& Value) { Form.SetLeft(Coordinate(Value)); }),
        Property<TForm>("Top", [](TForm& Form, const TLayoutValue& Value) { Form.SetTop(Coordinate(Value)); }),
        Property<TForm>("Width",
                        [](TForm& Form, const TLayoutValue& Value, TReader& Reader) {
                            Reader.SizeGiven(true);
                            Form.SetWidth(Size(Value));
                        }),
        Property<TForm>("Height",
                        [](TForm& Form, const TLayoutValue& Value, TReader& Reader) {
                            Reader.SizeGiven(true);
                            Form.SetHeight(Size(Value));
                        }),
        Property<TForm>("ClientWidth",
                        [](TForm& Form, const TLayoutValue& Value, TReader& Reader) {
                            Reader.SizeGiven(false);
                            Form.SetClientWidth(Size(Value));
                        }),
        Property<TForm>("ClientHeight",
                        [](TForm& Form, const TLayoutValue& Value, TReader& Reader) {
                            Reader.SizeGiven(false);
                            Form.SetClientHeight(Size(Value));
                        }),
        Property<TForm>("Caption", [](TForm& Form, const TLayoutValue& Value) { Form.SetCaption(Text(Value)); }),
        Property<TForm>("Color", [](TForm& Form, const TLayoutValue& Value) { Form.SetColor(Colour(Value)); }),
        Property<TForm>(
            "BorderStyle",
            [](TForm& Form, const TLayoutValue& Value) { Form.SetBorderStyle(Choice(Value, BorderStyles)); }),
        Property<TForm>("BorderIcons",
                        [](TForm& Form, const TLayoutValue& Value) { Form.SetBorderIcons(SetOf(Value, BorderIcons)); }),
        Property<TForm>("Position",
                        [](TForm& Form, const TLayoutValue& Value) { Form.SetPosition(Choice(Value, Positions)); }),
        Property<TForm>("Icon",
                        [](TForm& Form, const TLayoutValue& Value) { Form.SetFormIcon(QIcon(Picture(Value))); }),
        Property<TForm>("Menu", [](TForm&, const TLayoutValue& Value, TReader& Reader) { Reader.MenuNamed(Value); }),
        Property<TForm>("OnActivate", [](TForm& Form, const TLayoutValue& Value,
                                         TReader& Reader) { Form.OnActivate = Reader.Handler(Value); }),
        Property<TForm>("PixelsPerInch",
                        [](TForm&, const TLayoutValue& Value) {
                            if (Number(Value) != DesignedPixelsPerInch)
                                throw TBadValue{"expected 96: the layer draws layouts in pixels at 96 dots per inch"};
                        }),
    };
    AddFontProperties<TForm>(Properties);
    return Properties;
}

// The classes a layout can create inside a window.
const std::vector<TClassInfo>& Classes()
{
    static const std::vector<TClassInfo> List{
        {TLabel::ClassName, false, [](TForm& Form, TComponent&) { return new TLabel(Form.Client()); },
         LabelProperties()},
        {TButton::ClassName, false, [](TForm& Form, TComponent&) { return new TButton(Form.Client()); },
         ButtonProperties<TButton>()},
        {TBitBtn::ClassName, false, [](TForm& Form, TComponent&) { return new TBitBtn(Form.Client()); },
         BitBtnProperties()},
        {TImage::ClassName, false, [](TForm& Form, TComponent&) { return new TImage(Form.Client()); },
         ImageProperties()},
        {TMainMenu::ClassName, false, [](TForm& Form, TComponent&) { return new TMainMenu(&Form); }, {}},
        {TMenuItem::ClassName, true,
         [](TForm&, TComponent& Parent) -> TComponent* {
             auto* Bar = dynamic_cast<TMainMenu*>(&Parent);
             if (!Bar)
                 Bar = dynamic_cast<TMenuItem&>(Parent).Bar();
             return new TMenuItem(Bar);
         },
         MenuItemProperties()},
    };
    return List;
}

bool GivesBounds(const TLayoutObject& Object)
{
    return std::any_of(Object.Properties.begin(), Object.Properties.end(), [](const TLayoutProperty& Property) {
        return Property.Name == "Left" || Property.Name == "Top" || Property.Name == "Width" ||
               Property.Name == "Height";
    });
}

const TClassInfo* FindClass(std::string_view Name)
{
    const auto& List = Classes();
    const auto It =
        std::find_if(List.begin(), List.end(), [Name](const TClassInfo& Class) { return Class.Name == Name; });
    return It == List.end() ? nullptr : &*It;
}

void TReader::Read(const TLayoutObject& Root)
{
    if (Root.ClassName != Published_.ClassName())
        Fail(Root.Line, "the layout is for " + Root.ClassName + ", not for " + Published_.ClassName());
    Register(Root);
    Named_[Root.Name].Component = &Form_;
    Form_.SetName(Root.Name);
    static const std::vector<TPropertyInfo> Properties = FormProperties();
    SetProperties(Form_, Published_.ClassName(), Properties, Root);
    for (const TLayoutObject& Child : Root.Children)
        ReadObject(Child, Form_);
    ResolveMenu();
    OrderTabs();
    BindFields(Root);
    Form_.ApplyDesign();
}

void TReader::ReadObject(const TLayoutObject& Object, TComponent& Parent)
{
    const TClassInfo* Class = FindClass(Object.ClassName);
    if (!Class)
        Fail(Object.Line, "unknown class '" + Object.ClassName + "'");
    const bool InForm = &Parent == &Form_;
    const bool InMenu = dynamic_cast<TMainMenu*>(&Parent) || dynamic_cast<TMenuItem*>(&Parent);
    if (Class->InMenu && !InMenu)
        Fail(Object.Line, "a " + Object.ClassName + " belongs in a TMainMenu or in another TMenuItem");
    if (!Class->InMenu && !InForm)
        Fail(Object.Line, "a " + Object.ClassName + " cannot be part of " + Parent.Name());
    Register(Object);

    TComponent* Component = Class->Create(Form_, Parent);
    Named_[Object.Name].Component = Component;
    Component->SetName(Object.Name);
    auto* Control = dynamic_cast<TControl*>(Component);
    if (Control) {
        Control->BeginLoading();
        // Showing a control that has no size yet sizes it to its contents, which measures them in its font and
        // loads that; the bounds the layout gives would replace that size at once.
        if (GivesBounds(Object))
            Control->Widget().setAttribute(Qt::WA_Resized);
        // Shown explicitly, so that a control counts as visible before its window is first on the screen.
        Control->SetParentFont(true);
        Control->SetVisible(true);
    }
    if (auto* Menu = dynamic_cast<TMainMenu*>(Component))
        Menu->hide(); // until it is the window's Menu

    SetProperties(*Component, Class->Name, Class->Properties, Object);
    for (const TLayoutObject& Child : Object.Children)
        ReadObject(Child, *Component);
    if (Control)
        Control->Loaded();

    if (auto* Item = dynamic_cast<TMenuItem*>(Component)) {
        if (auto* Bar = dynamic_cast<TMainMenu*>(&Parent))
            Bar->Add(Item);
        else
            dynamic_cast<TMenuItem&>(Parent).Add(Item);
    }
    if (auto* Button = dynamic_cast<TButton*>(Component))
        Buttons_.push_back(Button);
}

void TReader::SetProperties(TComponent& Component, std::string_view ClassName,
                            const std::vector<TPropertyInfo>& Properties, const TLayoutObject& Object)
{
    std::map<std::string_view, int> Seen;
    for (const TLayoutProperty& Property : Object.Properties) {
        const TPropertyInfo* Info = FindProperty(Properties, Property.Name);
        if (!Info)
            Fail(Property.Line, std::string(ClassName) + " has no property '" + Property.Name + "'");
        if (const auto [First, New] = Seen.emplace(Property.Name, Property.Line); !New)
            Fail(Property.Line, Property.Name + " is set twice (first on line " + std::to_string(First->second) + ")");
        Line_ = Property.Line;
        // Any other property comes after the font parts before it, as the layout orders them.
        if (!IsFontProperty(Property.Name))
            GivePendingFont();
        try {
            Info->Set(Component, Property.Value, *this);
        } catch (const TBadValue& Bad) {
            Fail(Property.Line, Property.Name + " = " + Property.Value.Source + ": " + Bad.What);
        } catch (const TFault& Fault) {
            Fail(Property.Line, Fault.What);
        }
    }
    GivePendingFont();
}

void TReader::GivePendingFont()
{
    if (!PendingFont_)
        return;
    const TFont Font = *PendingFont_;
    PendingFont_.reset();
    GiveFont_(Font);
}

void TReader::Register(const TLayoutObject& Object)
{
    const auto [Named, New] = Named_.try_emplace(Object.Name, TNamed{nullptr, Object.ClassName, Object.Line});
    if (!New)
        Fail(Object.Line, "a second object named '" + Object.Name + "' (the first is on line " +
                              std::to_string(Named->second.Line) + ")");
}

TNotifyEvent TReader::Handler(const TLayoutValue& Value)
{
    if (Value.Kind != TValueKind::Identifier)
        throw TBadValue{"expected the name of a handler"};
    const TPublished::THandler* Handler = Published_.FindHandler(Value.Text);
    if (!Handler)
        throw TFault{Published_.ClassName() + " has no handler '" + Value.Text + "'"};
    TNotifyEvent Bound = Handler->Bind(Form_);
    if (!EventTrace().isDebugEnabled())
        return Bound;
    return [Name = Value.Text, &Form = Form_, Bound = std::move(Bound)](TObject* Sender) {
        qCDebug(EventTrace).noquote() << "handler" << QString::fromStdString(Form.Name() + "." + Name);
        Bound(Sender);
    };
}

void TReader::SizeGiven(bool Outer)
{
    (Outer ? OuterSizeLine_ : ClientSizeLine_) = Line_;
    if (OuterSizeLine_ && ClientSizeLine_)
        throw TFault{"a window has either an outer size (Width, Height) or a client size (ClientWidth, "
                     "ClientHeight), not both"};
}

void TReader::ResolveMenu()
{
    if (!Menu_)
        return;
    const auto& [Value, Line] = *Menu_;
    const auto Named = Value.Kind == TValueKind::Identifier ? Named_.find(Value.Text) : Named_.end();
    auto* Menu = Named == Named_.end() ? nullptr : dynamic_cast<TMainMenu*>(Named->second.Component);
    if (!Menu)
        Fail(Line, "Menu = " + Value.Source + ": expected the name of a TMainMenu in this layout");
    Form_.SetMenu(Menu);
}

void TReader::OrderTabs()
{
    // By TabOrder; buttons without one come last, all ties in the order of creation.
    std::vector<TButton*> Order = Buttons_;
    std::stable_sort(Order.begin(), Order.end(), [](const TButton* A, const TButton* B) {
        const auto Key = [](const TButton* Button) { return Button->TabOrder() < 0 ? INT_MAX : Button->TabOrder(); };
        return Key(A) < Key(B);
    });
    std::vector<QWidget*> Chain(Order.begin(), Order.end());
    for (std::size_t Index = 1; Index < Chain.size(); ++Index)
        QWidget::setTabOrder(Chain[Index - 1], Chain[Index]);
    Form_.SetTabOrder(std::move(Chain));
}

void TReader::BindFields(const TLayoutObject& Root)
{
    const std::string& ClassName = Published_.ClassName();
    for (const TPublished::TField& Field : Published_.Fields()) {
        const auto Named = Named_.find(Field.Name);
        if (Named == Named_.end() || Named->second.Component == &Form_)
            Fail(Root.Line, ClassName + " declares the " + std::string(Field.ClassName) + " " + Field.Name +
                                ", which the layout lacks");
        if (!Field.Assign(Form_, Named->second.Component))
            Fail(Named->second.Line, Field.Name + " is a " + Named->second.ClassName + ", but " + ClassName +
                                         " declares it a " + std::string(Field.ClassName));
    }
}

} // namespace

void ReadLayout(TForm& Form, const TPublished& Published, std::string_view LayoutName, std::string_view Text)
{
    TReader(Form, Published, LayoutName).Read(ParseLayout(LayoutName, Text));
}
