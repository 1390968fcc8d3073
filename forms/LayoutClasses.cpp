/*
 * Keeps the table of classes that a layout may name and finds an entry by its exact,
 * case-sensitive name. The reader calls an entry's Create and then applies its Properties. The
 * table is built on first use and never changes, so the pointers handed out stay valid.
 */
#include "forms/LayoutClasses.h"

#include "forms/Controls.h"
#include "forms/Form.h"

#include <algorithm>

namespace LayoutReading {

namespace {

const std::vector<TClassInfo>& Classes()
{
    static const std::vector<TClassInfo> List{
        {TLabel::ClassName, false, [](TForm& Form, TComponent&) { return new TLabel(Form); }, LabelProperties()},
        {TButton::ClassName, false, [](TForm& Form, TComponent&) { return new TButton(Form); }, ButtonProperties()},
        {TBitBtn::ClassName, false, [](TForm& Form, TComponent&) { return new TBitBtn(Form); }, BitBtnProperties()},
        {TImage::ClassName, false, [](TForm& Form, TComponent&) { return new TImage(Form); }, ImageProperties()},
        {TMainMenu::ClassName, false, [](TForm& Form, TComponent&) { return new TMainMenu(Form); }, {}},
        {TMenuItem::ClassName, true,
         [](TForm&, TComponent& Parent) -> TComponent* {
             // An item inside another item is created for that item's bar; the reader adds it to
             // its parent later. With any other parent the reference cast throws.
             auto* Bar = dynamic_cast<TMainMenu*>(&Parent);
             if (!Bar)
                 Bar = &dynamic_cast<TMenuItem&>(Parent).Bar();
             return new TMenuItem(*Bar);
         },
         MenuItemProperties()},
    };
    return List;
}

} // namespace

const TClassInfo* FindClass(std::string_view Name)
{
    const auto& List = Classes();
    const auto It =
        std::find_if(List.begin(), List.end(), [Name](const TClassInfo& Class) { return Class.Name == Name; });
    return It == List.end() ? nullptr : &*It;
}

} // namespace LayoutReading
