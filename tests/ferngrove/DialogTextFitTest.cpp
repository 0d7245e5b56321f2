// Ferngrove's dialogs, and the framework's it shows, in the mapped dialog
// font: every static text fits its rectangle and paints over no neighbour
// (the About box's "click here." sits in the second line of the text above
// it, which must end before the link begins).
#include "support/DialogTextFit.h"

#include "framework/CWinApp.h"
#include "win/ResourceModule.h"

#include <gtest/gtest.h>

namespace {

TEST(FerngroveDialogs, EveryStaticTextFitsAndLeavesItsNeighboursAlone)
{
    AfxRegisterFrameworkResources();
    for (HINSTANCE module : {GetModuleHandle(nullptr), win::findModule("platform_framework")}) {
        ASSERT_NE(module, nullptr);
        testing_support::DialogTextFaults result = testing_support::checkDialogTexts(module);
        EXPECT_GE(result.dialogs, 1);
        EXPECT_GE(result.texts, 1);
        for (const std::string& fault : result.faults)
            ADD_FAILURE() << fault;
    }
}

}  // namespace
