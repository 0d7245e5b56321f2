// The application class: runs the main dialog modally and ends with it.
#pragma once

#include "app/StdAfx.h"

class CKnobwellApp : public CWinApp {
public:
    CKnobwellApp();
    ~CKnobwellApp() override;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CKnobwellApp theApp;
