// The classes of control that a layout may name inside a window: where each may stand, how it is created and
// what it may set.
#pragma once

#include "forms/LayoutSetters.h"

#include <functional>
#include <string_view>
#include <vector>

class TComponent;
class TForm;

namespace LayoutReading {

struct TClassInfo {
    std::string_view Name;
    // A menu item lies in a menu; every other class lies in the window itself.
    bool InMenu = false;
    // Makes an object of the class in Form, under Parent; its Qt parent owns it.
    std::function<TComponent*(TForm& Form, TComponent& Parent)> Create;
    std::vector<TPropertyInfo> Properties;
};

// The class named Name, or null when a layout may not name it.
const TClassInfo* FindClass(std::string_view Name);

} // namespace LayoutReading
