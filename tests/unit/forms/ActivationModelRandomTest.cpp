// Random sequences of requests and reports against the activation model, its rules checked at every moment.
#include "forms/ActivationModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using TWindowId = TActivationModel::TWindowId;
using TControlId = TActivationModel::TControlId;
constexpr TWindowId None = TActivationModel::None;
constexpr int WindowCount = 5;
constexpr int ControlsPerWindow = 3;
constexpr int OperationsPerRun = 5000;

// What a handler throws to leave without returning, as the program's handlers may (an exception or the end of
// the process).
struct THandlerLeft {};

// The model with handlers that react at random, as the program's do: show or hide another window, hide their
// own, or leave by an exception. Every operation and every handler is checked against the model's rules, and a
// failure names the seed and the operations so far.
// Which request is the innermost one under way, for the length of a scope, a handler's exception included.
class TInnermost {
public:
    TInnermost(bool& Showing, bool Now) : Showing_(Showing), Outer_(Showing) { Showing_ = Now; }
    TInnermost(const TInnermost&) = delete;
    TInnermost& operator=(const TInnermost&) = delete;
    ~TInnermost() { Showing_ = Outer_; }

private:
    bool& Showing_;
    bool Outer_;
};

class TRandomProgram {
public:
    explicit TRandomProgram(std::uint32_t Seed)
        : Random_(Seed), Model_({.Activated = [this](TWindowId Window) { OnActivated(Window); },
                                 .CanFocus =
                                     [this](TWindowId Window, TControlId Control) {
                                         return Focusable_[Index(Window) * ControlsPerWindow + Index(Control)];
                                     }})
    {
        for (int Window = 0; Window < WindowCount; ++Window)
            Model_.AddWindow({0, 1, 2});
    }

    void Run(int Operations)
    {
        for (int Step = 0; Step < Operations && !::testing::Test::HasFailure(); ++Step) {
            try {
                Operate(0);
            } catch (const THandlerLeft&) {
            }
            Check("after " + Log_.back());
            ExpectAccountedFor();
        }
    }

    const std::vector<std::string>& Log() const { return Log_; }

private:
    static std::size_t Index(int Value) { return static_cast<std::size_t>(Value); }
    int Below(int Limit) { return static_cast<int>(Random_() % static_cast<std::uint32_t>(Limit)); }

    // One request or report; Depth > 0 inside a handler, where only the program's own requests are made.
    void Operate(int Depth)
    {
        const TWindowId Window = Below(WindowCount);
        const std::string Prefix(static_cast<std::size_t>(Depth) * 2, ' ');
        const int Kind = Depth > 0 ? Below(2) : Below(10);
        switch (Kind) {
        case 0: {
            Log_.push_back(Prefix + "show " + std::to_string(Window));
            const TInnermost Request(Showing_, true);
            Model_.Show(Window);
            break;
        }
        case 1: {
            Log_.push_back(Prefix + "hide " + std::to_string(Window));
            const TInnermost Request(Showing_, false);
            Model_.Hide(Window);
            break;
        }
        case 2:
        case 3:
            Log_.push_back("user activates " + std::to_string(Window));
            Model_.UserActivated(Window);
            break;
        case 4: {
            const TControlId Control = Below(ControlsPerWindow + 1) - 1;
            Log_.push_back("focus " + std::to_string(Window) + "." + std::to_string(Control));
            Model_.UserFocused(Window, Control);
            break;
        }
        case 5: {
            const int Control = Below(WindowCount * ControlsPerWindow);
            Focusable_[Index(Control)] = !Focusable_[Index(Control)];
            Log_.push_back("toggle control " + std::to_string(Control));
            break;
        }
        case 6:
            Log_.push_back("box up");
            Model_.BeginModalBox();
            break;
        case 7:
            Log_.push_back("box down");
            Model_.EndModalBox();
            break;
        case 8:
            Log_.push_back("minimize");
            Model_.Minimize();
            break;
        default:
            Log_.push_back("restore");
            Model_.Restore();
            break;
        }
    }

    void OnActivated(TWindowId Window)
    {
        Log_.push_back("  activated " + std::to_string(Window));
        // The handler runs last: the window is active and in front already, and it was not the active one.
        EXPECT_NE(Window, Known_) << "the window was active already; " << Replay();
        EXPECT_EQ(Model_.Active(), Window) << Replay();
        // While the error box is up only the program's own Show activates a window; hiding the active one leaves
        // none active, because every other window is disabled.
        EXPECT_TRUE(!Model_.ModalBoxUp() || Showing_) << "a window was activated behind the error box; " << Replay();
        Known_ = Window;
        Check("inside the handler of " + std::to_string(Window));
        const int Roll = Below(10);
        if (Roll < 3 && Depth_ < 4) {
            ++Depth_;
            Operate(Depth_);
            --Depth_;
        } else if (Roll == 3) {
            throw THandlerLeft{};
        }
    }

    // Every change of the active window to a window ran its handler; a change to none runs nothing.
    void ExpectAccountedFor()
    {
        if (Model_.Active() != Known_) {
            EXPECT_EQ(Model_.Active(), None) << "the active window changed without its handler; " << Replay();
        }
        Known_ = Model_.Active();
    }

    void Check(const std::string& Where)
    {
        const auto& Order = Model_.FrontToBack();
        std::set<TWindowId> Seen;
        for (TWindowId Window : Order) {
            EXPECT_TRUE(Seen.insert(Window).second) << Window << " twice in the order " << Where << "; " << Replay();
            EXPECT_TRUE(Model_.Visible(Window)) << Where << "; " << Replay();
        }
        for (TWindowId Window = 0; Window < WindowCount; ++Window) {
            EXPECT_EQ(Model_.Visible(Window), Seen.contains(Window)) << Where << "; " << Replay();
            EXPECT_EQ(Model_.Enabled(Window), !Model_.ModalBoxUp()) << Where << "; " << Replay();
            const TControlId Target = Model_.FocusTarget(Window);
            if (Target != None) {
                EXPECT_TRUE(Focusable_[Index(Window) * ControlsPerWindow + Index(Target)])
                    << "the focus target cannot take the focus " << Where << "; " << Replay();
            }
        }
        const TWindowId Active = Model_.Active();
        if (Active != None) {
            EXPECT_TRUE(Model_.Visible(Active)) << "the active window is hidden " << Where << "; " << Replay();
            EXPECT_EQ(Order.front(), Active) << "the active window is not in front " << Where << "; " << Replay();
        }
    }

    // The operations that led here, the last of them; the seed in the test's name plays them all again.
    std::string Replay() const
    {
        constexpr std::size_t Shown = 60;
        std::string Text = "the last operations:";
        for (std::size_t Entry = Log_.size() > Shown ? Log_.size() - Shown : 0; Entry < Log_.size(); ++Entry)
            Text += "\n" + Log_[Entry];
        return Text;
    }

    std::mt19937 Random_;
    std::vector<bool> Focusable_ = std::vector<bool>(WindowCount * ControlsPerWindow, true);
    TActivationModel Model_;
    std::vector<std::string> Log_;
    TWindowId Known_ = None;
    // The innermost request under way that can run a handler is a Show.
    bool Showing_ = false;
    int Depth_ = 0;
};

class ActivationModelRandomTest : public testing::TestWithParam<std::uint32_t> {};

TEST_P(ActivationModelRandomTest, KeepsItsRulesAtEveryMoment)
{
    TRandomProgram Program(GetParam());
    Program.Run(OperationsPerRun);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ActivationModelRandomTest, testing::Range<std::uint32_t>(1, 17),
                         [](const testing::TestParamInfo<std::uint32_t>& Info) {
                             return "Seed" + std::to_string(Info.param);
                         });

} // namespace
