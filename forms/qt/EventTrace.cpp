/*
 * Lets callers trace through Qt's logging without using Qt types.
 */
#include "forms/qt/EventTrace.h"

#include "forms/EventTrace.h"

#include <QString>

// From warning up by default, so debug lines need a logging rule.
Q_LOGGING_CATEGORY(EventTrace, "kvirbel.events", QtWarningMsg)

bool EventTraceEnabled()
{
    return EventTrace().isDebugEnabled();
}

void TraceEvent(std::string_view Line)
{
    qCDebug(EventTrace).noquote() << QString::fromUtf8(Line.data(), static_cast<qsizetype>(Line.size()));
}
