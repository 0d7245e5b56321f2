// Knobwell's resource ids, shared by knobwell.rc and the program's code.
// The framework's standard ids come from the framework's header.
#pragma once

#include "framework/res/afxres.h"

// Dialogs.
#define IDD_ABOUTBOX 100
#define IDD_KNOBWELL_DIALOG 102

// Strings.
#define IDS_ABOUTBOX 101          // the system menu's About entry
#define IDS_TIP_NEW 102           // tooltips of the button group's buttons
#define IDS_TIP_DELETE 103
#define IDS_TIP_MOVE_UP 104
#define IDS_TIP_MOVE_DOWN 105
#define IDS_COLUMN_NAME 106       // titles of the list's columns
#define IDS_COLUMN_VALUE 107

// Images and menus.
#define IDR_MAINFRAME 128         // the program icon
#define IDB_BUTTON_GROUP 129      // the four button images on magenta
#define IDR_POPUP_MENU 131        // the popup-menu search edit's menu

// Controls of the main dialog.
#define IDC_FILE_EDIT 1000
#define IDC_DIRECTORY_EDIT 1001
#define IDC_BUTTON_GROUP 1002
#define IDC_FLAT_COMBO 1004
#define IDC_FLAT_LIST 1005
#define IDC_POPUP_EDIT 1006

// The button group's buttons, children of static 1002.
#define IDC_GROUP_BUTTON1 1003
#define IDC_GROUP_BUTTON2 1004
#define IDC_GROUP_BUTTON3 1005
#define IDC_GROUP_BUTTON4 1006

// The system menu's About command.
#define IDM_SYSTEM_ABOUT 0x0010

// Items of menu 131 (no handlers of the program's own).
#define ID_MENU_SELECTION_ONE 32771
#define ID_MENU_SELECTION_TWO 32772
#define ID_MENU_SELECTION_THREE 32773
