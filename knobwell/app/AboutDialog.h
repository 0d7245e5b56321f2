// The About box (template 100): the icon, the version and copyright lines
// and OK. Opened afresh from the system menu each time.
#pragma once

#include "app/StdAfx.h"

#include "framework/CDataExchange.h"
#include "framework/CDialog.h"

class CAboutDialog : public CDialog {
public:
    CAboutDialog();
    ~CAboutDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
