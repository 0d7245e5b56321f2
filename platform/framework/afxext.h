// The framework's extensions for programs: the control bars (status bar,
// toolbar and their base) and friends as they arrive.
#pragma once

#include "framework/CControlBar.h"
#include "framework/CStatusBar.h"
#include "framework/CToolBar.h"
#include "framework/afxwin.h"
