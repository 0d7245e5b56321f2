// Knobwell's dialogs in the mapped dialog font: every static text fits its
// rectangle and paints over no neighbour.
#include "support/DialogTextFit.h"

#include <gtest/gtest.h>

namespace {

TEST(KnobwellDialogs, EveryStaticTextFitsAndLeavesItsNeighboursAlone)
{
    testing_support::DialogTextFaults result = testing_support::checkDialogTexts(GetModuleHandle(nullptr));
    EXPECT_EQ(result.dialogs, 2);
    EXPECT_GE(result.texts, 8);
    for (const std::string& fault : result.faults)
        ADD_FAILURE() << fault;
}

}  // namespace
