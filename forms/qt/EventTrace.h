// The trace of what the program's windows do, for tests and for finding out what happened.
#pragma once

#include <QLoggingCategory>

// QT_LOGGING_RULES="kvirbel.events.debug=true" traces what the program's windows do: every handler that runs
// ("handler Form5.Button2Click"), every Show and Close ("show Form5", "close Form5") and every new label text
// ("caption Form4.Label4 '42'"), one line each on stderr.
Q_DECLARE_LOGGING_CATEGORY(EventTrace)
