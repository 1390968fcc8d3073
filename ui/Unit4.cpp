#include "ui/Unit4.h"

#include "core/VerdictScale.h"
#include "ui/Unit1.h"

#include <string>

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* Owner) : TForm(Owner) {}

const TPublished& TForm4::Published()
{
    static const TPublished Info = TPublished("TForm4")
                                       .Field("Label1", &TForm4::Label1)
                                       .Field("Button1", &TForm4::Button1)
                                       .Field("Label2", &TForm4::Label2)
                                       .Field("Label3", &TForm4::Label3)
                                       .Field("Label4", &TForm4::Label4)
                                       .Field("Label5", &TForm4::Label5)
                                       .Handler("Button1Click", &TForm4::Button1Click)
                                       .Handler("FormActivate", &TForm4::FormActivate);
    return Info;
}

void TForm4::Button1Click(TObject*)
{
    // Acknowledged before the window goes: hiding it activates the main window, which ends the run there.
    Quiz.AcknowledgeResult();
    Form4->Close();
}

void TForm4::FormActivate(TObject*)
{
    // Read on every activation, so that a bonus claimed after the last answer is counted.
    const auto Score = Quiz.Score();
    Label4->SetCaption(std::to_string(Score));
    Label2->SetCaption(TVerdictScale::VerdictFor(Score));
}
