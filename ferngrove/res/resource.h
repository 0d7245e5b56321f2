// Ferngrove's resource ids, shared by ferngrove.rc and the program's code.
// The framework's standard ids (ID_FILE_NEW, ID_VIEW_TOOLBAR, AFX_IDS_...)
// come from the framework's header.
#pragma once

#include "framework/res/afxres.h"

// Templates and dialogs.
#define IDD_ABOUTBOX 100
#define IDR_MAINFRAME 128         // menu, accelerators, icon, document string, toolbar, bitmap
#define IDR_BROWSE_TOOLBAR 129    // the flat toolbar's layout and its grey bitmap
#define IDR_BROWSE_DROPDOWN 130   // menu behind the Back and Forward arrows
#define IDB_BROWSE_HOT 146        // toolbar images in colour on magenta
#define IDB_BROWSE_COLD 147       // toolbar images in grey on magenta
#define IDR_VIEW_MENU 149         // the Views drop-down and the list's context menu
#define IDB_LOGO 1001

// Controls.
#define ID_VIEW_FOLDER_BAR 103    // also the folder bar's window id and its prompt string
#define IDC_FOLDER_TREE 104
#define IDC_ADDRESS_BOX 105
#define IDC_HOMEPAGE 1000
#define IDC_COPYRIGHT 1002
#define IDC_UPDATE_LINK 1003
#define IDC_LOGO 1004

// Strings.
#define IDS_OUTPUT_BAR 105
#define IDS_BROWSE_BACK 131
#define IDS_BROWSE_FORWARD 132
#define IDS_BROWSE_UP 133
#define IDS_ITEM_CUT 134
#define IDS_ITEM_COPY 135
#define IDS_ITEM_PASTE 136
#define IDS_ITEM_UNDO 137
#define IDS_ITEM_DELETE 141
#define IDS_ITEM_PROPERTIES 142
#define IDS_VIEW_CYCLE 143

// The program's own commands.
#define ID_ITEM_CUT 32771
#define ID_ITEM_COPY 32772
#define ID_ITEM_PASTE 32773
#define ID_SAMPLE_DROPDOWN 32774
#define ID_ITEM_UNDO 32780
#define ID_ITEM_DELETE 32782
#define ID_ITEM_PROPERTIES 32783
#define ID_VIEW_CYCLE 32785
#define ID_BROWSE_UP 32788
#define ID_BROWSE_FORWARD 32789
#define ID_BROWSE_BACK 32790

// Texts of the About box that the build may set (CMake cache variables).
#ifndef FERNGROVE_COPYRIGHT_TEXT
#define FERNGROVE_COPYRIGHT_TEXT "Copyright (C) 2026 Ferngrove developers"
#endif
#ifndef FERNGROVE_HOMEPAGE_TEXT
#define FERNGROVE_HOMEPAGE_TEXT "https://ferngrove.example.org/"
#endif
