// How the layer runs a handler of the program, reachable from every window and control.
#pragma once

#include "forms/Component.h"

// Runs Handler for Sender the way the message loop dispatches an event, through the dispatcher the application
// object installs: an Exception that escapes it is shown in the error box, and the program goes on. Until one is
// installed the handler is simply called.
void Dispatch(const TNotifyEvent& Handler, TObject* Sender);

using TDispatcher = void (*)(const TNotifyEvent& Handler, TObject* Sender);
void SetDispatcher(TDispatcher Dispatcher);
