// What the layer asks of an X11 window manager beyond what Qt offers.
#pragma once

class QWidget;

namespace X11 {

// True when the program runs on an X server (Qt's xcb platform).
bool Available();

// Keeps a window off the taskbar and the pager. Call it on the hidden window right before each showing: the
// window manager drops the state when the window is hidden, and Qt keeps what is set before it maps the window.
void SkipTaskbar(QWidget* Window);

// Withdraws the window's request for the user's attention. A window manager may make one of a raise the
// program asked for (icewm does), and then shows the window, flashing, in the taskbar despite SkipTaskbar.
void ClearDemandsAttention(QWidget* Window);

// True when the program ran on an X server and the connection to it has broken: the server has gone.
bool ConnectionBroken();

// Sends the requests waiting in the connection's buffer, without handling any event meanwhile.
void Flush();

} // namespace X11
