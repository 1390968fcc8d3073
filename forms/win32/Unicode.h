// The program's texts are UTF-8; Windows takes and gives UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace Win32 {

// The same characters in the other encoding; a sequence that is not well formed becomes U+FFFD.
std::wstring Utf16(std::string_view Utf8);
std::string Utf8(std::wstring_view Utf16);

} // namespace Win32
