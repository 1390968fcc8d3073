// A control's alignment and kind, as a layout names them; the same on every platform.
#pragma once

#include "forms/EnumNames.h"

#include <array>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
inline constexpr auto AlignmentNames = std::to_array<TEnumName<TAlignment>>({
    {"taLeftJustify", taLeftJustify},
    {"taRightJustify", taRightJustify},
    {"taCenter", taCenter},
});

// Only the custom kind: a caption and no picture. The stock kinds bring pictures and captions of the class
// library's own, which no window of the program uses.
enum TBitBtnKind { bkCustom };
inline constexpr auto BitBtnKindNames = std::to_array<TEnumName<TBitBtnKind>>({{"bkCustom", bkCustom}});
