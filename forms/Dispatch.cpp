#include "forms/Dispatch.h"

namespace {

// Constant-initialised, so it is set before any constructor of a static object could install one.
TDispatcher Installed = nullptr;

} // namespace

void Dispatch(const TNotifyEvent& Handler, TObject* Sender)
{
    if (Installed)
        Installed(Handler, Sender);
    else
        Handler(Sender);
}

void SetDispatcher(TDispatcher Dispatcher)
{
    Installed = Dispatcher;
}
