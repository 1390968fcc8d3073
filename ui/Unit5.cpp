#include "ui/Unit5.h"

#include "core/BonusRemarks.h"
#include "ui/Unit1.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(TComponent* Owner) : TForm(Owner) {}

const TPublished& TForm5::Published()
{
    static const TPublished Info = TPublished("TForm5")
                                       .Field("Label1", &TForm5::Label1)
                                       .Field("Label2", &TForm5::Label2)
                                       .Field("Button1", &TForm5::Button1)
                                       .Field("Button2", &TForm5::Button2)
                                       .Handler("FormActivate", &TForm5::FormActivate)
                                       .Handler("Button1Click", &TForm5::Button1Click)
                                       .Handler("Button2Click", &TForm5::Button2Click);
    return Info;
}

void TForm5::FormActivate(TObject*)
{
    // The window may stay open while the quiz goes on, so the remark follows the position at each activation;
    // where the position has none, the earlier remark stays.
    if (const auto Remark = TBonusRemarks::RemarkFor(Quiz.Position()))
        Label2->SetCaption(*Remark);
}

void TForm5::Button1Click(TObject*)
{
    Form5->Close();
}

void TForm5::Button2Click(TObject*)
{
    // Claimed before the window goes: hiding it may activate the result window, which shows the score at once.
    Quiz.ClaimBonus();
    Form5->Close();
}
