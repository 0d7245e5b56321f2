// A running Ferngrove whose home folder is a fresh folder of the test's,
// with a few folders and files in it, and the windows of the browsing half
// (the tree, the list, the address box) at hand.
#pragma once

#include "FerngroveRun.h"

#include "browse/FerngroveView.h"
#include "mainframe/MainFrm.h"

#include <string>
#include <vector>

namespace ferngrove_testing {

class BrowsingRun : public FerngroveRun {
protected:
    void SetUp() override
    {
        FerngroveRun::SetUp();
        hadHome = qEnvironmentVariableIsSet("HOME");
        oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QDir(home.path()).mkpath("docs/deep");
        QDir(home.path()).mkpath("docs/deep/inner");
        makeFile("docs/deep/one.txt");
        makeFile("docs/deep/two.txt");
        ASSERT_TRUE(startRun());
        ASSERT_TRUE(view());
    }
    void TearDown() override
    {
        FerngroveRun::TearDown();
        if (hadHome)
            qputenv("HOME", oldHome);
        else
            qunsetenv("HOME");
    }

    CMainFrame& mainFrame() { return *static_cast<CMainFrame*>(theApp.m_pMainWnd); }
    CShellTree& tree() { return mainFrame().m_wndFileViewBar.m_wndShellTree; }
    CFerngroveView* view()
    {
        auto* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
        return frame ? dynamic_cast<CFerngroveView*>(frame->GetActiveView()) : nullptr;
    }

    std::vector<std::string> listNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < view()->m_pListCtrl->GetItemCount(); ++i)
            names.push_back(view()->m_pListCtrl->GetItemText(i, 0).GetString());
        return names;
    }

    HTREEITEM topItem(const char* text)
    {
        for (HTREEITEM item = tree().GetRootItem(); item; item = tree().GetNextSiblingItem(item))
            if (tree().GetItemText(item) == text)
                return item;
        return nullptr;
    }

    bool hadHome = false;
    QByteArray oldHome;
};

}  // namespace ferngrove_testing
