// A program of the Win32 backend's window system alone: a main window with a button that shows a second window,
// for the runs in Wine's virtual desktop. It writes every activation to standard output ("activate Form2"), and
// ends with status 0 when its main window is closed or the session ends.
#include "forms/Application.h"
#include "forms/win32/TopWindows.h"
#include "forms/win32/Unicode.h"

#include <cstdio>
#include <string>

namespace {

constexpr int ShowSecond = 101;

HWND Window(Win32::TWindowSystem& System, int Number)
{
    return System.Forms()[static_cast<std::size_t>(Number - 1)];
}

int NumberOf(Win32::TWindowSystem& System, HWND Form)
{
    return Form == Window(System, 1) ? 1 : 2;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    Win32::TWindowSystem* Windows = nullptr;
    Win32::TWindowSystem System(Win32::Utf16(TApplication::TitleFromExecutable(Win32::Utf8(Win32::ExecutablePath()))),
                                LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"),
                                {.Activated =
                                     [&](HWND Form) {
                                         std::printf("activate Form%d\n", NumberOf(*Windows, Form));
                                         std::fflush(stdout);
                                     },
                                 .CloseRequested =
                                     [&](HWND Form) {
                                         if (Form == Window(*Windows, 1))
                                             PostQuitMessage(0);
                                         else
                                             Windows->Hide(Form);
                                     },
                                 .Message =
                                     [&](HWND, UINT Message, WPARAM W, LPARAM, LRESULT&) {
                                         if (Message == WM_COMMAND && LOWORD(W) == ShowSecond)
                                             Windows->Show(Window(*Windows, 2));
                                         return false;
                                     },
                                 .Arrow = {}});
    Windows = &System;
    System.CreateForm(L"Form1", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, {100, 100, 500, 400}, nullptr,
                      nullptr);
    System.CreateForm(L"Form2", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, {420, 150, 720, 350}, nullptr, nullptr);
    CreateWindowExW(0, L"BUTTON", L"&Second", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 20, 20, 120, 32,
                    Window(System, 1), reinterpret_cast<HMENU>(static_cast<INT_PTR>(ShowSecond)),
                    GetModuleHandleW(nullptr), nullptr);
    System.Show(Window(System, 1));
    System.Run();
    System.HideAll();
    return 0;
}
