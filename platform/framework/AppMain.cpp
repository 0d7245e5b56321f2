// The programs' entry point. Alone in its file, so test programs with a
// main of their own never link it.
#include "framework/CWinApp.h"
#include "framework/InformationOptions.h"
#include "win/WindowHost.h"

int main(int argc, char** argv)
{
    if (std::optional<int> status = afx::answerInformationOption(argc, argv))
        return *status;
    if (!win::initializeApplication(argc, argv))
        return 1;
    return AfxWinMain(argc, argv);
}
