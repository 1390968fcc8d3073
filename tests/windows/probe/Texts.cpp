// Tells what another program's window shows, as a screen reader would read it: for the visible top-level window of
// that exact title, one line per visible child window, its class and its text ("Static<TAB>16"). Ends with status
// 1 when there is no such window.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring TextOf(HWND Window)
{
    // WM_GETTEXT, which Windows carries across processes, rather than GetWindowText, which does not for controls.
    const auto Length = static_cast<std::size_t>(SendMessageW(Window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring Text(Length + 1, L'\0');
    SendMessageW(Window, WM_GETTEXT, Text.size(), reinterpret_cast<LPARAM>(Text.data()));
    Text.resize(Length);
    return Text;
}

void Print(const std::wstring& Text)
{
    const int Bytes =
        WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0, nullptr, nullptr);
    std::string Out(static_cast<std::size_t>(Bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), Out.data(), Bytes, nullptr, nullptr);
    std::fwrite(Out.data(), 1, Out.size(), stdout);
}

BOOL CALLBACK Child(HWND Window, LPARAM)
{
    if (!IsWindowVisible(Window))
        return TRUE;
    wchar_t Class[64]{};
    GetClassNameW(Window, Class, 64);
    Print(Class);
    std::fputc('\t', stdout);
    Print(TextOf(Window));
    std::fputc('\n', stdout);
    return TRUE;
}

} // namespace

int wmain(int Count, wchar_t** Arguments)
{
    if (Count != 2)
        return 2;
    HWND Found = nullptr;
    for (HWND Window = FindWindowExW(nullptr, nullptr, nullptr, Arguments[1]); Window;
         Window = FindWindowExW(nullptr, Window, nullptr, Arguments[1]))
        if (IsWindowVisible(Window)) {
            Found = Window;
            break;
        }
    if (!Found)
        return 1;
    EnumChildWindows(Found, &Child, 0);
    std::fflush(stdout);
    return 0;
}
