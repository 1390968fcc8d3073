#include "forms/EventTrace.h"

Q_LOGGING_CATEGORY(EventTrace, "kvirbel.events", QtWarningMsg)
