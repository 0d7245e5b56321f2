// Every built-in control class, superclassed and instance-subclassed as
// classic programs do it: a class registered from GetClassInfo under a new
// name whose procedure calls the control's, and a window of the control's
// class whose procedure is replaced by one that calls the previous one.
// Both must answer a short script of the control's messages exactly as the
// control itself does; destroying them frees the control's state (which the
// sanitizer build checks).
#include "controls/CommCtrl.h"
#include "support/MessageRecorder.h"
#include "win/Win32.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::MessageRecorder;

// One message of a script: what it sends and the classic answer. Answers
// that are handles or pointers differ between windows; those steps compare
// only whether the answer is non-zero.
struct Step {
    const char* what;
    // Takes the window as an argument so that the same step can run against the plain control, its
    // superclass and a subclassed instance. The lambdas capture nothing, so no state passes from
    // one window to the next.
    std::function<LRESULT(HWND)> send;
    LRESULT expected;
    // When set, run() reduces the answer to 0 or 1, so expected must be 0 or 1 as well and not a
    // real handle.
    bool handle = false;
};

// The steps run in order on one window, and later ones depend on what earlier ones left there:
// CB_GETCURSEL answers 1 because CB_SETCURSEL chose entry 1 just before. A script therefore needs
// a freshly created window each time.
struct ControlScript {
    const char* className;
    DWORD style;
    std::vector<Step> steps;
};

// GoogleTest prints a failing parameter through this operator; without it the report would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ControlScript& s) { return out << s.className; }

// SendMessage returns after the window procedure has handled the message, so a step may pass the
// address of one of its own locals.
LRESULT send(HWND hwnd, UINT message, WPARAM wParam, const void* lParam)
{
    return SendMessage(hwnd, message, wParam, reinterpret_cast<LPARAM>(lParam));
}

LRESULT heightOf(HWND hwnd)
{
    // Zeroed so that a failed GetWindowRect gives height 0, which the "> 0" steps then report.
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
}

std::vector<ControlScript> scripts()
{
    // Static storage lets the lambdas use the text without capturing it, also after this function
    // has returned. It is a writable array because the pszText members are non-const. Its four
    // characters are the 4 that LVM_GETITEMTEXT expects.
    static char text[] = "Item";
    std::vector<ControlScript> all;
    all.push_back({"Static", SS_LEFT, {
        {"WM_SETTEXT", [](HWND h) { return send(h, WM_SETTEXT, 0, "Label"); }, TRUE},
        {"WM_GETTEXTLENGTH", [](HWND h) { return SendMessage(h, WM_GETTEXTLENGTH, 0, 0); }, 5},
        {"STM_GETICON", [](HWND h) { return SendMessage(h, STM_GETICON, 0, 0); }, 0},
    }});
    // The click works on the state left by the first step: the automatic check box goes from
    // checked to unchecked. BM_CLICK has no useful answer of its own, so the step returns the
    // check state instead.
    all.push_back({"Button", BS_AUTOCHECKBOX, {
        {"BM_SETCHECK", [](HWND h) { return SendMessage(h, BM_SETCHECK, BST_CHECKED, 0); }, 0},
        {"BM_GETCHECK", [](HWND h) { return SendMessage(h, BM_GETCHECK, 0, 0); }, BST_CHECKED},
        {"BM_CLICK unchecks", [](HWND h) { SendMessage(h, BM_CLICK, 0, 0); return SendMessage(h, BM_GETCHECK, 0, 0); },
         BST_UNCHECKED},
    }});
    // The text must come before the selection, because an empty control has no characters 1 to 3
    // to select. EM_GETSEL packs the start into the low word and the end into the high word, hence
    // MAKELONG(1, 3).
    all.push_back({"Edit", ES_AUTOHSCROLL, {
        {"WM_SETTEXT", [](HWND h) { return send(h, WM_SETTEXT, 0, "hello"); }, TRUE},
        {"EM_SETSEL", [](HWND h) { return SendMessage(h, EM_SETSEL, 1, 3); }, 0},
        {"EM_GETSEL", [](HWND h) { return SendMessage(h, EM_GETSEL, 0, 0); }, MAKELONG(1, 3)},
        {"WM_GETTEXTLENGTH", [](HWND h) { return SendMessage(h, WM_GETTEXTLENGTH, 0, 0); }, 5},
    }});
    // CB_ADDSTRING answers the index of the new entry, so the two calls give 0 and then 1.
    all.push_back({"ComboBox", CBS_DROPDOWNLIST, {
        {"CB_ADDSTRING a", [](HWND h) { return send(h, CB_ADDSTRING, 0, "a"); }, 0},
        {"CB_ADDSTRING b", [](HWND h) { return send(h, CB_ADDSTRING, 0, "b"); }, 1},
        {"CB_SETCURSEL", [](HWND h) { return SendMessage(h, CB_SETCURSEL, 1, 0); }, 1},
        {"CB_GETCURSEL", [](HWND h) { return SendMessage(h, CB_GETCURSEL, 0, 0); }, 1},
    }});
    all.push_back({WC_LISTVIEW, LVS_REPORT, {
        {"LVM_INSERTCOLUMN", [](HWND h) {
             LVCOLUMN c{};
             c.mask = LVCF_TEXT | LVCF_WIDTH;
             c.cx = 80;
             c.pszText = text;
             return send(h, LVM_INSERTCOLUMN, 0, &c);
         }, 0},
        {"LVM_INSERTITEM", [](HWND h) {
             LVITEM item{};
             item.mask = LVIF_TEXT;
             item.pszText = text;
             return send(h, LVM_INSERTITEM, 0, &item);
         }, 0},
        {"LVM_GETITEMCOUNT", [](HWND h) { return SendMessage(h, LVM_GETITEMCOUNT, 0, 0); }, 1},
        {"LVM_GETITEMTEXT", [](HWND h) {
             char buffer[16] = {};
             LVITEM item{};
             item.pszText = buffer;
             // The size includes the terminating null, while the answer counts the characters
             // without it.
             item.cchTextMax = sizeof buffer;
             return send(h, LVM_GETITEMTEXT, 0, &item);
         }, 4},
    }});
    // The insert and root steps answer item handles, which differ from window to window; their
    // last field is true so that just being non-zero counts.
    all.push_back({WC_TREEVIEW, TVS_HASLINES, {
        {"TVM_INSERTITEM", [](HWND h) {
             TVINSERTSTRUCT insert{};
             insert.hParent = TVI_ROOT;
             insert.hInsertAfter = TVI_LAST;
             insert.item.mask = TVIF_TEXT;
             insert.item.pszText = text;
             return send(h, TVM_INSERTITEM, 0, &insert);
         }, 1, true},
        {"TVM_GETCOUNT", [](HWND h) { return SendMessage(h, TVM_GETCOUNT, 0, 0); }, 1},
        {"TVM_GETNEXTITEM root", [](HWND h) { return SendMessage(h, TVM_GETNEXTITEM, TVGN_ROOT, 0); }, 1, true},
    }});
    // TB_BUTTONSTRUCTSIZE has to precede TB_ADDBUTTONS, since it tells the toolbar how large the
    // caller's TBBUTTON is.
    all.push_back({TOOLBARCLASSNAME, CCS_TOP, {
        {"TB_BUTTONSTRUCTSIZE", [](HWND h) { return SendMessage(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0); }, 0},
        {"TB_ADDBUTTONS", [](HWND h) {
             TBBUTTON buttons[2] = {};
             for (int i = 0; i < 2; ++i) {
                 buttons[i].iBitmap = i;
                 // The commands are 100 and 101, so TB_COMMANDTOINDEX for 101 must find index 1.
                 buttons[i].idCommand = 100 + i;
                 buttons[i].fsState = TBSTATE_ENABLED;
                 // Marks the button as having no label; the zero from the initialiser would be a
                 // valid string index.
                 buttons[i].iString = -1;
             }
             return send(h, TB_ADDBUTTONS, 2, buttons);
         }, TRUE},
        {"TB_BUTTONCOUNT", [](HWND h) { return SendMessage(h, TB_BUTTONCOUNT, 0, 0); }, 2},
        {"TB_COMMANDTOINDEX", [](HWND h) { return SendMessage(h, TB_COMMANDTOINDEX, 101, 0); }, 1},
        {"height after TB_AUTOSIZE", [](HWND h) { SendMessage(h, TB_AUTOSIZE, 0, 0); return heightOf(h) > 0; }, 1},
    }});
    all.push_back({REBARCLASSNAME, 0, {
        {"RB_INSERTBAND", [](HWND h) {
             REBARBANDINFO band{};
             band.cbSize = sizeof band;
             band.fMask = RBBIM_TEXT | RBBIM_CHILDSIZE;
             band.lpText = text;
             band.cyMinChild = 20;
             // Index -1 appends the band at the end.
             return send(h, RB_INSERTBAND, WPARAM(-1), &band);
         }, TRUE},
        {"RB_GETBANDCOUNT", [](HWND h) { return SendMessage(h, RB_GETBANDCOUNT, 0, 0); }, 1},
        {"RB_GETROWCOUNT", [](HWND h) { return SendMessage(h, RB_GETROWCOUNT, 0, 0); }, 1},
        {"the bar has a height", [](HWND h) { return heightOf(h) > 0; }, 1},
    }});
    all.push_back({STATUSCLASSNAME, 0, {
        {"SB_SETPARTS", [](HWND h) {
             // These are right edges, not widths: the first part ends at 50 and -1 stretches the
             // second to the end of the bar.
             int rights[2] = {50, -1};
             return send(h, SB_SETPARTS, 2, rights);
         }, TRUE},
        {"SB_SETTEXT", [](HWND h) { return send(h, SB_SETTEXT, 1, "Ready"); }, TRUE},
        {"SB_GETTEXTLENGTH", [](HWND h) { return LRESULT(LOWORD(SendMessage(h, SB_GETTEXTLENGTH, 1, 0))); }, 5},
        {"SB_GETPARTS", [](HWND h) { return SendMessage(h, SB_GETPARTS, 0, 0); }, 2},
        {"the bar sizes itself", [](HWND h) {
             // create() makes the window 100 high, so a height below 100 shows that the bar chose
             // its own on WM_SIZE.
             SendMessage(h, WM_SIZE, 0, 0);
             return heightOf(h) > 0 && heightOf(h) < 100;
         }, 1},
    }});
    // TTM_SETMAXTIPWIDTH answers the previous limit, which is -1 (no limit) on a new tooltip; the
    // next step then reads back the 200.
    all.push_back({TOOLTIPS_CLASS, 0, {
        {"TTM_ADDTOOL", [](HWND h) {
             TOOLINFO tool{};
             tool.cbSize = sizeof tool;
             tool.hwnd = GetParent(h) ? GetParent(h) : GetWindow(h, GW_OWNER);
             tool.uId = 1;
             tool.rect = RECT{0, 0, 10, 10};
             tool.lpszText = text;
             return send(h, TTM_ADDTOOL, 0, &tool);
         }, TRUE},
        {"TTM_GETTOOLCOUNT", [](HWND h) { return SendMessage(h, TTM_GETTOOLCOUNT, 0, 0); }, 1},
        {"TTM_SETMAXTIPWIDTH", [](HWND h) { return SendMessage(h, TTM_SETMAXTIPWIDTH, 0, 200); }, -1},
        {"TTM_GETMAXTIPWIDTH", [](HWND h) { return SendMessage(h, TTM_GETMAXTIPWIDTH, 0, 0); }, 200},
    }});
    return all;
}

// The superclasses' base procedures, by superclass name, as a classic
// program keeps them in a static.
std::map<std::string, WNDPROC>& baseProcedures()
{
    // Looking up an unknown name with [] would insert a null procedure, so superclassOf() has to
    // store the entry before a window of that class exists.
    static std::map<std::string, WNDPROC> procedures;
    return procedures;
}

// Written while the window is being created and read back after the script; a control that wrote
// past its own extra bytes would change it.
constexpr LONG_PTR kSuperclassMark = 0x5ca1ab1e;

// The superclass keeps a value of its own in the extra bytes it added
// behind the control's.
LRESULT superclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // One procedure serves every superclass, so it finds the control's procedure through the
    // window's class name on each message.
    char name[64] = {};
    GetClassName(hwnd, name, sizeof name);
    WNDPROC base = baseProcedures()[name];
    if (message == WM_NCCREATE) {
        WNDCLASS wc{};
        GetClassInfo(nullptr, name, &wc);
        // cbWndExtra already includes the added slot, so the slot starts one LONG_PTR before the
        // end. With 8 bytes of the control's own and an 8-byte LONG_PTR the total is 16 and the
        // mark goes to offset 8.
        SetWindowLongPtr(hwnd, wc.cbWndExtra - int(sizeof(LONG_PTR)), kSuperclassMark);
    }
    // The procedure from GetClassInfo may be a handle rather than a plain function address, which
    // CallWindowProc can deal with and a direct call cannot.
    return CallWindowProc(base, hwnd, message, wParam, lParam);
}

// Registers the superclass on the first call and returns the name of the existing one afterwards.
// The common controls must already be registered, which SetUp() sees to.
std::string superclassOf(const char* className)
{
    std::string name = std::string("Super") + className;
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, name.c_str(), &wc))
        return name;
    EXPECT_TRUE(GetClassInfo(nullptr, className, &wc));
    // Has to be saved before the next line overwrites lpfnWndProc.
    baseProcedures()[name] = wc.lpfnWndProc;
    wc.lpfnWndProc = &superclassProcedure;
    // Growing the area at its end leaves the offsets of the control's own data unchanged.
    wc.cbWndExtra += int(sizeof(LONG_PTR));
    wc.lpszClassName = name.c_str();
    EXPECT_NE(RegisterClass(&wc), 0);
    return name;
}

// The previous procedure is kept as a window property, so the control's extra bytes stay
// untouched.
constexpr const char* kPreviousProp = "TestPreviousProcedure";

LRESULT instanceSubclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read before the property is removed, so that WM_NCDESTROY, the window's last message, still
    // reaches the previous procedure.
    auto previous = reinterpret_cast<WNDPROC>(GetProp(hwnd, kPreviousProp));
    if (message == WM_NCDESTROY)
        RemoveProp(hwnd, kPreviousProp);
    return CallWindowProc(previous, hwnd, message, wParam, lParam);
}

void subclassInstance(HWND hwnd)
{
    LONG_PTR previous = SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&instanceSubclassProcedure));
    // Must follow directly on the replacement: the new procedure reads this property on the next
    // message it gets.
    SetProp(hwnd, kPreviousProp, reinterpret_cast<HANDLE>(previous));
}

class SuperclassTest : public ::testing::TestWithParam<ControlScript> {
protected:
    void SetUp() override
    {
        InitCommonControls();
        parent = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 400, 300);
    }
    // Takes child and owned windows down as well, including those left when an ASSERT ended a test
    // early.
    void TearDown() override { DestroyWindow(parent); }

    HWND create(const std::string& className, DWORD style)
    {
        // A tooltip is a top-level popup owned by the window; the others
        // are its children.
        const bool popup = className.find(TOOLTIPS_CLASS) != std::string::npos;
        // The search above is for a substring, so the "Super" name of the tooltip class also
        // counts as a popup.
        DWORD windowStyle = style | (popup ? WS_POPUP : WS_CHILD | WS_VISIBLE);
        // For a child the menu argument is its control identifier; for a popup it would be a real
        // menu, hence null.
        HWND hwnd = CreateWindowEx(0, className.c_str(), "", windowStyle, 0, 0, 200, 100, parent,
                                   popup ? nullptr : reinterpret_cast<HMENU>(UINT_PTR(5)), nullptr, nullptr);
        // An ASSERT cannot be used in a function that returns a value, so callers check the handle
        // themselves.
        EXPECT_NE(hwnd, nullptr) << className;
        return hwnd;
    }

    // Runs the script; handles compare by being non-zero.
    static std::vector<LRESULT> run(HWND hwnd, const ControlScript& script)
    {
        std::vector<LRESULT> answers;
        for (const Step& step : script.steps) {
            LRESULT answer = step.send(hwnd);
            answers.push_back(step.handle ? LRESULT(answer != 0) : answer);
        }
        return answers;
    }

    static std::vector<LRESULT> expected(const ControlScript& script)
    {
        std::vector<LRESULT> answers;
        for (const Step& step : script.steps)
            answers.push_back(step.expected);
        return answers;
    }

    MessageRecorder recorder;
    HWND parent = nullptr;
};

// The plain control runs first under ASSERT, so a wrong script is reported as such and not blamed
// on superclassing.
TEST_P(SuperclassTest, SuperclassAnswersAsTheControl)
{
    const ControlScript& script = GetParam();
    HWND original = create(script.className, script.style);
    ASSERT_EQ(run(original, script), expected(script)) << "the control itself";

    HWND derived = create(superclassOf(script.className), script.style);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(run(derived, script), expected(script)) << "superclass of " << script.className;

    WNDCLASS wc{};
    GetClassInfo(nullptr, ("Super" + std::string(script.className)).c_str(), &wc);
    EXPECT_EQ(GetWindowLongPtr(derived, wc.cbWndExtra - int(sizeof(LONG_PTR))), kSuperclassMark)
        << "the control keeps out of the superclass's own extra bytes";

    EXPECT_TRUE(DestroyWindow(derived));
    EXPECT_TRUE(DestroyWindow(original));
}

// Here the control has been created before its procedure is replaced, so its creation messages
// bypass the subclass, while the destruction messages pass through it.
TEST_P(SuperclassTest, InstanceSubclassAnswersAsTheControl)
{
    const ControlScript& script = GetParam();
    HWND hwnd = create(script.className, script.style);
    ASSERT_NE(hwnd, nullptr);
    subclassInstance(hwnd);
    EXPECT_EQ(run(hwnd, script), expected(script)) << "subclassed " << script.className;
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
}

INSTANTIATE_TEST_SUITE_P(EveryControlClass, SuperclassTest, ::testing::ValuesIn(scripts()),
                         [](const ::testing::TestParamInfo<ControlScript>& testCase) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, and the names must be unique within the suite.
                             std::string name = testCase.param.className;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
