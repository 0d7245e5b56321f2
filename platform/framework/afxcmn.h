// The framework's wrappers of the common controls, for programs.
#pragma once

#include "controls/CommCtrl.h"
#include "framework/CImageList.h"
#include "framework/CListCtrl.h"
#include "framework/CListView.h"
#include "framework/CToolTipCtrl.h"
#include "framework/CTreeCtrl.h"
#include "framework/afxwin.h"
