// The about window: what the program is and who made it.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Published.h"

class TForm3 : public TForm {
public:
    TBitBtn* BitBtn1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;

    explicit TForm3(TComponent* Owner);

    void BitBtn1Click(TObject* Sender);

    static const TPublished& Published();
};

extern TForm3* Form3;
