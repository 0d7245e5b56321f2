/*
 * Routes the test frame's creation, bar command and menu update to their handlers.
 */
#include "TarnTestFrame.h"

namespace tarn_test {

BEGIN_MESSAGE_MAP(CTestDockFrame, CTarnFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_EX(ID_TEST_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_TEST_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

}  // namespace tarn_test
