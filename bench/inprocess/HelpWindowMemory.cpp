// Whether showing and closing the help window leaks: the program's real windows in this process on an X
// server, the help window shown 10,000 times with the main window's Help menu item and closed, in turn, with
// its "Ok" button and as the window manager closes it. The resident memory after a warm-up of 100 showings and
// after all of them; the goal is a growth below 1 MiB. The events are handled after each step without waiting
// for the window manager, which catches up at the end.
//
// Run it from the top of the source tree on any X server with a window manager, or in a private X session like
// the tests' (Xvfb and icewm):
//   DISPLAY=:0 build/bench/inprocess/help_window_memory
//   python3 bench/inprocess/in_x_session.py build/bench/inprocess/help_window_memory
// It prints one JSON object on stdout, with the sizes in bytes.
#include "bench/inprocess/Windows.h"

#include "forms/Controls.h"
#include "forms/qt/Peers.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using namespace KvirbelBench;

constexpr int WarmUp = 100;
constexpr int Showings = 10000;
constexpr long long GoalBytes = 1024 * 1024;

void ShowAndClose(int Showing)
{
    ActionOf(*Form1->Help2).trigger(); // what choosing the item in the menu does
    QCoreApplication::processEvents();
    if (!WidgetOf(*Form2).isVisible()) {
        std::fprintf(stderr, "help_window_memory: the Help item did not show the help window (%d)\n", Showing);
        std::exit(1);
    }
    if (Showing % 2 == 0)
        QTest::mouseClick(&WidgetOf(*Form2->Button1), Qt::LeftButton);
    else
        WidgetOf(*Form2).windowHandle()->close(); // the close event that the window manager's close request becomes
    QCoreApplication::processEvents();
    if (WidgetOf(*Form2).isVisible()) {
        std::fprintf(stderr, "help_window_memory: the help window did not close (%d)\n", Showing);
        std::exit(1);
    }
}

// The window manager's answers to what was asked last, and the memory once they are handled.
long long SettledResident()
{
    PumpFor(1000ms);
    return ResidentBytes();
}

} // namespace

int main()
{
    StartProgram();
    const double Start = NowMs();
    for (int Showing = 0; Showing < WarmUp; ++Showing)
        ShowAndClose(Showing);
    const long long AfterWarmUp = SettledResident();
    for (int Showing = WarmUp; Showing < Showings; ++Showing)
        ShowAndClose(Showing);
    const long long AfterAll = SettledResident();
    const double Seconds = (NowMs() - Start) / 1000 - 2; // without the two settling pauses

    std::printf("{\"benchmark\": \"help_window_memory\", \"platform\": \"%s\", \"warm_up\": %d, \"showings\": %d, "
                "\"rss_after_warm_up_bytes\": %lld, \"rss_after_all_bytes\": %lld, \"growth_bytes\": %lld, "
                "\"goal_bytes\": %lld, \"seconds\": %s}\n",
                qPrintable(QGuiApplication::platformName()), WarmUp, Showings, AfterWarmUp, AfterAll,
                AfterAll - AfterWarmUp, GoalBytes, Json(Seconds).c_str());
    std::fflush(stdout);
    std::exit(0);
}
