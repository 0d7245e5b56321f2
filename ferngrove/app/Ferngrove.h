// The application class: registers the single document template and
// processes the command line.
#pragma once

#include "app/StdAfx.h"

class CFerngroveApp : public CWinApp {
public:
    CFerngroveApp();
    ~CFerngroveApp() override;

    BOOL InitInstance() override;

    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};

extern CFerngroveApp theApp;
