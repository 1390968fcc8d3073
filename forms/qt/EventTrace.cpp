#include "forms/qt/EventTrace.h"

Q_LOGGING_CATEGORY(EventTrace, "kvirbel.events", QtWarningMsg)
