/*
 * Brings the program up on a real X server inside the benchmark process and drives its Qt event
 * loop by hand. StartProgram comes first, because the pumps deliver the events of the application
 * it sets up. Both pumps spin rather than sleep, so a change is noticed as soon as it happens.
 */
#include "bench/inprocess/Windows.h"

#include "forms/Application.h"
#include "forms/qt/Peers.h"
#include "ui/Unit1.h"
#include "ui/Windows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace KvirbelBench {

void StartProgram()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "%s: DISPLAY names no X server to measure on\n", program_invocation_short_name);
        std::exit(1);
    }
    // The costs are those of the X server: never the offscreen platform that a test environment may name.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Must follow the qputenv call: Qt chooses its platform plugin once, when the application
    // object is constructed.
    CreateProgramWindows();
    Application->ShowMainForm();
    if (!QTest::qWaitForWindowExposed(&WidgetOf(*Form1), 10000)) {
        std::fprintf(stderr, "%s: the main window did not come up\n", program_invocation_short_name);
        std::exit(1);
    }
    // The window manager's framing and activation, and the layer's requests that follow them.
    PumpFor(std::chrono::milliseconds(700));
}

bool PumpUntil(const std::function<bool()>& Done, std::chrono::milliseconds Limit)
{
    QElapsedTimer Clock;
    Clock.start();
    // Done is tested before the clock, so a condition that already holds succeeds without handling
    // any event, even with a zero Limit.
    while (!Done()) {
        if (Clock.elapsed() > Limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void PumpFor(std::chrono::milliseconds Span)
{
    QElapsedTimer Clock;
    Clock.start();
    while (Clock.elapsed() < Span.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(Span.count() - Clock.elapsed()));
}

double NowMs()
{
    // Started by the first call, so only differences between two readings mean anything.
    static QElapsedTimer Clock = [] {
        QElapsedTimer Started;
        Started.start();
        return Started;
    }();
    return static_cast<double>(Clock.nsecsElapsed()) / 1e6;
}

long long ResidentBytes()
{
    std::ifstream Statm("/proc/self/statm");
    long long Size = 0;
    long long Resident = 0;
    // The first two fields count pages, not bytes: 2560 resident pages of 4096 bytes give
    // 10485760. If the read fails, the result is 0.
    Statm >> Size >> Resident;
    return Resident * ::sysconf(_SC_PAGESIZE);
}

std::string Json(double Value)
{
    char Text[32];
    std::snprintf(Text, sizeof Text, "%.3f", Value);
    return Text;
}

} // namespace KvirbelBench
