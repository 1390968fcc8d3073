#include "forms/FocusKeys.h"

int StepFocus(int Count, int From, bool Backward, const std::function<bool(int Place)>& CanFocus)
{
    if (Count <= 0)
        return NoFocusPlace;
    int Place = From >= 0 && From < Count ? From : (Backward ? 0 : Count - 1);
    // Once round: the place it started from is the last one tried, so a control alone keeps the focus.
    for (int Step = 0; Step < Count; ++Step) {
        Place = Backward ? (Place + Count - 1) % Count : (Place + 1) % Count;
        if (CanFocus(Place))
            return Place;
    }
    return NoFocusPlace;
}
