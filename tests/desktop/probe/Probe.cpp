// A small program of the window layer alone, for tests on a real X server: five windows framed like the
// program's, each reporting its activation on standard output, driven by commands on standard input.
//
//   show N... | close N...  Show or Close windows N (1 to 5), in order, in one handler
//   fail N               the next activation of window N raises an Exception (shown in the error box)
//   exit                 the run-time library's exit(0)
//
// Every OnActivate prints "activate N", every click "click N"; each command is answered by "done <command>".
#include "forms/Application.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/qt/Peers.h"

#include <QSocketNotifier>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::array<bool, 6> FailNext{};

void Report(const std::string& Line)
{
    std::cout << Line << std::endl;
}

template <int N>
class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* Owner) : TForm(Owner) {}

    TButton* Button1 = nullptr;

    void FormActivate(TObject*)
    {
        Report("activate " + std::to_string(N));
        if (FailNext[N]) {
            FailNext[N] = false;
            throw Exception("Probe failure in window " + std::to_string(N));
        }
    }
    void Button1Click(TObject*) { Report("click " + std::to_string(N)); }

    static const TPublished& Published()
    {
        static const TPublished Info = TPublished("TForm" + std::to_string(N))
                                           .Field("Button1", &TProbeForm::Button1)
                                           .Handler("FormActivate", &TProbeForm::FormActivate)
                                           .Handler("Button1Click", &TProbeForm::Button1Click);
        return Info;
    }
};

std::array<TForm*, 6> Forms{};

void Perform(const std::string& Command)
{
    std::istringstream In(Command);
    std::string Verb;
    In >> Verb;
    std::vector<int> Windows;
    for (int N; In >> N;)
        if (N >= 1 && N <= 5)
            Windows.push_back(N);
    if (Verb == "exit")
        std::exit(0);
    // Several windows in one command are handled in one handler, as a handler of the program would.
    Application->Dispatch(
        [&](TObject*) {
            for (int N : Windows) {
                if (Verb == "show")
                    Forms[N]->Show();
                else if (Verb == "close")
                    Forms[N]->Close();
                else if (Verb == "fail")
                    FailNext[N] = true;
            }
        },
        nullptr);
    Report("done " + Command);
}

void ReadCommands(QObject* Context)
{
    auto* Notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, Context);
    QObject::connect(Notifier, &QSocketNotifier::activated, Context, [Notifier] {
        static std::string Pending;
        char Buffer[256];
        const ssize_t Read = ::read(STDIN_FILENO, Buffer, sizeof Buffer);
        if (Read <= 0) {
            Notifier->setEnabled(false);
            return;
        }
        Pending.append(Buffer, static_cast<std::size_t>(Read));
        for (std::size_t End; (End = Pending.find('\n')) != std::string::npos;) {
            const std::string Line = Pending.substr(0, End);
            Pending.erase(0, End + 1);
            Perform(Line);
        }
    });
}

} // namespace

int main()
{
    try {
        Application->Initialize();
        TProbeForm<1>* Form1 = nullptr;
        TProbeForm<2>* Form2 = nullptr;
        TProbeForm<3>* Form3 = nullptr;
        TProbeForm<4>* Form4 = nullptr;
        TProbeForm<5>* Form5 = nullptr;
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Application->CreateForm(Form5);
        Forms = {nullptr, Form1, Form2, Form3, Form4, Form5};
        ReadCommands(&WidgetOf(*Form1));
        Application->Run();
    } catch (const Exception& E) {
        Application->ShowException(E);
    }
    return 0;
}
