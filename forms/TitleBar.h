// What a classic frame is made of and what its title bar offers, for a backend that draws the frame itself.
#pragma once

#include "forms/FormStyles.h"
#include "forms/Geometry.h"

// The frame's parts in pixels at 96 dpi: the border on each side, and the title bar with the line under it. A window
// without a frame has neither.
struct TFrameParts {
    int Border = 0;
    int TitleBar = 0;
};

constexpr TFrameParts FramePartsOf(TBorderStyle Style)
{
    switch (Style) {
    case bsNone:
        return {0, 0};
    case bsSizeable:
        return {4, 19};
    case bsSizeToolWin:
        return {4, 16};
    case bsToolWindow:
        return {3, 16};
    case bsSingle:
    case bsDialog:
        break;
    }
    return {3, 19};
}

// What the title bar shows besides the caption. Every button needs the system menu, which brings the icon and the
// close button. A dialog's frame and a tool window's have neither minimise nor maximise, whatever the icons say, and
// only a frame that can be resized can be maximised.
struct TTitleBarButtons {
    bool Icon = false;
    bool Minimize = false;
    bool Maximize = false;
    bool Close = false;
    // The classic look draws minimise and maximise as a pair wherever the window table asks for either, the one
    // not offered greyed and inert beside the other, as Windows does; a frame in the platform's own look (the
    // Wayland frames) shows only the buttons offered.
    bool Pair = false;
};

constexpr TTitleBarButtons TitleBarButtonsOf(TBorderStyle Style, TBorderIcons Icons)
{
    if (Style == bsNone || !(Icons & biSystemMenu))
        return {};
    const bool Sizeable = Style == bsSizeable || Style == bsSizeToolWin;
    const bool Tool = Style == bsToolWindow || Style == bsSizeToolWin;
    const bool Full = Style != bsDialog && !Tool;
    return {.Icon = Full,
            .Minimize = Full && (Icons & biMinimize) != 0,
            .Maximize = Full && Sizeable && (Icons & biMaximize) != 0,
            .Close = true,
            .Pair = Full && (Icons & (biMinimize | biMaximize)) != 0};
}

// The smallest a frame that can be resized is dragged to, with a menu bar of that height (0 for none): no smaller
// than either desktop build keeps it. Windows keeps the frame wide enough for the title bar's icon, its buttons and
// the start of the caption, and as high as the title bar with the borders; Qt under X11 keeps the client area 68 by
// 68 pixels, the least of its scroll area with both scroll bars.
constexpr TSize MinimumFrameSize(TBorderStyle Style, int MenuBar)
{
    constexpr int WindowsWidth = 112;
    constexpr int LeastClient = 68;
    const TFrameParts Parts = FramePartsOf(Style);
    const int Width = 2 * Parts.Border + LeastClient;
    return {Width > WindowsWidth ? Width : WindowsWidth, 2 * Parts.Border + Parts.TitleBar + MenuBar + LeastClient};
}
