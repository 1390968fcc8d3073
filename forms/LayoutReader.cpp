/*
 * Turns the tree of a parsed layout into a live window: one walk over the objects, then the steps
 * that need all of them. Each object is registered by name, created, given its properties in the
 * order of the layout, and then its children are read the same way. The setters call back into the
 * reader for handlers, the pending font, the window's size and its menu. Once every object exists,
 * the menu, the tab order and the published fields are settled from the names and buttons
 * collected on the way. The first fault ends the reading with an exception.
 */
#include "forms/LayoutReader.h"

#include "forms/Controls.h"
#include "forms/EventTrace.h"
#include "forms/Exception.h"
#include "forms/Form.h"
#include "forms/Layout.h"
#include "forms/LayoutClasses.h"
#include "forms/LayoutSetters.h"
#include "forms/LayoutValues.h"
#include "forms/Published.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using LayoutReading::TBadValue;
using LayoutReading::TClassInfo;
using LayoutReading::TFault;
using LayoutReading::TPendingFont;
using LayoutReading::TPropertyInfo;
using TValueKind = TLayoutValue::TKind;

// Reads one layout into its window: creates the controls that it names, has the setters give them their
// properties, and binds the events, the menu and the published fields by name.
class TReader final : public LayoutReading::TReading {
public:
    TReader(TForm& Form, const TPublished& Published, std::string_view LayoutName)
        : Form_(Form), Published_(Published), LayoutName_(LayoutName)
    {
    }

    void Read(const TLayoutObject& Root);

    TNotifyEvent Handler(const TLayoutValue& Value) override;
    void SizeGiven(bool Outer) override;
    void MenuNamed(const TLayoutValue& Value) override { Menu_ = {Value, Line_}; }
    TPendingFont& PendingFont() override { return PendingFont_; }

private:
    // Component is null from Register until the object has been created. The window has an entry
    // too. ClassName and Line serve the messages about duplicates and mismatched fields.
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
    void ResolveMenu();
    void OrderTabs();
    void BindFields(const TLayoutObject& Root);

    TForm& Form_;
    const TPublished& Published_;
    std::string_view LayoutName_;
    int Line_ = 0; // of the property being set
    std::map<std::string, TNamed, std::less<>> Named_;
    std::vector<TButton*> Buttons_;
    // The window's Menu is read before any child exists, so the value waits here with its line for
    // ResolveMenu.
    std::optional<std::pair<TLayoutValue, int>> Menu_;
    // The lines that last gave an outer and a client size; 0 means none so far.
    int OuterSizeLine_ = 0;
    int ClientSizeLine_ = 0;
    TPendingFont PendingFont_;
};

bool GivesBounds(const TLayoutObject& Object)
{
    return std::any_of(Object.Properties.begin(), Object.Properties.end(), [](const TLayoutProperty& Property) {
        return Property.Name == "Left" || Property.Name == "Top" || Property.Name == "Width" ||
               Property.Name == "Height";
    });
}

void TReader::Read(const TLayoutObject& Root)
{
    if (Root.ClassName != Published_.ClassName())
        Fail(Root.Line, "the layout is for " + Root.ClassName + ", not for " + Published_.ClassName());
    // The window takes its name first, so a control of the same name fails as a duplicate.
    Register(Root);
    Named_[Root.Name].Component = &Form_;
    Form_.SetName(Root.Name);
    static const std::vector<TPropertyInfo> Properties = LayoutReading::FormProperties();
    SetProperties(Form_, Published_.ClassName(), Properties, Root);
    for (const TLayoutObject& Child : Root.Children)
        ReadObject(Child, Form_);
    // These steps need the complete map of names and list of buttons, so they must follow the last
    // child.
    ResolveMenu();
    OrderTabs();
    BindFields(Root);
    Form_.ApplyDesign();
}

void TReader::ReadObject(const TLayoutObject& Object, TComponent& Parent)
{
    const TClassInfo* Class = LayoutReading::FindClass(Object.ClassName);
    if (!Class)
        Fail(Object.Line, "unknown class '" + Object.ClassName + "'");
    // A label inside a button passes the first check and fails the second, because the button is
    // not the window. A menu item placed directly in the window fails the first.
    const bool InForm = &Parent == &Form_;
    const bool InMenu = dynamic_cast<TMainMenu*>(&Parent) || dynamic_cast<TMenuItem*>(&Parent);
    if (Class->InMenu && !InMenu)
        Fail(Object.Line, "a " + Object.ClassName + " belongs in a TMainMenu or in another TMenuItem");
    if (!Class->InMenu && !InForm)
        Fail(Object.Line, "a " + Object.ClassName + " cannot be part of " + Parent.Name());
    // Comes before Create, so that a duplicate name fails without a second component being made.
    Register(Object);

    TComponent* Component = Class->Create(Form_, Parent);
    Named_[Object.Name].Component = Component;
    Component->SetName(Object.Name);
    auto* Control = dynamic_cast<TControl*>(Component);
    if (Control) {
        // Paired with Loaded below, which is called once the properties and children have been
        // read.
        Control->BeginLoading();
        // Showing a control that has no size yet sizes it to its contents, which measures them in its font and
        // loads that; the bounds the layout gives would replace that size at once.
        if (GivesBounds(Object))
            Control->SetBoundsGiven();
        // Shown explicitly, so that a control counts as visible before its window is first on the screen.
        Control->SetParentFont(true);
        Control->SetVisible(true);
    }

    SetProperties(*Component, Class->Name, Class->Properties, Object);
    for (const TLayoutObject& Child : Object.Children)
        ReadObject(Child, *Component);
    if (Control)
        Control->Loaded();

    // An item joins its parent only after its own properties and subitems are read. Siblings are
    // added in the order of the layout.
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
    // The keys point into the names held by Object, which outlives the map. Setting a property
    // twice fails even when both values are equal.
    std::map<std::string_view, int> Seen;
    for (const TLayoutProperty& Property : Object.Properties) {
        const TPropertyInfo* Info = LayoutReading::FindProperty(Properties, Property.Name);
        if (!Info)
            Fail(Property.Line, std::string(ClassName) + " has no property '" + Property.Name + "'");
        if (const auto [First, New] = Seen.emplace(Property.Name, Property.Line); !New)
            Fail(Property.Line, Property.Name + " is set twice (first on line " + std::to_string(First->second) + ")");
        // SizeGiven and MenuNamed are called by setters, which pass no line; they take it from
        // here.
        Line_ = Property.Line;
        // Any other property comes after the font parts before it, as the layout orders them.
        if (!LayoutReading::IsFontProperty(Property.Name))
            PendingFont_.Give();
        // For Font.Name, Font.Height and Caption in that order, the two font parts have by now
        // been given as one font, just before the caption is set.
        try {
            Info->Set(Component, Property.Value, *this);
        } catch (const TBadValue& Bad) {
            // A bad value only says what was expected, so the property and its written value are
            // put in front. A TFault already carries a whole message and gets just the line.
            Fail(Property.Line, Property.Name + " = " + Property.Value.Source + ": " + Bad.What);
        } catch (const TFault& Fault) {
            Fail(Property.Line, Fault.What);
        }
    }
    // Gives a font whose parts end the list; without this it would still be pending when the next
    // object is read.
    PendingFont_.Give();
}

void TReader::Register(const TLayoutObject& Object)
{
    // try_emplace leaves an existing entry as it is, so the message can name the line of the first
    // object.
    const auto [Named, New] = Named_.try_emplace(Object.Name, TNamed{nullptr, Object.ClassName, Object.Line});
    if (!New)
        Fail(Object.Line, "a second object named '" + Object.Name + "' (the first is on line " +
                              std::to_string(Named->second.Line) + ")");
}

// Runs inside a setter, so what it throws is caught in SetProperties and gains the line there.
TNotifyEvent TReader::Handler(const TLayoutValue& Value)
{
    if (Value.Kind != TValueKind::Identifier)
        throw TBadValue{"expected the name of a handler"};
    const TPublished::THandler* Handler = Published_.FindHandler(Value.Text);
    if (!Handler)
        throw TFault{Published_.ClassName() + " has no handler '" + Value.Text + "'"};
    // Whether to trace is decided here, once per binding; a later change of the setting does not
    // reach events already bound.
    TNotifyEvent Bound = Handler->Bind(Form_);
    if (!EventTraceEnabled())
        return Bound;
    // The wrapper copies the handler's name but refers to the window, so it must not be called
    // after the window is gone. The trace is written before the handler runs.
    return [Name = Value.Text, &Form = Form_, Bound = std::move(Bound)](TObject* Sender) {
        TraceEvent("handler " + Form.Name() + "." + Name);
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
    // A value that is no identifier is treated like an unknown name. A known name of another class
    // gives null from the cast, so all three cases end in the same message.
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
    // A negative TabOrder counts as none. Three buttons created with 2, -1 and 0 get the keys 2,
    // INT_MAX and 0, so the third comes first, then the first, then the second. The sort must be
    // stable to keep ties in order.
    std::stable_sort(Order.begin(), Order.end(), [](const TButton* A, const TButton* B) {
        const auto Key = [](const TButton* Button) { return Button->TabOrder() < 0 ? INT_MAX : Button->TabOrder(); };
        return Key(A) < Key(B);
    });
    Form_.SetTabOrder(std::vector<TControl*>(Order.begin(), Order.end()));
}

void TReader::BindFields(const TLayoutObject& Root)
{
    const std::string& ClassName = Published_.ClassName();
    for (const TPublished::TField& Field : Published_.Fields()) {
        // The window is in the map as well, so a field with the window's name has to be excluded
        // and counts as lacking. A control without a field is accepted.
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
    // The whole text is parsed before Form is touched, so a syntax error changes nothing in it.
    // The tree is a temporary that lives until Read returns, long enough for the views into it.
    TReader(Form, Published, LayoutName).Read(ParseLayout(LayoutName, Text));
}
