// The help window: one paragraph on how the questionnaire is played.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Published.h"

class TForm2 : public TForm {
public:
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;

    explicit TForm2(TComponent* Owner);

    void Button1Click(TObject* Sender);

    static const TPublished& Published();
};

extern TForm2* Form2;
