#include "ui/Unit1.h"

#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"

#include <cstdlib>

TForm1* Form1 = nullptr;
TQuiz Quiz;

namespace {

// What the main window does with every answer, Yes or No: the next question first, then the end of the quiz
// (the result window reads the score as it is activated), then the bonus window, in front of everything.
void ApplyOutcome(TForm1& Form, const TAnswerOutcome& Outcome)
{
    Form.Label1->SetCaption(Outcome.Text);
    if (Outcome.QuizOver) {
        Form.Buttonn->Hide();
        Form.Buttoni->Hide();
        Form4->Show();
    }
    if (Outcome.BonusDue)
        Form5->Show();
}

} // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

const TPublished& TForm1::Published()
{
    static const TPublished Info = TPublished("TForm1")
                                       .Field("MainMenu1", &TForm1::MainMenu1)
                                       .Field("Help1", &TForm1::Help1)
                                       .Field("Exit1", &TForm1::Exit1)
                                       .Field("Help2", &TForm1::Help2)
                                       .Field("N1", &TForm1::N1)
                                       .Field("About1", &TForm1::About1)
                                       .Field("Image1", &TForm1::Image1)
                                       .Field("Button1", &TForm1::Button1)
                                       .Field("Label1", &TForm1::Label1)
                                       .Field("Buttonn", &TForm1::Buttonn)
                                       .Field("Buttoni", &TForm1::Buttoni)
                                       .Field("Label3", &TForm1::Label3)
                                       .Handler("Exit1Click", &TForm1::Exit1Click)
                                       .Handler("Help2Click", &TForm1::Help2Click)
                                       .Handler("About1Click", &TForm1::About1Click)
                                       .Handler("Button1Click", &TForm1::Button1Click)
                                       .Handler("ButtoniClick", &TForm1::ButtoniClick)
                                       .Handler("ButtonnClick", &TForm1::ButtonnClick)
                                       .Handler("FormActivate", &TForm1::FormActivate);
    return Info;
}

void TForm1::Exit1Click(TObject*)
{
    std::exit(0);
}

void TForm1::Help2Click(TObject*)
{
    Form2->Show();
}

void TForm1::About1Click(TObject*)
{
    Form3->Show();
}

void TForm1::Button1Click(TObject*)
{
    Button1->Hide();
    Buttonn->Show();
    Buttoni->Show();
    Label3->Hide();
    Label1->Show();
    Label1->SetCaption(Quiz.Start());
}

void TForm1::ButtoniClick(TObject*)
{
    ApplyOutcome(*this, Quiz.AnswerYes());
}

void TForm1::ButtonnClick(TObject*)
{
    ApplyOutcome(*this, Quiz.AnswerNo());
}

void TForm1::FormActivate(TObject*)
{
    // Once the result is acknowledged, coming back to the main window ends the run.
    if (Quiz.Finished())
        std::exit(0);
}
