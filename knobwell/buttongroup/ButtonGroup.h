// The button group: four flat icon buttons with tooltips at the right end
// of a static control. Attaching the object to the static (DDX_Control)
// creates the buttons as children of the static and the tooltip control;
// the static answers the buttons' clicks with a message box each and feeds
// the tooltip control the mouse messages aimed at it and its buttons.
#pragma once

#include "app/StdAfx.h"

class CButtonGroup : public CStatic {
public:
    CButtonGroup();
    ~CButtonGroup() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnGroupButton1();
    void OnGroupButton2();
    void OnGroupButton3();
    void OnGroupButton4();

    DECLARE_MESSAGE_MAP()

    void reachFromKeyboard();

    CTarnFlatButton m_button1;
    CTarnFlatButton m_button2;
    CTarnFlatButton m_button3;
    CTarnFlatButton m_button4;
    CImageList m_images;
    CToolTipCtrl m_toolTips;
};
