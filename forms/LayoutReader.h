// Builds a window from its layout.
#pragma once

#include <string_view>

class TForm;
class TPublished;

// Reads the layout's text into Form: the window's properties, its controls with theirs, the binding of events to
// the handlers that Published lists and of its fields to the controls; then lets the window apply its design.
// Checks that the layout and the window class agree, and raises Exception naming the layout, the line and the
// fault: a syntax error, an unknown class or property, a property set twice, a bad value, a picture that does
// not load, a handler the class does not have, a duplicate name, a control misplaced, or a published field that
// the layout lacks or fills with a control of another kind.
void ReadLayout(TForm& Form, const TPublished& Published, std::string_view LayoutName, std::string_view Text);
