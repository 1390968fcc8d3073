// The bonus window: the follow-up remark of a bonus question and the claim of its points.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Published.h"

class TForm5 : public TForm {
public:
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    explicit TForm5(TComponent* Owner);

    void FormActivate(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

    static const TPublished& Published();
};

extern TForm5* Form5;
