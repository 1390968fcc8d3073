#include "forms/Application.h"

#include "forms/qt/Accessibility.h"
#include "forms/Form.h"
#include "forms/qt/Graphics.h"
#include "forms/qt/Platform.h"
#include "forms/qt/Peers.h"
#include "forms/qt/WaylandFrame.h"
#include "forms/qt/WindowSystem.h"
#include "forms/qt/X11.h"
#include "forms/qt/X11Connection.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QPointingDevice>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QString>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <malloc.h>
#include <new>
#include <pthread.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A program started with a standard stream closed, as some launchers and service managers start programs, gives
// the descriptor to the first file it opens: an X connection that got descriptor 2 took every warning into its
// requests, and the program waited for ever for an answer. Each closed one is opened on /dev/null before anything
// else runs: the executable's pre-initialisers run before the initialisers of every shared library (Qt's and
// libxcb's too) and before any static of the program is made. Only ld.so itself opens files earlier, and it
// closes them again.
void OpenClosedStandardStreams(int, char**, char**)
{
    for (int Descriptor = STDIN_FILENO; Descriptor <= STDERR_FILENO; ++Descriptor) {
        if (::fcntl(Descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lower ones are open by now, so the lowest free descriptor is this one.
        const int Null = ::open("/dev/null", O_RDWR);
        if (Null >= 0 && Null != Descriptor)
            ::close(Null);
    }
}

using TPreInitialiser = void (*)(int, char**, char**);
[[gnu::used, gnu::section(".preinit_array")]] const TPreInitialiser OpenStandardStreamsFirst =
    OpenClosedStandardStreams;

TApplication TheApplication;

// The end of the desktop session reaches the program as a signal; the handler only wakes the message loop,
// which ends the process the way the program's own exit does.
int SignalPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int)
{
    const int Saved = errno;
    const char Byte = 0;
    [[maybe_unused]] const auto Written = ::write(SignalPipe[1], &Byte, 1);
    errno = Saved;
}

void EndOnSessionSignals(QObject* Context, void (*End)())
{
    if (::pipe(SignalPipe) != 0)
        return;
    auto* Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, Context);
    QObject::connect(Notifier, &QSocketNotifier::activated, Context, [Notifier, End] {
        Notifier->setEnabled(false);
        End();
    });
    struct sigaction Action {};
    Action.sa_handler = OnEndSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int Signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(Signal, &Action, nullptr);
}

} // namespace

// The session manager's last word, "die", reaches the application object as a Quit event. Qt would then ask every
// window to close, which ours refuse, so the program ends here instead.
class TToolkit : public QApplication {
public:
    TToolkit(int& Argc, char** Argv, void (*End)()) : QApplication(Argc, Argv), End_(End) {}

protected:
    bool event(QEvent* Event) override
    {
        if (Event->type() == QEvent::Quit)
            End_();
        return QApplication::event(Event);
    }

private:
    void (*End_)();
};

namespace {

// The program keeps nothing, so a session manager has nothing to restore: it is asked not to start the program again
// at the next login, which would only begin a new quiz. Qt tells the manager its hint whenever the manager asks the
// program to save its state, the first time at once after the program has joined the session.
void NeverRestart(QSessionManager& Manager)
{
    Manager.setRestartHint(QSessionManager::RestartNever);
}

// Qt makes some of its statics only at the first event of a kind: the logging categories of pointer input at the
// first pointer entry and motion, the guarded pointer of click focus at the first click. Exit handlers and statics
// end in the reverse order of their making, so the clean-up at exit must be registered after them. It is registered
// again once the first event of each kind has been handled, and before a handler runs when a kind not seen before
// has come since: a bounded number of registrations in a run of any length.
class TFirstEvents : public QObject {
public:
    TFirstEvents(QObject* Parent, void (*Arm)()) : QObject(Parent), Arm_(Arm) {}

    // Whether an event of a new kind has come since the last call.
    bool TakeNew() { return std::exchange(New_, false); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        const auto Kind = static_cast<std::size_t>(Event->type());
        if (Kind < Seen_.size() && !Seen_[Kind]) {
            Seen_[Kind] = true;
            New_ = true;
            QMetaObject::invokeMethod(this, Arm_, Qt::QueuedConnection);
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    void (*Arm_)();
    std::bitset<QEvent::User> Seen_;
    bool New_ = false;
};

TFirstEvents* FirstEvents = nullptr;

// Under a limit of the address space, such as `ulimit -v`, the program may not have the memory to start. Where the
// toolkit runs out of it, it does not always say so: a thread it cannot make leaves its work undone and the windows
// freeze, a library crashes on a failed allocation, and a std::bad_alloc thrown in it aborts the process. So the
// program makes sure before the toolkit starts that the memory to start is there, and ends with one line that says
// why and status 1 where it is not, or where the toolkit runs out of it after all.
rlim_t AddressSpaceLimit()
{
    rlimit Limit{};
    return ::getrlimit(RLIMIT_AS, &Limit) == 0 ? Limit.rlim_cur : RLIM_INFINITY;
}

// With the memory gone, nothing more is done: no window is hidden and no handler at exit runs, as they would need
// memory of their own.
[[noreturn]] void EndForWantOfMemory()
{
    const rlim_t Limit = AddressSpaceLimit();
    if (Limit == RLIM_INFINITY)
        std::fprintf(stderr, "%s: there is not enough memory to run\n", program_invocation_short_name);
    else
        std::fprintf(stderr, "%s: there is not enough memory to run (the address space is limited to %llu KiB)\n",
                     program_invocation_short_name, static_cast<unsigned long long>(Limit / 1024));
    std::fflush(stderr);
    std::_Exit(1);
}

// A std::bad_alloc that no handler catches, in the program or in the toolkit, ends the program with the message;
// any other uncaught exception still aborts, as a fault of the program's.
std::terminate_handler OwnTerminate = nullptr;

void EndOnBadAlloc()
{
    if (const std::exception_ptr Thrown = std::current_exception()) {
        try {
            std::rethrow_exception(Thrown);
        } catch (const std::bad_alloc&) {
            EndForWantOfMemory();
        } catch (...) {
        }
    }
    if (OwnTerminate)
        OwnTerminate();
    std::abort();
}

// Each thread that allocates would be given a heap of its own, whose 64 MiB reserve is taken out of the limited
// address space as long as it fits: how much the program leaves itself would depend on the number of cores. Under
// a limit, all threads share one heap.
void ShareOneHeap()
{
    if (AddressSpaceLimit() != RLIM_INFINITY)
        ::mallopt(M_ARENA_MAX, 1);
}

// The address space in use, in bytes.
std::size_t AddressSpaceInUse()
{
    unsigned long long Pages = 0;
    if (std::FILE* Statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(Statm, "%llu", &Pages) != 1)
            Pages = 0;
        std::fclose(Statm);
    }
    return static_cast<std::size_t>(Pages) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Qt paints large areas and converts large images in parts on worker threads and waits for them; a thread that
// cannot be made leaves that wait without end. Threads get small stacks (they run short loops), and all the worker
// threads that Qt may ask for must be there. With them made, what is left must hold what the toolkit takes beyond
// them to start and show the windows: its plugins and their libraries, the fonts, the windows' pictures. Below that
// the toolkit runs short somewhere inside, where it may crash or freeze. Measured with the program's five windows on
// an X server, the program starts and runs sound from about 12 MiB left on, with 2 cores or 15; the margin is for other
// fonts, themes and screens.
constexpr std::size_t WorkerStack = 256 * 1024;
constexpr std::size_t StartHeadroom = 20 * 1024 * 1024;
// A platform theme named in the environment (QT_QPA_PLATFORMTHEME=gtk3) is loaded whatever the program asks, and GTK's
// takes 10 MiB more before the windows show; below that the windows came up unpainted or GTK ended the process.
constexpr std::size_t ThemeHeadroom = 24 * 1024 * 1024;

std::size_t Headroom()
{
    const char* const Theme = std::getenv("QT_QPA_PLATFORMTHEME");
    return StartHeadroom + (Theme && *Theme ? ThemeHeadroom : 0);
}

// Under a limit of the address space, a library that does not check an allocation that failed ends the process with
// a signal: GLib aborts or traps, as GTK's platform theme runs out, others crash on the null pointer. Under a limit
// that is the want of memory, which ends the program with its message. The handler may only write and end, and has
// a stack of its own, since the thread's own may be what ran out.
char FaultMessage[160];
std::size_t FaultMessageLength = 0;

extern "C" void OnFaultUnderLimit(int)
{
    [[maybe_unused]] const auto Written = ::write(STDERR_FILENO, FaultMessage, FaultMessageLength);
    ::_exit(1);
}

void EndFaultsForWantOfMemory(rlim_t Limit)
{
    const int Length =
        std::snprintf(FaultMessage, sizeof FaultMessage,
                      "%s: there is not enough memory to run (the address space is limited to %llu KiB)\n",
                      program_invocation_short_name, static_cast<unsigned long long>(Limit / 1024));
    FaultMessageLength = Length > 0 ? std::min(static_cast<std::size_t>(Length), sizeof FaultMessage - 1) : 0;
    static char Stack[64 * 1024];
    stack_t Alternate{};
    Alternate.ss_sp = Stack;
    Alternate.ss_size = sizeof Stack;
    ::sigaltstack(&Alternate, nullptr);
    struct sigaction Action {};
    Action.sa_handler = OnFaultUnderLimit;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int Signal : {SIGSEGV, SIGBUS, SIGABRT, SIGTRAP, SIGILL})
        ::sigaction(Signal, &Action, nullptr);
}

void* Idle(void*)
{
    return nullptr;
}

void CheckStartMemory()
{
    const rlim_t Limit = AddressSpaceLimit();
    if (Limit == RLIM_INFINITY)
        return;
    EndFaultsForWantOfMemory(Limit);
    pthread_attr_t Attributes;
    pthread_attr_init(&Attributes);
    pthread_attr_setstacksize(&Attributes, WorkerStack);
    pthread_setattr_default_np(&Attributes);
    pthread_attr_destroy(&Attributes);
    std::vector<pthread_t> Threads(static_cast<std::size_t>(std::max(1, QThread::idealThreadCount())));
    std::size_t Made = 0;
    while (Made < Threads.size() && ::pthread_create(&Threads[Made], nullptr, Idle, nullptr) == 0)
        ++Made;
    const std::size_t InUse = AddressSpaceInUse();
    for (std::size_t I = 0; I < Made; ++I)
        ::pthread_join(Threads[I], nullptr);
    if (Made < Threads.size() || InUse + Headroom() > Limit)
        EndForWantOfMemory();
}

// While the toolkit connects to the display, what it and libxcb write to stderr is held back in a file in memory. If
// the start goes on, it is passed on as it was; if it fails, the program's own line says why instead, with the
// reason that libxcb gave (an X server that refuses the connection says why, and libxcb writes that as it is), and
// Qt's advice that follows, to reinstall the program, which cannot help, is not shown.
class THeldStderr {
public:
    THeldStderr()
    {
        std::fflush(stderr);
        Saved_ = ::dup(STDERR_FILENO);
        Held_ = ::memfd_create("kvirbel-stderr", MFD_CLOEXEC);
        if (Saved_ < 0 || Held_ < 0 || ::dup2(Held_, STDERR_FILENO) < 0)
            Restore();
    }
    THeldStderr(const THeldStderr&) = delete;
    THeldStderr& operator=(const THeldStderr&) = delete;
    ~THeldStderr() { PassOn(); }

    // What was held back, and stderr is the real one again.
    std::string Take()
    {
        std::fflush(stderr);
        std::string Text;
        if (Held_ >= 0) {
            char Buffer[4096];
            ssize_t Read;
            ::lseek(Held_, 0, SEEK_SET);
            while ((Read = ::read(Held_, Buffer, sizeof Buffer)) > 0)
                Text.append(Buffer, static_cast<std::size_t>(Read));
        }
        Restore();
        return Text;
    }

    void PassOn()
    {
        const std::string Text = Take();
        for (std::size_t Done = 0; Done < Text.size();) {
            const ssize_t Written = ::write(STDERR_FILENO, Text.data() + Done, Text.size() - Done);
            if (Written <= 0)
                break;
            Done += static_cast<std::size_t>(Written);
        }
    }

private:
    void Restore()
    {
        if (Saved_ >= 0) {
            ::dup2(Saved_, STDERR_FILENO);
            ::close(Saved_);
            Saved_ = -1;
        }
        if (Held_ >= 0) {
            ::close(Held_);
            Held_ = -1;
        }
    }

    int Saved_ = -1;
    int Held_ = -1;
};

THeldStderr* HeldStderr = nullptr;

// While the toolkit starts, a fatal error of Qt's (no platform plugin could be loaded, for want of memory or a
// library, or for a display that would not take the connection) would abort the process with a core dump; it ends
// the program with its message and status 1 instead. A thread that Qt cannot make is only a warning of its, but one
// made at the start, such as the reader of the X server's events, is one the windows cannot do without.
QtMessageHandler QtOwnHandler = nullptr;

// When the X server goes away, as at the end of an X session, the program ends at once with status 0 and one line
// of its own, whichever part finds out first: Qt's event reader, which would write "The X11 connection broke ...",
// or Xlib, whose handler would add "XIO: fatal IO error ...". Nothing can be shown or hidden any more.
[[noreturn]] void EndForLostDisplay()
{
    static std::atomic_flag Told;
    if (Told.test_and_set()) {
        // Another thread is writing the line and ends the process.
        for (;;)
            ::pause();
    }
    const char* const Display = std::getenv("DISPLAY");
    std::fprintf(stderr, "%s: the connection to the display \"%s\" (DISPLAY) was lost\n", program_invocation_short_name,
                 Display ? Display : "");
    std::fflush(nullptr);
    std::_Exit(0);
}

// What Qt writes that the program says in its own words, or not at all: true for a message that is not to be
// passed on. Outside a desktop session Qt warns as it starts that XDG_RUNTIME_DIR is not set (it looks for a file
// of Flatpak's in the runtime folder); the program needs no runtime folder, and the user could do nothing about it.
bool SaidOtherwise(QtMsgType Type, const QString& Message)
{
    if (Type != QtWarningMsg)
        return false;
    if (Message.startsWith(QLatin1String("The X11 connection broke")))
        EndForLostDisplay();
    return Message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void PassOnMessage(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (!SaidOtherwise(Type, Message))
        QtOwnHandler(Type, Context, Message);
}

std::string FatalStartProblem(const QString& Message)
{
    const bool NoPlugin =
        Message.startsWith(QLatin1String("This application failed to start because no Qt platform plugin"));
    const char* const Requested = std::getenv("QT_QPA_PLATFORM");
    const std::string Plugin = Requested ? Requested : "";
    const bool X = NoPlugin && Plugin.starts_with("xcb");
    const char* const Display = std::getenv("DISPLAY");
    // Asked while stderr is still held back: libxcb writes the reason of a server that refuses the connection.
    const std::string NoScreen = X ? Platform::XScreenProblem(Display) : std::string();
    const std::string Written = HeldStderr ? HeldStderr->Take() : std::string();
    if (!NoPlugin)
        return "the windows cannot be shown: " + Message.section(QLatin1Char('\n'), 0, 0).toStdString();
    if (X)
        return "cannot open the display \"" + std::string(Display ? Display : "") +
               "\" (DISPLAY): " + (NoScreen.empty() ? Platform::XConnectionProblem(Written) : NoScreen);
    return "the windows cannot be shown: Qt's platform plugin \"" + Plugin + "\" could not be started";
}

void EndOnFatalStart(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (Message.startsWith(QLatin1String("QThread::start: Thread creation error")))
        EndForWantOfMemory();
    if (SaidOtherwise(Type, Message))
        return;
    if (Type != QtFatalMsg) {
        QtOwnHandler(Type, Context, Message);
        return;
    }
    const std::string Problem = FatalStartProblem(Message);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, Problem.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// Qt is given the program's name and nothing else, so none of its own command-line options takes effect.
int QtArgc = 1;
char* QtArgv[] = {program_invocation_name, nullptr};

// The program's icon. It is decoded once, for the application's icon, which the main window's takes it from.
QPixmap ProgramIcon()
{
    const QIcon Set = QApplication::windowIcon();
    if (const QList<QSize> Sizes = Set.availableSizes(); !Sizes.isEmpty())
        return Set.pixmap(Sizes.front(), 1.0);
    return ResourcePixmap(QStringLiteral(":/icons/mainicon.xpm"));
}

// Title bars ask for an icon of 16 or, in larger themes, 22 pixels. A window icon smaller than 22 is drawn there on
// a square of its own background (the colour of its corner), so that no window manager has to scale it and blur it.
constexpr int LargeTitleBarIcon = 22;

QIcon WithTitleBarSizes(const QIcon& WindowIcon)
{
    QIcon Icon;
    for (const QSize& Size : WindowIcon.availableSizes()) {
        const QPixmap Small = WindowIcon.pixmap(Size, 1.0);
        Icon.addPixmap(Small);
        if (Small.width() >= LargeTitleBarIcon || Small.height() >= LargeTitleBarIcon)
            continue;
        QPixmap Square(LargeTitleBarIcon, LargeTitleBarIcon);
        Square.fill(Small.toImage().pixelColor(0, 0));
        QPainter(&Square).drawPixmap((LargeTitleBarIcon - Small.width()) / 2, (LargeTitleBarIcon - Small.height()) / 2,
                                     Small);
        Icon.addPixmap(Square);
    }
    return Icon;
}

// Switchers, taskbars and docks ask for 32 pixels and more, up to 128 in the largest: the application icon, its
// pixels doubled and doubled again, never smoothed.
void AddProgramIconSizes(QIcon& Icon)
{
    const QImage Program = ProgramIcon().toImage();
    if (Program.isNull())
        return; // a program without an icon of its own
    for (const int Factor : {1, 2, 4})
        Icon.addPixmap(
            QPixmap::fromImage(Program.scaled(Program.size() * Factor, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

} // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication() : Title_(TitleFromExecutable(program_invocation_name))
{
    // A warning written to a closed pipe must not end the program. The application object is made before the
    // entry runs, so this comes before anything the program or the toolkit could write.
    std::signal(SIGPIPE, SIG_IGN);
}

std::string_view Backend::PathSeparators()
{
    return "/";
}

std::string Backend::LowerCase(std::string_view Text)
{
    // By Unicode, not byte by byte, so that accented capitals follow too: KVÍZ gives Kvíz.
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size())).toLower().toStdString();
}

// The toolkit, Qt's application object, and the window system on it, which goes first.
class TApplicationPeer {
public:
    TApplicationPeer(const std::string& Title, void (*End)(), void (*ArmCleanUp)());
    ~TApplicationPeer();
    TApplicationPeer(const TApplicationPeer&) = delete;
    TApplicationPeer& operator=(const TApplicationPeer&) = delete;

    std::string Title_;
    void (*ArmCleanUp_)();
    std::unique_ptr<TToolkit> Toolkit_;
    std::unique_ptr<TWindowSystem> Windows_;
};

void TPeerRelease::operator()(TApplicationPeer* Peer) const noexcept
{
    delete Peer;
}

TPeerPtr<TApplicationPeer> Backend::Start(const std::string& Title, void (*End)(), void (*ArmCleanUp)())
{
    return TPeerPtr<TApplicationPeer>(new TApplicationPeer(Title, End, ArmCleanUp));
}

TApplicationPeer::TApplicationPeer(const std::string& Title, void (*End)(), void (*ArmCleanUp)())
    : Title_(Title), ArmCleanUp_(ArmCleanUp)
{
    OwnTerminate = std::set_terminate(EndOnBadAlloc);
    Platform::Select();
    ShareOneHeap();
    CheckStartMemory();
    IgnoreDesktopSettings();
    QtOwnHandler = qInstallMessageHandler(EndOnFatalStart);
    {
        THeldStderr Held;
        HeldStderr = &Held;
        Toolkit_.reset(new TToolkit(QtArgc, QtArgv, End));
        HeldStderr = nullptr;
    }
    Platform::ReleaseProbe();
    qInstallMessageHandler(PassOnMessage);
    X11::OnConnectionLost(&EndForLostDisplay);
    UseDesignedPalette();
    // After Qt Widgets' own accessibility, which the newest installed takes precedence over; before any window.
    InstallAccessibleControls();
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(ResourcePixmap(QStringLiteral(":/icons/mainicon.xpm"))));
    Windows_ = std::make_unique<TWindowSystem>();
    EndOnSessionSignals(Toolkit_.get(), End);
    QObject::connect(Toolkit_.get(), &QGuiApplication::saveStateRequest, Toolkit_.get(), &NeverRestart);
    QObject::connect(Toolkit_.get(), &QGuiApplication::commitDataRequest, Toolkit_.get(), &NeverRestart);
    // The clean-up at exit hides the windows, and hiding the one under the pointer asks Qt for its pointing
    // device. Qt keeps its devices in a static, which some platforms make only at the first click; statics and
    // exit handlers end in the reverse order of their making, so one made before the clean-up outlives it.
    QPointingDevice::primaryPointingDevice();
    FirstEvents = new TFirstEvents(Toolkit_.get(), ArmCleanUp);
    Toolkit_->installEventFilter(FirstEvents);
}

namespace {

// The status that exit() was given, from a handler that runs next, once the windows have gone.
void EndNowWithStatus(int Status, void*)
{
    std::fflush(nullptr);
    ::_exit(Status);
}

} // namespace

TApplicationPeer::~TApplicationPeer()
{
    Windows_.reset();
    // Qt 6.4's Wayland platform, ended under load, waits for ever for its event thread, which waits in libwayland
    // for a read that no thread makes (measured: 6 of 8 ends on two busy cores). The compositor forgets a client's
    // windows when its connection closes, so there the process ends at once, with the status it was given, and the
    // toolkit and the statics after it are never taken down. A handler registered while exit() runs them runs next.
    if (Wayland::Running()) {
        [[maybe_unused]] TToolkit* Kept = Toolkit_.release();
        ::on_exit(&EndNowWithStatus, nullptr);
        return;
    }
    // Then the toolkit, though the message loop may still be on the stack when a handler calls exit(): it never
    // returns there. Its X event reader thread reads on until the toolkit ends; left running into the destructors
    // of the statics, it logged through Qt's logging as that was destroyed, and the process aborted on a corrupted
    // heap now and then.
    FirstEvents = nullptr;
    Toolkit_.reset();
}

TWindowSystem& Backend::Windows(TApplicationPeer& Application)
{
    return *Application.Windows_;
}

void Backend::Adopt(TApplicationPeer& Application, TForm& Form, bool Main)
{
    QWidget& Window = WidgetOf(Form);
    QIcon Icon = WithTitleBarSizes(Window.windowIcon());
    if (Main) {
        // The main window carries the program's one taskbar entry: the title beside the application icon. Its
        // title bar takes the window icon, in the sizes that title bars ask for; switchers and taskbars take the
        // larger ones, the application icon.
        Window.setWindowIconText(QString::fromStdString(Application.Title_));
        AddProgramIconSizes(Icon);
    }
    Window.setWindowIcon(Icon);
    Application.Windows_->Register(&Form);
}

void Backend::RunLoop(TApplicationPeer&)
{
    QApplication::exec();
}

void Backend::RunHandler(TApplicationPeer& Application, const std::function<void()>& Handler)
{
    // A handler may end the process with exit(), within the first event of its kind.
    if (FirstEvents && FirstEvents->TakeNew())
        Application.ArmCleanUp_();
    Application.Windows_->Change(Handler);
}

void Backend::ShowErrorBox(TApplicationPeer& Application, const std::string& Text)
{
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(Application.Title_), QString::fromStdString(Text),
                    QMessageBox::Ok);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.setTextFormat(Qt::PlainText);
    Application.Windows_->BeginModalBox();
    Box.exec();
    Application.Windows_->EndModalBox();
}

void Backend::EndWindows(TApplicationPeer& Application)
{
    // Qt ends the process with status 1 when the X server has gone, which is how a desktop session ends too.
    // Nothing can be shown or hidden any more: the process ends at once, with status 0.
    if (X11::ConnectionBroken()) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    // An open drop-down menu is a window of its own, which the windows' hiding leaves on the screen. It goes
    // first: a menu on the screen lays itself out anew as its items are released, with fonts whose cache the
    // toolkit has already torn down by now, and the process would crash on its way out.
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (Window->windowType() == Qt::Popup && Window->isVisible())
            Window->hide();
    Application.Windows_->End();
}
