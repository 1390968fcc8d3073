#include "forms/win32/LayoutResource.h"

#include "forms/Backend.h"
#include "forms/Exception.h"
#include "forms/Layout.h"
#include "forms/win32/Unicode.h"

#include <windows.h>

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

std::string Backend::LayoutText(const std::string& LayoutName)
{
    return std::string(Win32::LayoutText(LayoutName));
}
