// How long an answer takes to show: the program's real windows in this process on an X server, the quiz
// started, then each of the 54 answers given with a click on "&Igen" as a person clicks: the press, the button
// held down for a tenth of a second, the release. The answer is given at the release, and it is timed from the
// release to the question label's window repainted with the next entry and its picture handed to the X server.
// The goal is a median and a worst below 4 ms, a quarter of a frame: the answer is on the screen in the frame it
// was given in. The press's own time, from the press to the button's pressed look handed to the server, is
// reported beside it.
//
// Run it from the top of the source tree on any X server with a window manager, or in a private X session like
// the tests' (Xvfb and icewm):
//   DISPLAY=:0 build/bench/inprocess/answer_latency
//   python3 bench/inprocess/in_x_session.py build/bench/inprocess/answer_latency
// It prints one JSON object on stdout: median_ms, worst_ms, all_ms (in the order of the answers), the goal, and
// press_median_ms and press_worst_ms.
#include "bench/inprocess/Windows.h"

#include "forms/Controls.h"
#include "forms/qt/Peers.h"
#include "ui/Unit1.h"
#include "ui/Unit5.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace KvirbelBench;

constexpr int Answers = 54;
constexpr double GoalMs = 4;
// How long a quick click holds the button down.
constexpr auto ClickHold = 100ms;

// Notes the caption that a label shows as it paints itself, and when its window has handed the picture with
// that caption to the X server. A window repaints itself on an update request, and the picture goes to the
// server at the end of it; windows that the same answer brings up paint themselves in their own requests.
class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(TLabel* Label) : Label_(Label), Widget_(&WidgetOf(*Label)), Window_(Widget_->window())
    {
        Widget_->installEventFilter(this);
        Window_->installEventFilter(this);
    }

    // Before the windows are released: the watch, on the stack of main(), outlives them when the process exits.
    void Stop()
    {
        Widget_->removeEventFilter(this);
        Window_->removeEventFilter(this);
    }

    // What to wait for: the caption, or nothing before the click. A window may hand its picture to the server
    // inside the click already (the program draws what a handler changed before it brings up another window), so
    // each picture's caption and time is kept, and the one of the caption expected counts.
    void Expect(std::optional<std::string> Caption)
    {
        Expected_ = std::move(Caption);
        ShownAt.reset();
        if (!Expected_)
            Handed_.clear();
        for (const auto& [Shown, At] : Handed_)
            if (Shown == Expected_ && !ShownAt)
                ShownAt = At;
    }

    std::optional<std::string> Painted;
    std::optional<double> ShownAt;
    // When the window last handed a picture to the X server, whatever it showed.
    std::optional<double> HandedAt;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == Widget_ && Event->type() == QEvent::Paint)
            Painted = Label_->Caption();
        if (Watched == Window_ && Event->type() == QEvent::UpdateRequest) {
            // The request is handled here, as Qt would handle it next, so that its end can be timed.
            Painted.reset();
            const bool Handled = Watched->event(Event);
            HandedAt = NowMs();
            if (Painted) {
                Handed_.emplace_back(*Painted, NowMs());
                if (Painted == Expected_ && !ShownAt)
                    ShownAt = Handed_.back().second;
            }
            return Handled;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    TLabel* Label_;
    QWidget* Widget_;
    QWidget* Window_;
    std::optional<std::string> Expected_;
    std::vector<std::pair<std::string, double>> Handed_;
};

struct TClickTimes {
    double Press;  // to the button drawn pressed
    double Answer; // from the release to the next question shown
};

// A click as a person gives it, and its times in ms; nothing when the pressed look or the question did not reach
// the X server within a second.
std::optional<TClickTimes> TimeClick(TButton* Button, TLabel* Label, TPaintWatch& Watch)
{
    QWidget& Widget = WidgetOf(*Button);
    Watch.Expect(std::nullopt);
    Watch.HandedAt.reset();
    const double Pressed = NowMs();
    QTest::mousePress(&Widget, Qt::LeftButton);
    if (!PumpUntil([&] { return Watch.HandedAt.has_value(); }, 1000ms))
        return std::nullopt;
    TClickTimes Times{*Watch.HandedAt - Pressed, 0};
    PumpFor(ClickHold);

    Watch.Expect(std::nullopt);
    const double Released = NowMs();
    QTest::mouseRelease(&Widget, Qt::LeftButton);
    Watch.Expect(Label->Caption());
    if (!PumpUntil([&] { return Watch.ShownAt.has_value(); }, 1000ms))
        return std::nullopt;
    Times.Answer = *Watch.ShownAt - Released;
    return Times;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t Middle = Values.size() / 2;
    return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

} // namespace

int main()
{
    StartProgram();
    TPaintWatch Watch(Form1->Label1);

    QTest::mouseClick(&WidgetOf(*Form1->Button1), Qt::LeftButton); // "Készen állok!"
    if (!PumpUntil([&] { return Watch.Painted == Form1->Label1->Caption(); }, 2000ms)) {
        std::fprintf(stderr, "answer_latency: the first question was not shown\n");
        return 1;
    }
    PumpFor(300ms);

    std::vector<double> Times;
    std::vector<double> Presses;
    for (int Answer = 1; Answer <= Answers; ++Answer) {
        if (!WidgetOf(*Form1->Buttoni).isVisible()) {
            std::fprintf(stderr, "answer_latency: \"Igen\" is gone before answer %d\n", Answer);
            return 1;
        }
        const std::optional<TClickTimes> Click = TimeClick(Form1->Buttoni, Form1->Label1, Watch);
        if (!Click) {
            std::fprintf(stderr, "answer_latency: answer %d was not shown within a second\n", Answer);
            return 1;
        }
        Times.push_back(Click->Answer);
        Presses.push_back(Click->Press);
        // What follows the answer, before the next one: the window manager's framing and activation of a window
        // that the answer brought up.
        PumpFor(WidgetOf(*Form5).isVisible() ? 300ms : 60ms);
    }

    std::string All;
    for (double Time : Times)
        All += (All.empty() ? "" : ", ") + Json(Time);
    const double Worst = *std::max_element(Times.begin(), Times.end());
    std::printf("{\"benchmark\": \"answer_latency\", \"platform\": \"%s\", \"answers\": %d, \"median_ms\": %s, "
                "\"worst_ms\": %s, \"goal_ms\": %s, \"all_ms\": [%s], \"press_median_ms\": %s, "
                "\"press_worst_ms\": %s}\n",
                qPrintable(QGuiApplication::platformName()), Answers, Json(Median(Times)).c_str(), Json(Worst).c_str(),
                Json(GoalMs).c_str(), All.c_str(), Json(Median(Presses)).c_str(),
                Json(*std::max_element(Presses.begin(), Presses.end())).c_str());
    std::fflush(stdout);
    // The program's own end: every window off the screen, then the process ends.
    Watch.Stop();
    std::exit(0);
}
