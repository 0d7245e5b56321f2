// Views and frames built by a template: the list view is a real list-view
// control seen through CListCtrl, the frame lays the view out over its
// client area, and a frame that fails to create leaves nothing behind.
#include "FrameworkTestSupport.h"

#include "framework/afxcmn.h"

#include <gtest/gtest.h>

namespace {

using framework_test::IDR_TESTFRAME;

class CPlainDoc : public CDocument {
    DECLARE_DYNCREATE(CPlainDoc)
};
IMPLEMENT_DYNCREATE(CPlainDoc, CDocument)

class CReportView : public CListView {
    DECLARE_DYNCREATE(CReportView)
public:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style |= LVS_REPORT;
        return CListView::PreCreateWindow(cs);
    }
};
IMPLEMENT_DYNCREATE(CReportView, CListView)

class CFailingFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CFailingFrame)
protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        return -1;  // as a frame whose bars could not be made
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CFailingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CFailingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class ViewTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        MSG msg;
        ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    framework_test::ScratchSettings settings;
    framework_test::RecordingSeam seam;
    CWinApp app{"Viewapp"};
};

TEST_F(ViewTest, AListViewIsTheListControlAndFillsTheFrame)
{
    app.AddDocTemplate(new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(CPlainDoc), RUNTIME_CLASS(CFrameWnd),
                                              RUNTIME_CLASS(CReportView)));
    app.OnFileNew();
    auto* frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr) << (seam.messages.empty() ? "" : seam.messages[0]);
    auto* view = static_cast<CReportView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);

    char className[64] = {};
    ::GetClassName(view->m_hWnd, className, int(sizeof className));
    EXPECT_STREQ(className, WC_LISTVIEW);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    // The border became the sunken client edge, and the view took the
    // frame's edge away.
    EXPECT_EQ(view->GetStyle() & (WS_BORDER | LVS_TYPEMASK), LVS_REPORT);
    EXPECT_TRUE(view->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_CLIENTEDGE);

    CListCtrl& list = view->GetListCtrl();
    EXPECT_EQ(list.m_hWnd, view->m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(view->m_hWnd), view);
    ASSERT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 150, 0), 0);
    ASSERT_EQ(list.InsertColumn(1, "Size", LVCFMT_LEFT, 80, 1), 1);
    ASSERT_EQ(list.InsertItem(LVIF_TEXT | LVIF_IMAGE, 0, "b.txt", 0, 0, 3, 0), 0);
    ASSERT_EQ(list.InsertItem(LVIF_TEXT | LVIF_IMAGE, 0, "a.txt", 0, 0, 2, 0), 0);
    EXPECT_TRUE(list.SetItem(1, 1, LVIF_TEXT | LVIF_STATE, "1 KB", 0, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK, 0));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), "a.txt");
    EXPECT_EQ(list.GetItemText(1, 1), "1 KB");
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    ASSERT_TRUE(list.GetColumn(1, &column));
    EXPECT_EQ(column.cx, 80);

    // Laid out by the frame: the view covers the client area.
    CRect client, viewRect;
    frame->GetClientRect(&client);
    view->GetWindowRect(&viewRect);
    frame->ScreenToClient(&viewRect);
    EXPECT_EQ(viewRect, client);

    // Switching the display mode is a style change on the view's window.
    EXPECT_TRUE(view->ModifyStyle(LVS_TYPEMASK, LVS_LIST));
    EXPECT_EQ(view->GetStyle() & LVS_TYPEMASK, LVS_LIST);
    EXPECT_FALSE(view->ModifyStyle(LVS_TYPEMASK, LVS_LIST));
}

TEST_F(ViewTest, AFrameThatFailsToCreateLeavesNoWindowAndNoDocument)
{
    app.AddDocTemplate(new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(CPlainDoc), RUNTIME_CLASS(CFailingFrame),
                                              RUNTIME_CLASS(CReportView)));
    CCommandLineInfo info;
    EXPECT_FALSE(app.ProcessShellCommand(info));
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(app.GetOpenDocumentCount(), 0);
    EXPECT_EQ(seam.messages, std::vector<std::string>{"Failed to create empty document."});
    // The frame would carry the template's title.
    EXPECT_EQ(::FindWindow(nullptr, "Testapp"), nullptr);
}

}  // namespace
