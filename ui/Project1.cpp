// The program's entry: the five windows, created hidden, and the message loop.
#include "forms/Application.h"
#include "ui/Windows.h"

int main()
{
    try {
        CreateProgramWindows();
        Application->Run();
    } catch (const Exception& E) {
        Application->ShowException(E);
    }
    return 0;
}
