// The UI extension library for programs: one include brings every class.
#pragma once

#include "framework/afxext.h"
#include "tarn/CoolBar.h"
#include "tarn/CoolMenuManager.h"
#include "tarn/FlatToolBar.h"
#include "tarn/HyperLink.h"
#include "tarn/MenuBar.h"
#include "tarn/SHFileInfo.h"
#include "tarn/ShellTree.h"
#include "tarn/TarnControlBar.h"
#include "tarn/TarnExplorerBar.h"
#include "tarn/TarnFlatButton.h"
#include "tarn/TarnFlatComboBox.h"
#include "tarn/TarnFrameWnd.h"
#include "tarn/TarnListCtrl.h"
#include "tarn/TarnSearchEdit.h"
