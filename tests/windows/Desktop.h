// What the tests of the Win32 backend's windows share: keys typed as the user types them, the message loop run
// until it is idle, and the pixels that a window shows.
#pragma once

#include "forms/win32/TopWindows.h"

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Desktop {

// Runs what the message queue holds through the layer's message loop, for a while, as the loop would between two
// of the user's actions.
inline void Settle(Win32::TWindowSystem& System, int Rounds = 20)
{
    for (int Round = 0; Round < Rounds; ++Round) {
        Sleep(5);
        MSG Message;
        while (PeekMessageW(&Message, nullptr, 0, 0, PM_REMOVE))
            System.DispatchOne(Message);
    }
}

// A chord pressed and let go, as input of the keyboard.
inline void Press(const std::vector<WORD>& Chord)
{
    std::vector<INPUT> Inputs;
    for (WORD Key : Chord) {
        INPUT Input{};
        Input.type = INPUT_KEYBOARD;
        Input.ki.wVk = Key;
        Inputs.push_back(Input);
    }
    for (auto Key = Chord.rbegin(); Key != Chord.rend(); ++Key) {
        INPUT Input{};
        Input.type = INPUT_KEYBOARD;
        Input.ki.wVk = *Key;
        Input.ki.dwFlags = KEYEVENTF_KEYUP;
        Inputs.push_back(Input);
    }
    SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT));
}

// Keys typed as the user types them, each chord pressed and let go, and the message loop run until they have all
// been dispatched.
inline void Type(Win32::TWindowSystem& System, std::initializer_list<std::vector<WORD>> Chords)
{
    for (const std::vector<WORD>& Chord : Chords) {
        Press(Chord);
        Settle(System);
    }
}

// Keys typed ahead, all before the message loop runs: for a menu, whose own loop takes the keys after the first
// until it closes.
inline void TypeAhead(Win32::TWindowSystem& System, std::initializer_list<std::vector<WORD>> Chords)
{
    for (const std::vector<WORD>& Chord : Chords)
        Press(Chord);
    Settle(System);
}

// The client area of a window as it is on the screen, painted first, its child windows included.
class TCapture {
public:
    explicit TCapture(HWND Window)
    {
        RedrawWindow(Window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASE);
        HDC Screen = GetDC(Window);
        Take(Window, [&](HDC Memory) { BitBlt(Memory, 0, 0, Width_, Height_, Screen, 0, 0, SRCCOPY); });
        ReleaseDC(Window, Screen);
    }

    // A window's client area as it paints itself when asked to print it, whether or not it is on the screen.
    static TCapture Printed(HWND Window)
    {
        TCapture Capture;
        Capture.Take(Window, [&](HDC Memory) {
            SendMessageW(Window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Memory), PRF_CLIENT);
        });
        return Capture;
    }

    int Width() const noexcept { return Width_; }
    int Height() const noexcept { return Height_; }
    // 0xRRGGBB; 0 outside.
    std::uint32_t At(int X, int Y) const
    {
        if (X < 0 || Y < 0 || X >= Width_ || Y >= Height_)
            return 0;
        return Pixels_[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width_) + static_cast<std::size_t>(X)];
    }
    // The pixels of that colour in a rectangle.
    int Count(RECT Area, std::uint32_t Colour) const
    {
        int Found = 0;
        for (int Y = Area.top; Y < Area.bottom; ++Y)
            for (int X = Area.left; X < Area.right; ++X)
                Found += At(X, Y) == Colour;
        return Found;
    }

    // 0xRRGGBB, row by row from the top.
    const std::vector<std::uint32_t>& Pixels() const noexcept { return Pixels_; }

private:
    TCapture() = default;

    // The window's client area drawn into a 32-bit picture of its size by Draw.
    template <class TDraw> void Take(HWND Window, TDraw&& Draw)
    {
        RECT Client;
        GetClientRect(Window, &Client);
        Width_ = Client.right;
        Height_ = Client.bottom;
        Pixels_.resize(static_cast<std::size_t>(Width_) * static_cast<std::size_t>(Height_));
        HDC Memory = CreateCompatibleDC(nullptr);
        BITMAPINFO Info{};
        Info.bmiHeader = {sizeof(BITMAPINFOHEADER), Width_, -Height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* Bits = nullptr;
        HBITMAP Bitmap = CreateDIBSection(Memory, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
        HGDIOBJ Old = SelectObject(Memory, Bitmap);
        Draw(Memory);
        GdiFlush();
        const auto* Read = static_cast<const std::uint32_t*>(Bits);
        for (std::size_t Index = 0; Index < Pixels_.size(); ++Index)
            Pixels_[Index] = Read[Index] & 0xFFFFFF;
        SelectObject(Memory, Old);
        DeleteObject(Bitmap);
        DeleteDC(Memory);
    }

    int Width_ = 0;
    int Height_ = 0;
    std::vector<std::uint32_t> Pixels_;
};

} // namespace Desktop
