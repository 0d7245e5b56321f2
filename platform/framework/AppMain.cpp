// The programs' entry point. Alone in its file, so test programs with a
// main of their own never link it.
#include "framework/CWinApp.h"
#include "win/WindowHost.h"

int main(int argc, char** argv)
{
    win::initializeApplication(argc, argv);
    return AfxWinMain(argc, argv);
}
