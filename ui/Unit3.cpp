/*
 * Supplies the table that matches names to the form's button, labels and click handler, which
 * closes the window held in Form3.
 */
#include "ui/Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* Owner) : TForm(Owner) {}

const TPublished& TForm3::Published()
{
    // Static because the function returns a reference, which has to outlive the call.
    static const TPublished Info = TPublished("TForm3")
                                       .Field("BitBtn1", &TForm3::BitBtn1)
                                       .Field("Label1", &TForm3::Label1)
                                       .Field("Label2", &TForm3::Label2)
                                       .Field("Label3", &TForm3::Label3)
                                       .Handler("BitBtn1Click", &TForm3::BitBtn1Click);
    return Info;
}

void TForm3::BitBtn1Click(TObject*)
{
    Form3->Close();
}
