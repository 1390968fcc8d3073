// The windows' layouts as the Windows program carries them: RCDATA resources named after the window classes.
#pragma once

#include <string>
#include <string_view>

namespace Win32 {

// The text of the layout resource of that name ("TFORM1"), as compiled in: valid for the whole run. Raises
// Exception naming the layout when the executable has none of that name.
std::string_view LayoutText(const std::string& LayoutName);

} // namespace Win32
