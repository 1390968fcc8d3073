#include "forms/win32/LayoutResource.h"

#include "forms/Exception.h"
#include "forms/Layout.h"
#include "forms/LayoutReader.h"
#include "forms/LayoutResource.h"
#include "forms/Published.h"
#include "forms/win32/Unicode.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

namespace Win32 {

std::string_view LayoutText(const std::string& LayoutName)
{
    const std::wstring Name = Utf16(LayoutName);
    // A name that is only digits would be read as a resource number, which no layout is.
    HRSRC Found = Name.empty() ? nullptr : FindResourceW(nullptr, Name.c_str(), RT_RCDATA);
    HGLOBAL Loaded = Found ? LoadResource(nullptr, Found) : nullptr;
    const void* Bytes = Loaded ? LockResource(Loaded) : nullptr;
    if (!Bytes)
        throw Exception(LayoutFault(LayoutName, 0, "the layout resource '" + LayoutName + "' is missing"));
    // Resources stay mapped with the executable until the process ends.
    return {static_cast<const char*>(Bytes), SizeofResource(nullptr, Found)};
}

} // namespace Win32

void LoadLayout(TForm& Form, const TPublished& Published)
{
    std::string LayoutName = Published.ClassName();
    std::transform(LayoutName.begin(), LayoutName.end(), LayoutName.begin(),
                   [](unsigned char C) { return static_cast<char>(std::toupper(C)); });
    ReadLayout(Form, Published, LayoutName, Win32::LayoutText(LayoutName));
}
