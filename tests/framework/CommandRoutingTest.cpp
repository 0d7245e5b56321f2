// Command routing through a real single-document set: active view, its
// document, the template, the frame, then the application; command-UI
// updates that disable what nobody handles; accelerators that respect
// disabled commands; the pre-translation walk.
#include "FrameworkTestSupport.h"

#include "framework/CRecentFileList.h"
#include "framework/CSingleDocTemplate.h"
#include "win/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using framework_test::IDR_TESTFRAME;
using framework_test::ID_TEST_UNHANDLED;

constexpr UINT ID_ROUTE_PROBE = 41000;   // every target logs it and passes it on
constexpr UINT ID_TAKEN_BY_DOC = 41001;  // the document handles it for good
constexpr UINT ID_DISABLED = 41002;      // handled, but its update handler disables it

std::vector<std::string>& routeLog()
{
    static std::vector<std::string> log;
    return log;
}

class CRouteDoc : public CDocument {
    DECLARE_DYNCREATE(CRouteDoc)
public:
    BOOL OnProbe(UINT) { routeLog().push_back("doc"); return FALSE; }
    void OnTaken() { routeLog().push_back("doc takes"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteDoc, CDocument)
BEGIN_MESSAGE_MAP(CRouteDoc, CDocument)
    ON_COMMAND_EX(ID_ROUTE_PROBE, OnProbe)
    ON_COMMAND(ID_TAKEN_BY_DOC, OnTaken)
END_MESSAGE_MAP()

class CRouteView : public CView {
    DECLARE_DYNCREATE(CRouteView)
public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }
    BOOL OnProbe(UINT) { routeLog().push_back("view"); return FALSE; }
    int initialUpdates = 0;
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteView, CView)
BEGIN_MESSAGE_MAP(CRouteView, CView)
    ON_COMMAND_EX(ID_ROUTE_PROBE, OnProbe)
END_MESSAGE_MAP()

class CRouteFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CRouteFrame)
public:
    BOOL OnProbe(UINT) { routeLog().push_back("frame"); return FALSE; }
    void OnDisabled() { routeLog().push_back("disabled ran"); }
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CRouteFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CRouteFrame, CFrameWnd)
    ON_COMMAND_EX(ID_ROUTE_PROBE, OnProbe)
    ON_COMMAND(ID_DISABLED, OnDisabled)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, OnUpdateDisabled)
END_MESSAGE_MAP()

class CRouteTemplate : public CSingleDocTemplate {
public:
    using CSingleDocTemplate::CSingleDocTemplate;
    BOOL OnProbe(UINT) { routeLog().push_back("template"); return FALSE; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteTemplate, CSingleDocTemplate)
    ON_COMMAND_EX(ID_ROUTE_PROBE, OnProbe)
END_MESSAGE_MAP()

class CRouteApp : public CWinApp {
public:
    CRouteApp() : CWinApp("Routeapp") {}
    BOOL OnProbe(UINT) { routeLog().push_back("app"); return FALSE; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
    ON_COMMAND_EX(ID_ROUTE_PROBE, OnProbe)
END_MESSAGE_MAP()

class CommandRoutingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        routeLog().clear();
        app.LoadStdProfileSettings(4);
        app.AddDocTemplate(new CRouteTemplate(IDR_TESTFRAME, RUNTIME_CLASS(CRouteDoc), RUNTIME_CLASS(CRouteFrame),
                                              RUNTIME_CLASS(CRouteView)));
        app.OnFileNew();
        frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        // The main window's end posted the quit request; take it back.
        MSG msg;
        ::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }

    void command(UINT id, WORD source = 0) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, source), 0); }

    // Enabled state of each item of the popup at 'position', after the
    // frame's update pass, by command id.
    std::vector<std::pair<UINT, bool>> updatedPopup(int position)
    {
        HMENU popup = ::GetSubMenu(::GetMenu(frame->m_hWnd), position);
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(WORD(position), 0));
        std::vector<std::pair<UINT, bool>> items;
        for (int i = 0; i < ::GetMenuItemCount(popup); ++i) {
            const UINT id = ::GetMenuItemID(popup, i);
            if (id != 0)
                items.emplace_back(id, !(::GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_GRAYED));
        }
        return items;
    }

    framework_test::ScratchSettings settings;
    framework_test::RecordingSeam seam;
    CRouteApp app;
    CFrameWnd* frame = nullptr;
};

TEST_F(CommandRoutingTest, CommandsVisitViewDocumentTemplateFrameThenApplication)
{
    command(ID_ROUTE_PROBE);
    EXPECT_EQ(routeLog(), (std::vector<std::string>{"view", "doc", "template", "frame", "app"}));
}

TEST_F(CommandRoutingTest, TheFirstTargetThatHandlesACommandEndsTheRoute)
{
    command(ID_TAKEN_BY_DOC);
    EXPECT_EQ(routeLog(), std::vector<std::string>{"doc takes"});
}

TEST_F(CommandRoutingTest, MenuUpdatesDisableWhatNobodyHandles)
{
    // File: New and Open (application), Save (document), the empty recent
    // list's placeholder (grey), Exit (application).
    EXPECT_EQ(updatedPopup(0), (std::vector<std::pair<UINT, bool>>{{ID_FILE_NEW, true},
                                                                     {ID_FILE_OPEN, true},
                                                                     {ID_FILE_SAVE, true},
                                                                     {ID_FILE_MRU_FILE1, false},
                                                                     {ID_APP_EXIT, true}}));
    // Edit: nobody handles Undo or the test command; the view disables
    // Next Pane, since there are no panes.
    EXPECT_EQ(updatedPopup(1), (std::vector<std::pair<UINT, bool>>{
                                   {ID_EDIT_UNDO, false}, {ID_TEST_UNHANDLED, false}, {ID_NEXT_PANE, false}}));
}

TEST_F(CommandRoutingTest, AutoMenuEnableOffLeavesItemsAlone)
{
    frame->m_bAutoMenuEnable = FALSE;
    EXPECT_EQ(updatedPopup(1)[0], (std::pair<UINT, bool>{ID_EDIT_UNDO, true}));
}

TEST_F(CommandRoutingTest, RecentFilesFillTheMenuAndOpenTheirDocument)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("notes.txt").toStdString();
    ASSERT_TRUE(CFile().Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_NE(app.OpenDocumentFile(path.c_str()), nullptr);

    const auto file = updatedPopup(0);
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file[3], (std::pair<UINT, bool>{ID_FILE_MRU_FILE1, true}));

    // Choosing the entry opens the document again; a vanished file is
    // reported and leaves the list.
    CFile::Remove(path.c_str());
    command(ID_FILE_NEW);
    command(ID_FILE_MRU_FILE1);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0], "Failed to open document.");
    EXPECT_TRUE((*app.m_pRecentFileList)[0].IsEmpty());
}

TEST_F(CommandRoutingTest, AMenuOrAcceleratorCommandThatIsDisabledDoesNothing)
{
    command(ID_DISABLED, 1);
    command(ID_DISABLED, 0);
    EXPECT_TRUE(routeLog().empty());
}

TEST_F(CommandRoutingTest, TheFramesAcceleratorsRunEnabledCommandsOnly)
{
    auto* view = static_cast<CRouteView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    const int updatesBefore = view->initialUpdates;
    win::KeyboardState::setDown(VK_CONTROL, true);
    MSG ctrlN{view->m_hWnd, WM_KEYDOWN, 'N', 0, 0, {}};
    MSG ctrlZ{view->m_hWnd, WM_KEYDOWN, 'Z', 0, 0, {}};
    // The walk from the view reaches the frame, whose table has Ctrl+N (File New).
    EXPECT_TRUE(app.PreTranslateMessage(&ctrlN));
    // Ctrl+Z is in the table, but Undo has no handler: nothing happens.
    app.PreTranslateMessage(&ctrlZ);
    win::KeyboardState::setDown(VK_CONTROL, false);
    EXPECT_EQ(view->initialUpdates, updatesBefore + 1);
    EXPECT_EQ(frame->GetActiveView(), view);
}

// --- Pre-translation walk ---

class CWalkWnd : public CWnd {
public:
    CWalkWnd(const char* name, std::vector<std::string>& log) : m_name(name), m_log(log) {}
    BOOL PreTranslateMessage(MSG*) override
    {
        m_log.push_back(m_name);
        return consume;
    }
    BOOL consume = FALSE;

private:
    const char* m_name;
    std::vector<std::string>& m_log;
};

struct WalkCase {
    const char* name;
    int consumer;  // index of the window that consumes, or -1
    int stop;      // index of the window where the walk stops
    std::vector<std::string> visited;
    BOOL consumed;
};

TEST(PreTranslateWalkTest, VisitsTheTargetThenEachParentUpToTheStop)
{
    const WalkCase cases[] = {
        {"nobody consumes", -1, 0, {"leaf", "middle", "top"}, FALSE},
        {"middle consumes", 1, 0, {"leaf", "middle"}, TRUE},
        {"stops at middle", -1, 1, {"leaf", "middle"}, FALSE},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        CWalkWnd top("top", log), middle("middle", log), leaf("leaf", log);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
        ASSERT_TRUE(middle.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 50, 50), &top, 1));
        // A window without a framework object in the chain is passed over.
        HWND foreign = ::CreateWindowEx(0, AFX_WND, "", WS_CHILD, 0, 0, 40, 40, middle.m_hWnd, nullptr, nullptr, nullptr);
        ASSERT_TRUE(leaf.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), CWnd::FromHandle(foreign), 2));
        CWalkWnd* windows[] = {&top, &middle, &leaf};
        if (c.consumer >= 0)
            windows[c.consumer]->consume = TRUE;
        MSG msg{leaf.m_hWnd, WM_KEYDOWN, VK_F6, 0, 0, {}};
        EXPECT_EQ(CWnd::WalkPreTranslateTree(windows[c.stop]->m_hWnd, &msg), c.consumed);
        EXPECT_EQ(log, c.visited);
        top.DestroyWindow();
    }
}

}  // namespace
