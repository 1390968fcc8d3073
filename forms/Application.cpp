#include "forms/Application.h"

#include "forms/Accessibility.h"
#include "forms/Form.h"
#include "forms/Graphics.h"
#include "forms/WindowSystem.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointingDevice>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

Q_LOGGING_CATEGORY(EventTrace, "kvirbel.events", QtWarningMsg)

namespace {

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

void EndOnSessionSignals(QObject* Context)
{
    if (::pipe(SignalPipe) != 0)
        return;
    auto* Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, Context);
    QObject::connect(Notifier, &QSocketNotifier::activated, Context, [Notifier] {
        Notifier->setEnabled(false);
        std::exit(0);
    });
    struct sigaction Action {};
    Action.sa_handler = OnEndSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int Signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(Signal, &Action, nullptr);
}

// Qt is given the program's name and nothing else, so none of its own command-line options takes effect.
int QtArgc = 1;
char* QtArgv[] = {program_invocation_name, nullptr};

} // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication() : Title_(TitleFromExecutable(program_invocation_name)) {}

TApplication::~TApplication() = default;

std::string TApplication::TitleFromExecutable(const std::string& Path)
{
    std::string Name = Path.substr(Path.find_last_of('/') + 1);
    Name = Name.substr(0, Name.find('.'));
    for (std::size_t I = 1; I < Name.size(); ++I)
        if (static_cast<unsigned char>(Name[I]) < 0x80)
            Name[I] = static_cast<char>(std::tolower(static_cast<unsigned char>(Name[I])));
    return Name;
}

void TApplication::Initialize()
{
    if (Qt_)
        return;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr, "%s: there is no display to show the windows on (DISPLAY is not set)\n",
                     program_invocation_short_name);
        std::exit(1);
    }
    IgnoreDesktopSettings();
    Qt_ = std::make_unique<QApplication>(QtArgc, QtArgv);
    UseDesignedPalette();
    // After Qt Widgets' own accessibility, which the newest installed takes precedence over; before any window.
    InstallAccessibleControls();
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(ResourcePicture(QStringLiteral(":/icons/mainicon.xpm"))));
    Windows_ = std::make_unique<TWindowSystem>(*this);
    EndOnSessionSignals(Qt_.get());
    // The clean-up at exit hides the windows, and hiding the one under the pointer asks Qt for its pointing
    // device. Qt keeps its devices in a static, which some platforms make only at the first click; statics and
    // exit handlers end in the reverse order of their making, so one made before the clean-up outlives it.
    QPointingDevice::primaryPointingDevice();
    std::atexit(CleanUpAtExit);
}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    if (!MainForm_) {
        // The main window carries the program's one taskbar entry: the title beside the application icon. Its
        // title bar takes the window icon, the size that title bars ask for; switchers take the larger one.
        MainForm_ = Form.get();
        MainForm_->setWindowIconText(QString::fromStdString(Title_));
        QIcon Icon = MainForm_->windowIcon();
        Icon.addPixmap(ResourcePicture(QStringLiteral(":/icons/mainicon.xpm")));
        MainForm_->setWindowIcon(Icon);
    }
    Windows_->Register(Form.get());
    Forms_.push_back(std::move(Form));
}

void TApplication::Run()
{
    if (!MainForm_)
        return;
    Dispatch([this](TObject*) { MainForm_->Show(); }, this);
    QApplication::exec();
}

void TApplication::Dispatch(const TNotifyEvent& Handler, TObject* Sender)
{
    try {
        Windows_->Change([&] { Handler(Sender); });
    } catch (const EAbort&) {
    } catch (const Exception& E) {
        ShowException(E);
    }
}

void TApplication::ShowException(const Exception& E)
{
    Initialize();
    QMessageBox Box(QMessageBox::Critical, QString::fromStdString(Title_), QString::fromStdString(E.Message() + "."),
                    QMessageBox::Ok);
    Box.setWindowModality(Qt::ApplicationModal);
    Box.setTextFormat(Qt::PlainText);
    Windows_->BeginModalBox();
    Box.exec();
    Windows_->EndModalBox();
}

void TApplication::CleanUpAtExit()
{
    // The end of the process, by returning from the entry or by exit() inside a handler: every window leaves
    // the screen at once, then the windows are released. Nothing is asked and no close handler runs.
    TApplication& App = TheApplication;
    if (!App.Windows_)
        return;
    // An open drop-down menu is a window of its own, which the windows' hiding leaves on the screen. It goes
    // first: a menu on the screen lays itself out anew as its items are released, with fonts whose cache the
    // toolkit has already torn down by now, and the process would crash on its way out.
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (Window->windowType() == Qt::Popup && Window->isVisible())
            Window->hide();
    App.Windows_->End();
    App.MainForm_ = nullptr;
    while (!App.Forms_.empty())
        App.Forms_.pop_back();
    App.Windows_.reset();
    // The toolkit itself is left to the end of the process: the message loop may still be on the stack when a
    // handler calls exit(), and Qt's own clean-up has partly run by now.
    static QApplication* const Toolkit [[maybe_unused]] = App.Qt_.release();
}
