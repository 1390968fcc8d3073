// A window's frame, title-bar buttons and placement, as a layout names them; the same on every platform.
#pragma once

#include "forms/EnumNames.h"

#include <array>

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// Nothing ties the table to the enum: an enumerator added above needs its own row here as well.
inline constexpr auto BorderStyleNames = std::to_array<TEnumName<TBorderStyle>>({
    {"bsNone", bsNone},
    {"bsSingle", bsSingle},
    {"bsSizeable", bsSizeable},
    {"bsDialog", bsDialog},
    {"bsToolWindow", bsToolWindow},
    {"bsSizeToolWin", bsSizeToolWin},
});

// Each icon is one bit, so a set is icons joined with |: biSystemMenu | biMaximize is 1 | 4 = 5.
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned; // a set of TBorderIcon
// The rows name single icons; a set such as 5 has no row of its own and is put together from
// several.
inline constexpr auto BorderIconNames = std::to_array<TEnumName<TBorderIcon>>({
    {"biSystemMenu", biSystemMenu},
    {"biMinimize", biMinimize},
    {"biMaximize", biMaximize},
    {"biHelp", biHelp},
});

enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
// std::to_array counts the rows, so a new position needs a row but no size.
inline constexpr auto PositionNames = std::to_array<TEnumName<TPosition>>({
    {"poDesigned", poDesigned},
    {"poDefault", poDefault},
    {"poDefaultPosOnly", poDefaultPosOnly},
    {"poDefaultSizeOnly", poDefaultSizeOnly},
    {"poScreenCenter", poScreenCenter},
    {"poDesktopCenter", poDesktopCenter},
    {"poMainFormCenter", poMainFormCenter},
    {"poOwnerFormCenter", poOwnerFormCenter},
});
