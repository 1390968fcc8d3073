/*
 * Ties the names in the layout to the form's members and click handler, which closes the window
 * held in Form2.
 */
#include "ui/Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* Owner) : TForm(Owner) {}

const TPublished& TForm2::Published()
{
    // Built once, on the first call.
    static const TPublished Info = TPublished("TForm2")
                                       .Field("Label1", &TForm2::Label1)
                                       .Field("Button1", &TForm2::Button1)
                                       .Handler("Button1Click", &TForm2::Button1Click);
    return Info;
}

void TForm2::Button1Click(TObject*)
{
    Form2->Close();
}
