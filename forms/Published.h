// What a window class publishes to its layout: its controls' fields and its handlers, by name.
#pragma once

#include "forms/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TForm;

// One table per window class maps the names that its layout uses to member pointers, so the compiler checks the
// C++ side and the layout reader checks the text side, once, when the window is created.
//
//     const TPublished& TForm4::Published()
//     {
//         static const TPublished Info = TPublished("TForm4")
//             .Field("Label1", &TForm4::Label1)
//             .Handler("Button1Click", &TForm4::Button1Click);
//         return Info;
//     }
class TPublished {
public:
    struct TField {
        std::string Name;
        std::string_view ClassName;                      // the kind of control the field holds
        std::function<bool(TForm&, TComponent*)> Assign; // false when the component is not of that kind
    };
    struct THandler {
        std::string Name;
        std::function<TNotifyEvent(TForm&)> Bind; // the handler, bound to one window
    };

    explicit TPublished(std::string ClassName) : ClassName_(std::move(ClassName)) {}

    template <class TFormClass, class TControlClass>
    TPublished&& Field(std::string Name, TControlClass* TFormClass::*Member) &&
    {
        Fields_.push_back({std::move(Name), TControlClass::ClassName, [Member](TForm& Form, TComponent* Component) {
                               auto* Control = dynamic_cast<TControlClass*>(Component);
                               if (!Control)
                                   return false;
                               dynamic_cast<TFormClass&>(Form).*Member = Control;
                               return true;
                           }});
        return std::move(*this);
    }

    template <class TFormClass> TPublished&& Handler(std::string Name, void (TFormClass::*Member)(TObject*)) &&
    {
        Handlers_.push_back({std::move(Name), [Member](TForm& Form) -> TNotifyEvent {
                                 auto* Self = &dynamic_cast<TFormClass&>(Form);
                                 return [Self, Member](TObject* Sender) { (Self->*Member)(Sender); };
                             }});
        return std::move(*this);
    }

    // The class name, "TForm1"; its layout resource is the name in capitals, "TFORM1".
    const std::string& ClassName() const noexcept { return ClassName_; }
    const std::vector<TField>& Fields() const noexcept { return Fields_; }
    const std::vector<THandler>& Handlers() const noexcept { return Handlers_; }

    const TField* FindField(std::string_view Name) const;
    const THandler* FindHandler(std::string_view Name) const;

private:
    std::string ClassName_;
    std::vector<TField> Fields_;
    std::vector<THandler> Handlers_;
};
