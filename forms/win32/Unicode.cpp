/*
 * Converts text between UTF-8 and UTF-16 through the Windows API, calling it twice each way: once
 * to measure the result, once to fill a string of that size.
 */
#include "forms/win32/Unicode.h"

#include <windows.h>

#include <climits>

namespace Win32 {

std::wstring Utf16(std::string_view Utf8)
{
    // The API takes its lengths as int and fails on zero, so both cases end here with an empty
    // string.
    if (Utf8.empty() || Utf8.size() > INT_MAX)
        return {};
    const int Size = static_cast<int>(Utf8.size());
    // Given an explicit length, it counts no terminator: the two bytes of "é" make 1 unit.
    const int Units = MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), Size, nullptr, 0);
    std::wstring Text(static_cast<std::size_t>(Units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Utf8.data(), Size, Text.data(), Units);
    return Text;
}

std::string Utf8(std::wstring_view Utf16)
{
    if (Utf16.empty() || Utf16.size() > INT_MAX)
        return {};
    const int Size = static_cast<int>(Utf16.size());
    const int Bytes = WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), Size, nullptr, 0, nullptr, nullptr);
    std::string Text(static_cast<std::size_t>(Bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Utf16.data(), Size, Text.data(), Bytes, nullptr, nullptr);
    return Text;
}

} // namespace Win32
