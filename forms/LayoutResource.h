// A window's layout, as compiled into the program.
#pragma once

class TForm;
class TPublished;

// Builds Form from its layout resource, named after the window class in capitals (":/layouts/TFORM1" for
// TForm1), as ReadLayout does from a text. Raises Exception naming the layout, the line and the fault, and the
// resource when it is missing.
void LoadLayout(TForm& Form, const TPublished& Published);
