// The layout format: a window and its controls as nested objects, one property a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

//     object Form4: TForm4
//       Caption = 'Eredmény'
//       BorderIcons = []
//       object Label1: TLabel
//         Left = 149
//         Font.Style = [fsBold, fsItalic]
//         Caption = 'A long text ' +
//           'goes on here'
//       end
//     end
//
// Values are whole numbers (-1, or $00BBGGRR in hexadecimal), strings in single quotes ('' stands for a quote;
// UTF-8; joined over lines with +), identifiers (True, clTeal, Button1Click) and sets of identifiers in brackets.
// Indentation and blank lines carry no meaning; objects nest at most 32 deep, the window counted. This part only
// reads the text into a tree; what the names and values mean is the reader's business (LayoutReader, with
// LayoutValues, LayoutSetters and LayoutClasses).

struct TLayoutValue {
    enum class TKind { Number, String, Identifier, Set };

    TKind Kind = TKind::Identifier;
    long long Number = 0;
    std::string Text;                  // the string's characters, or the identifier
    std::vector<std::string> Elements; // the identifiers of a set
    std::string Source;                // the value as written (its first line), for messages
};

struct TLayoutProperty {
    std::string Name; // "Left", "Font.Height"
    TLayoutValue Value;
    int Line = 0;
};

struct TLayoutObject {
    std::string Name;      // "Label1"
    std::string ClassName; // "TLabel"
    int Line = 0;
    std::vector<TLayoutProperty> Properties;
    std::vector<TLayoutObject> Children;
};

// Reads a layout's text. Raises Exception naming the layout and the line of a syntax error.
TLayoutObject ParseLayout(std::string_view LayoutName, std::string_view Text);

// The message of a fault in a layout, "TFORM4, line 12: What", or "TFORM4: What" when Line is 0.
std::string LayoutFault(std::string_view LayoutName, int Line, std::string_view What);
