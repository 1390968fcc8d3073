// Where the keys that move the keyboard focus within a window take it: Tab and Shift+Tab, and the arrow keys.
//
// Plain C++: it knows a window's tab order only as a number of places and whether the control at each can take the
// focus now, and it says where the focus goes. It moves nothing; a menu that is open keeps its keys before they come
// here.
#pragma once

#include <functional>

// The arrow keys between a window's controls. They move the focus as Tab and Shift+Tab do: Left and Up to the
// previous control, Right and Down to the next.
enum class TArrowKey : unsigned char { Left, Up, Right, Down };

constexpr bool MovesBack(TArrowKey Key) noexcept
{
    return Key == TArrowKey::Left || Key == TArrowKey::Up;
}

// The place in a tab order of Count places that the focus goes to from From, the next one that can take it, or the
// previous one when Backward, going round from the last to the first and back; never out of the window. From the
// window itself (From is NoFocusPlace, or no place of the order) the walk starts before the first place, or after
// the last when Backward. NoFocusPlace when no place can take the focus.
constexpr int NoFocusPlace = -1;
int StepFocus(int Count, int From, bool Backward, const std::function<bool(int Place)>& CanFocus);
