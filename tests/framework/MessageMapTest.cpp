// Message-map dispatch: window messages reach typed handlers with their
// parameters unpacked, maps chain to their base, and command entries of
// every kind match by id, range and code.
#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every conversion in fmt must be %ld, at most three of them, because the arguments are always
// passed as long. Unused ones are ignored, and text past 127 characters is cut off.
std::string format(const char* fmt, long a = 0, long b = 0, long c = 0)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

// The map entry refers to this variable and not to a fixed number, so a value assigned at run
// time, after the map was built, is the one that is matched.
UINT registeredTestMessage = 0;

// A window that logs what its handlers receive.
class CProbeWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    // Calls the base handler and returns its answer, because the result of WM_CREATE decides
    // whether creation goes on.
    int OnCreate(LPCREATESTRUCT cs)
    {
        log.push_back(std::string("create ") + cs->lpszName);
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT type, int cx, int cy) { log.push_back(format("size %ld %ld %ld", long(type), cx, cy)); }
    void OnMove(int x, int y) { log.push_back(format("move %ld %ld", x, y)); }
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) { log.push_back(format("keydown %ld %ld %ld", long(ch), long(repeat), long(flags))); }
    void OnLButtonDown(UINT flags, CPoint point) { log.push_back(format("lbutton %ld %ld %ld", long(flags), point.x, point.y)); }
    // Logs 1 only if the handle in wParam was turned back into this very object, not into some
    // other wrapper for the same window.
    void OnContextMenu(CWnd* wnd, CPoint point)
    {
        log.push_back(format("context %ld %ld %ld", wnd == this, point.x, point.y));
    }
    void OnSysCommand(UINT id, LPARAM lParam) { log.push_back(format("syscommand %ld %ld", long(id), long(lParam))); }
    void OnTimer(UINT_PTR id) { log.push_back(format("timer %ld", long(id))); }
    void OnMenuSelect(UINT id, UINT flags, HMENU menu)
    {
        log.push_back(format("menuselect %ld %ld %ld", long(id), long(flags), menu != nullptr));
    }
    // The returned value is a system colour number plus one in the form of a brush handle. The
    // test compares it only as a number, to show that it travels back to the sender.
    HBRUSH OnCtlColor(CDC* dc, CWnd*, UINT kind)
    {
        log.push_back(format("ctlcolor %ld %ld", dc != nullptr, long(kind)));
        return reinterpret_cast<HBRUSH>(UINT_PTR(COLOR_WINDOW + 1));
    }
    // 1234 here and 99 in OnRegistered are unlikely as default results, so seeing them at the
    // sender proves that the handler's return value was used.
    LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam)
    {
        log.push_back(format("app %ld %ld", long(wParam), long(lParam)));
        return 1234;
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM)
    {
        log.push_back(format("registered %ld", long(wParam)));
        return 99;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_CONTEXTMENU()
    ON_WM_SYSCOMMAND()
    ON_WM_TIMER()
    ON_WM_MENUSELECT()
    ON_WM_CTLCOLOR()
    ON_MESSAGE(WM_APP + 1, OnAppMessage)
    ON_REGISTERED_MESSAGE(registeredTestMessage, OnRegistered)
END_MESSAGE_MAP()

// Overrides one entry; everything else comes from the base map.
class CDerivedProbe : public CProbeWnd {
protected:
    void OnSize(UINT, int cx, int) { log.push_back(format("derived size %ld", cx)); }
    DECLARE_MESSAGE_MAP()
};

// Only WM_SIZE is listed; a message without an entry here is looked up in CProbeWnd's map, named
// as the base.
BEGIN_MESSAGE_MAP(CDerivedProbe, CProbeWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

template <class Wnd>
std::unique_ptr<Wnd> makeWindow()
{
    // Creation itself logs at least the create line, so the log is cleared and a test sees only
    // what it sends. EXPECT is used because the ASSERT macros can't be used in a function that
    // returns a value.
    auto wnd = std::make_unique<Wnd>();
    EXPECT_TRUE(wnd->CreateEx(0, nullptr, "probe", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr));
    wnd->log.clear();
    return wnd;
}

struct MessageCase {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string logged;
};

TEST(MessageMapTest, WindowMessagesReachTypedHandlers)
{
    auto wnd = makeWindow<CProbeWnd>();
    // The values are chosen to show the unpacking. WORD(-5) is 0xFFFB and must come back as -5, so
    // coordinates are sign-extended; MAKELPARAM(3, 0x31) splits into repeat count 3 and flags 49;
    // MK_LBUTTON | MK_SHIFT is 1 + 4 = 5.
    const MessageCase cases[] = {
        {WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(300, 40), "size 2 300 40"},
        {WM_MOVE, 0, MAKELPARAM(WORD(-5), 12), "move -5 12"},
        {WM_KEYDOWN, 'N', MAKELPARAM(3, 0x31), "keydown 78 3 49"},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(15, 25), "lbutton 5 15 25"},
        {WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd->m_hWnd), MAKELPARAM(WORD(-1), WORD(-1)), "context 1 -1 -1"},
        {WM_SYSCOMMAND, SC_CLOSE, 77, "syscommand 61536 77"},
        {WM_TIMER, 42, 0, "timer 42"},
        {WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0, "menuselect 0 65535 0"},
        {WM_APP + 1, 5, 6, "app 5 6"},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.logged);
        wnd->log.clear();
        ::SendMessage(wnd->m_hWnd, c.message, c.wParam, c.lParam);
        // Exactly one line, so a message neither reaches two handlers nor sets off another logged
        // one. The assertion also guards the index below.
        ASSERT_EQ(wnd->log.size(), 1u);
        EXPECT_EQ(wnd->log[0], c.logged);
    }
    EXPECT_EQ(::SendMessage(wnd->m_hWnd, WM_APP + 1, 0, 0), 1234);
}

TEST(MessageMapTest, CreationReachesTheMapAndUnhandledMessagesGetDefaultProcessing)
{
    CProbeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "made", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
    ASSERT_FALSE(wnd.log.empty());
    // Only the first entry is checked, since creation may go on to log size or move messages.
    EXPECT_EQ(wnd.log[0], "create made");
    // The permanent look-up finds only objects really tied to a window, so this shows that
    // creation registered wnd itself.
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);

    // WM_SETTEXT has no entry: default processing stores the text.
    wnd.SetWindowText("renamed");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_EQ(text, "renamed");
}

TEST(MessageMapTest, EveryColourMessageGoesToTheOneCtlColorEntry)
{
    auto wnd = makeWindow<CProbeWnd>();
    HDC dc = ::GetDC(wnd->m_hWnd);
    // The colour messages are numbered consecutively, and the kind a handler receives is the
    // distance from the first: WM_CTLCOLORMSGBOX gives 0 and WM_CTLCOLORSTATIC gives 6.
    for (UINT message = WM_CTLCOLORMSGBOX; message <= WM_CTLCOLORSTATIC; ++message) {
        wnd->log.clear();
        const LRESULT brush = ::SendMessage(wnd->m_hWnd, message, reinterpret_cast<WPARAM>(dc), 0);
        ASSERT_EQ(wnd->log.size(), 1u);
        EXPECT_EQ(wnd->log[0], format("ctlcolor 1 %ld", long(message - WM_CTLCOLORMSGBOX)));
        EXPECT_EQ(brush, LRESULT(COLOR_WINDOW + 1));
    }
    ::ReleaseDC(wnd->m_hWnd, dc);
}

TEST(MessageMapTest, RegisteredMessagesMatchByTheirRuntimeNumber)
{
    // Set before the message is sent; the number lies in the range 0xC000 to 0xFFFF that Windows
    // uses for registered messages. Its neighbour 0xC124, sent below, must find no entry.
    registeredTestMessage = 0xC123;
    auto wnd = makeWindow<CProbeWnd>();
    EXPECT_EQ(::SendMessage(wnd->m_hWnd, 0xC123, 8, 0), 99);
    EXPECT_EQ(wnd->log, std::vector<std::string>{"registered 8"});
    wnd->log.clear();
    ::SendMessage(wnd->m_hWnd, 0xC124, 8, 0);
    EXPECT_TRUE(wnd->log.empty());
}

TEST(MessageMapTest, DerivedMapsOverrideTheirEntriesAndChainToTheBase)
{
    auto wnd = makeWindow<CDerivedProbe>();
    ::SendMessage(wnd->m_hWnd, WM_SIZE, 0, MAKELPARAM(10, 20));
    ::SendMessage(wnd->m_hWnd, WM_MOVE, 0, MAKELPARAM(1, 2));
    // The size line comes from the derived handler alone, so an override replaces the base entry
    // instead of running in addition to it.
    EXPECT_EQ(wnd->log, (std::vector<std::string>{"derived size 10", "move 1 2"}));
}

// Look-ups are remembered per map: the same message to a base and a
// derived window, again and again, reaches each one's own entry.
TEST(MessageMapTest, RepeatedLookupsKeepEachMapsOwnAnswer)
{
    auto base = makeWindow<CProbeWnd>();
    auto derived = makeWindow<CDerivedProbe>();
    // The two windows alternate on the same message, with the derived one first. If a remembered
    // answer were shared between the maps, the base window would run the derived handler.
    for (int round = 0; round < 3; ++round) {
        ::SendMessage(derived->m_hWnd, WM_SIZE, 0, MAKELPARAM(10, 20));
        ::SendMessage(base->m_hWnd, WM_SIZE, 0, MAKELPARAM(30, 40));
    }
    const std::vector<std::string> derivedLog(3, "derived size 10");
    EXPECT_EQ(derived->log, derivedLog);
    ASSERT_EQ(base->log.size(), 3u);
    // The base handler logs "size 0 30 40" in each round, so neither the derived text nor a change
    // between rounds may appear.
    EXPECT_NE(base->log[0], "derived size 30");
    EXPECT_EQ(base->log[0], base->log[2]);
}

// --- Command entries on a plain command target ---

constexpr UINT ID_PLAIN = 40001;
constexpr UINT ID_EX_PASS = 40002;
constexpr UINT ID_EX_TAKE = 40003;
constexpr UINT ID_RANGE_FIRST = 40010;
constexpr UINT ID_RANGE_LAST = 40019;
constexpr UINT ID_CONTROL = 300;
// The subtraction wraps to 0xFFFFFFFB. Only its low word, 0xFFFB, fits into the packed code given
// to OnCmdMsg, so matching has to work with the shortened form.
constexpr UINT NOTIFY_CODE = 0U - 5U;  // a negative notification code, as NM_RCLICK

// Logs every handler call, so a test can tell a handler that ran and declined from one that was
// never found. It needs no window, as the tests call OnCmdMsg directly.
class CCommandProbe : public CCmdTarget {
public:
    std::vector<std::string> log;

    void OnPlain() { log.push_back("plain"); }
    // FALSE says the command was not dealt with, so OnCmdMsg reports it as unhandled although the
    // handler ran. OnExTake returns TRUE and ends the search.
    BOOL OnExPass(UINT id) { log.push_back(format("ex-pass %ld", long(id))); return FALSE; }
    BOOL OnExTake(UINT id) { log.push_back(format("ex-take %ld", long(id))); return TRUE; }
    void OnRange(UINT id) { log.push_back(format("range %ld", long(id))); }
    void OnUpdatePlain(CCmdUI* ui) { log.push_back(format("update %ld", long(ui->m_nID))); ui->Enable(FALSE); }
    // Asks for the update to go on to further targets, which makes OnCmdMsg return FALSE even
    // though this handler was called.
    void OnUpdateRange(CCmdUI* ui) { log.push_back(format("update-range %ld", long(ui->m_nID))); ui->ContinueRouting(); }
    void OnControlClicked() { log.push_back("clicked"); }
    // The value written through result ends up in the variable the sender put into AFX_NOTIFY.
    void OnNotifyControl(NMHDR* header, LRESULT* result)
    {
        log.push_back(format("notify %ld", long(header->idFrom)));
        *result = 17;
    }
    void OnNotifyRange(UINT id, NMHDR*, LRESULT*) { log.push_back(format("notify-range %ld", long(id))); }

    DECLARE_MESSAGE_MAP()
};

// The ranges include both ends: commands 40010 to 40019, and notifications from controls 301 to
// 305. Control 300 has its own ON_NOTIFY entry just below that range.
BEGIN_MESSAGE_MAP(CCommandProbe, CCmdTarget)
    ON_COMMAND(ID_PLAIN, OnPlain)
    ON_UPDATE_COMMAND_UI(ID_PLAIN, OnUpdatePlain)
    ON_COMMAND_EX(ID_EX_PASS, OnExPass)
    ON_COMMAND_EX(ID_EX_TAKE, OnExTake)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnUpdateRange)
    ON_BN_CLICKED(ID_CONTROL, OnControlClicked)
    ON_NOTIFY(NOTIFY_CODE, ID_CONTROL, OnNotifyControl)
    ON_NOTIFY_RANGE(NOTIFY_CODE, ID_CONTROL + 1, ID_CONTROL + 5, OnNotifyRange)
END_MESSAGE_MAP()

struct CommandCase {
    const char* name;
    UINT id;
    int code;
    BOOL handled;
    std::vector<std::string> logged;
};

TEST(MessageMapTest, CommandEntriesMatchByIdRangeAndCode)
{
    // handled and logged are separate because they can disagree: the entry that passes logs its
    // call and still gives FALSE. The last row keeps the id and changes only the code, so an id
    // alone must not match.
    const CommandCase cases[] = {
        {"plain", ID_PLAIN, CN_COMMAND, TRUE, {"plain"}},
        {"ex that passes", ID_EX_PASS, CN_COMMAND, FALSE, {"ex-pass 40002"}},
        {"ex that takes", ID_EX_TAKE, CN_COMMAND, TRUE, {"ex-take 40003"}},
        {"range start", ID_RANGE_FIRST, CN_COMMAND, TRUE, {"range 40010"}},
        {"range end", ID_RANGE_LAST, CN_COMMAND, TRUE, {"range 40019"}},
        {"past the range", ID_RANGE_LAST + 1, CN_COMMAND, FALSE, {}},
        {"control click", ID_CONTROL, int(BN_CLICKED), TRUE, {"clicked"}},
        {"other control code", ID_CONTROL, int(BN_DOUBLECLICKED), FALSE, {}},
    };
    // Twice: the second round is answered from the remembered look-ups.
    for (int round = 0; round < 2; ++round) {
        for (const CommandCase& c : cases) {
            SCOPED_TRACE(c.name);
            // A fresh target for each case keeps the logs apart. The second round can still use
            // remembered look-ups, because they belong to the map and not to the object.
            CCommandProbe target;
            EXPECT_EQ(target.OnCmdMsg(c.id, c.code, nullptr, nullptr), c.handled);
            EXPECT_EQ(target.log, c.logged);
        }
    }
}

TEST(MessageMapTest, HandlerProbesFindHandlersWithoutCallingThem)
{
    CCommandProbe target;
    AFX_CMDHANDLERINFO info;
    // With a handler info the call only looks and fills in the target. ID_EX_PASS shows the
    // difference: its handler would return FALSE if it ran, yet the probe answers TRUE.
    EXPECT_TRUE(target.OnCmdMsg(ID_EX_PASS, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &target);
    EXPECT_FALSE(target.OnCmdMsg(ID_RANGE_LAST + 1, CN_COMMAND, nullptr, &info));
    EXPECT_TRUE(target.log.empty());
}

TEST(MessageMapTest, UpdateHandlersReportWhetherTheyPassedTheUpdateOn)
{
    CCommandProbe target;
    CCmdUI plain;
    plain.m_nID = ID_PLAIN;
    EXPECT_TRUE(target.OnCmdMsg(ID_PLAIN, CN_UPDATE_COMMAND_UI, &plain, nullptr));
    // Shows that the handler worked on the caller's own CCmdUI, since its Enable call left this
    // mark there.
    EXPECT_TRUE(plain.m_bEnableChanged);

    CCmdUI ranged;
    ranged.m_nID = ID_RANGE_FIRST + 3;
    // ID_RANGE_FIRST + 3 is 40013, inside the range, so FALSE here comes from ContinueRouting and
    // not from a missing entry.
    EXPECT_FALSE(target.OnCmdMsg(ranged.m_nID, CN_UPDATE_COMMAND_UI, &ranged, nullptr));
    EXPECT_EQ(target.log, (std::vector<std::string>{"update 40001", "update-range 40013"}));
    // The request to continue is reported through the return value and the flag is cleared again,
    // so the same object can be offered to the next target.
    EXPECT_FALSE(ranged.m_bContinueRouting);
}

TEST(MessageMapTest, NotificationsMatchTheirCodeAndPassTheHeader)
{
    CCommandProbe target;
    NMHDR header{nullptr, ID_CONTROL, NOTIFY_CODE};
    LRESULT result = 0;
    AFX_NOTIFY notify{&result, &header};
    // The packed code carries the notification in the low word and WM_NOTIFY in the high word. The
    // high word is what tells it from a WM_COMMAND code, as the last call in this test shows.
    EXPECT_TRUE(target.OnCmdMsg(ID_CONTROL, MAKELONG(WORD(NOTIFY_CODE), WORD(WM_NOTIFY)), &notify, nullptr));
    EXPECT_EQ(result, 17);
    // The header still says 300 while the id passed is 304. The log line "notify-range 304"
    // therefore shows that the range handler gets its id from the call and not from the header.
    EXPECT_TRUE(target.OnCmdMsg(ID_CONTROL + 4, MAKELONG(WORD(NOTIFY_CODE), WORD(WM_NOTIFY)), &notify, nullptr));
    // The same code as a WM_COMMAND notification matches nothing.
    EXPECT_FALSE(target.OnCmdMsg(ID_CONTROL, int(WORD(NOTIFY_CODE)), nullptr, nullptr));
    EXPECT_EQ(target.log, (std::vector<std::string>{"notify 300", "notify-range 304"}));
}

}  // namespace
