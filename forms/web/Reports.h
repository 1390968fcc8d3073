// What the page's elements report to the window system on the page: the windows' and controls' halves stand below
// it in the layer and reach it through these. The application's half, which owns the window system, defines them.
#pragma once

class TControl;
class TForm;
class TMainMenu;
class TMenuItem;

namespace WebReports {

// A press into the window, on its frame or on a control.
void Pressed(TForm& Form);
// The keyboard focus went to a control of the window, or to the window itself (nullptr).
void Focused(TForm& Form, const TControl* Control);
// The minimise button of a window's title bar.
void MinimizePressed();
// The main menu by the pointer: an entry or item pressed, the pointer over an item, a press elsewhere.
void MenuPressed(TMenuItem& Item);
void MenuHovered(TMenuItem& Item);
void MenuDismissed(TMainMenu& Menu);
// The program is ending: what the page reports is no longer acted on.
bool Ending();

} // namespace WebReports
