// The About box: a logo, the home page, the copyright line and the
// requirement text, with three live links.
#pragma once

#include "app/StdAfx.h"

#include "framework/CDataExchange.h"
#include "framework/CDialog.h"
#include "tarn/HyperLink.h"

class CAboutDialog : public CDialog {
public:
    CAboutDialog();
    ~CAboutDialog() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()

private:
    CHyperLink m_linkMail;
    CHyperLink m_linkHome;
    CHyperLink m_linkUpdate;
};
