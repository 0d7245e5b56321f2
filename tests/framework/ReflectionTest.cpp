// Reflection: a control's notification to its parent is first offered to
// the control's own map. Handled there, the parent never sees it (unless
// the _EX handler says to pass it on); not handled, the parent gets it.
#include "FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT ID_CHILD = 200;
// The subtraction wraps round in unsigned arithmetic, giving the large code 0xFFFFFFFE that a -2
// has in a UINT.
constexpr UINT NOTIFY_CODE = 0U - 2U;  // as NM_CLICK

std::vector<std::string>& reflectLog()
{
    // One log is shared by all windows and tests, so the order of entries from parent and child
    // can be compared. Pair empties it before each use.
    static std::vector<std::string> log;
    return log;
}

class CParentWnd : public CWnd {
protected:
    void OnChildClicked() { reflectLog().push_back("parent command"); }
    // The parent answers 2 and the reflecting child 1, so the value returned by notify() tells
    // which of them handled the message.
    void OnChildNotify(NMHDR*, LRESULT* result)
    {
        reflectLog().push_back("parent notify");
        *result = 2;
    }
    void OnDrawItem(int, LPDRAWITEMSTRUCT) { reflectLog().push_back("parent draw"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_BN_CLICKED(ID_CHILD, OnChildClicked)
    ON_NOTIFY(NOTIFY_CODE, ID_CHILD, OnChildNotify)
END_MESSAGE_MAP()

// A parent that lets the framework's default handler reflect owner-draw requests.
class CReflectingParent : public CWnd {};

// A control with no map of its own.
class CPlainChild : public CWnd {};

// A control that takes its own notifications.
class CReflectingChild : public CWnd {
protected:
    void OnClicked() { reflectLog().push_back("child command"); }
    void OnNotifyClick(NMHDR*, LRESULT* result)
    {
        reflectLog().push_back("child notify");
        *result = 1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectingChild, CWnd)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_NOTIFY_REFLECT(NOTIFY_CODE, OnNotifyClick)
END_MESSAGE_MAP()

// A control that looks at its notifications and passes them on.
class CPassingChild : public CWnd {
protected:
    // An _EX handler returns whether it has dealt with the notification. FALSE lets it go on to
    // the parent after the child has logged it.
    BOOL OnClicked()
    {
        reflectLog().push_back("child command");
        return FALSE;
    }
    BOOL OnNotifyClick(NMHDR*, LRESULT*)
    {
        reflectLog().push_back("child notify");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPassingChild, CWnd)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_NOTIFY_REFLECT_EX(NOTIFY_CODE, OnNotifyClick)
END_MESSAGE_MAP()

// An owner-drawn control: draws and measures itself.
class COwnerDrawChild : public CWnd {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) { reflectLog().push_back("child draw " + std::to_string(item->itemID)); }
    // The height is written into the sender's structure, which is how the test sees that the call
    // arrived; nothing is logged.
    void MeasureItem(LPMEASUREITEMSTRUCT item) { item->itemHeight = 33; }
protected:
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnerDrawChild, CWnd)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

template <class Parent, class Child>
struct Pair {
    // The parent's window has to exist before the child can be created in it. The members are
    // declared in the same order, so the child object is destroyed first.
    Pair()
    {
        reflectLog().clear();
        EXPECT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED, 0, 0, 200, 200, nullptr, nullptr));
        EXPECT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &parent, ID_CHILD));
    }
    // Built as a button's click would be: the id in the low word, the code in the high word and
    // the control's handle in lParam.
    LRESULT click() { return parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHILD, BN_CLICKED), reinterpret_cast<LPARAM>(child.m_hWnd)); }
    LRESULT notify()
    {
        // The header can live on the stack, because SendMessage returns only after the handlers
        // have finished with it.
        NMHDR header{child.m_hWnd, ID_CHILD, NOTIFY_CODE};
        return parent.SendMessage(WM_NOTIFY, ID_CHILD, reinterpret_cast<LPARAM>(&header));
    }
    Parent parent;
    Child child;
};

TEST(ReflectionTest, AReflectedCommandNeverReachesTheParent)
{
    Pair<CParentWnd, CReflectingChild> pair;
    EXPECT_EQ(pair.click(), 1);
    EXPECT_EQ(pair.notify(), 1);
    EXPECT_EQ(reflectLog(), (std::vector<std::string>{"child command", "child notify"}));
}

TEST(ReflectionTest, WithoutAReflectEntryTheParentGetsTheNotification)
{
    Pair<CParentWnd, CPlainChild> pair;
    pair.click();
    // The 2 is the parent's result, passed back through SendMessage.
    EXPECT_EQ(pair.notify(), 2);
    EXPECT_EQ(reflectLog(), (std::vector<std::string>{"parent command", "parent notify"}));
}

TEST(ReflectionTest, AnExHandlerThatReturnsFalseLetsTheParentSeeItToo)
{
    Pair<CParentWnd, CPassingChild> pair;
    pair.click();
    pair.notify();
    // For each message the child comes first and the parent second, and the two messages don't
    // mix.
    EXPECT_EQ(reflectLog(),
              (std::vector<std::string>{"child command", "parent command", "child notify", "parent notify"}));
}

TEST(ReflectionTest, OwnerDrawRequestsAreReflectedToTheControl)
{
    // This parent has no handlers of its own, so both requests reach the control through the base
    // class's default handling.
    Pair<CReflectingParent, COwnerDrawChild> pair;
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = ID_CHILD;
    draw.itemID = 4;
    draw.hwndItem = pair.child.m_hWnd;
    EXPECT_EQ(pair.parent.SendMessage(WM_DRAWITEM, ID_CHILD, reinterpret_cast<LPARAM>(&draw)), TRUE);
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_BUTTON;
    measure.CtlID = ID_CHILD;
    pair.parent.SendMessage(WM_MEASUREITEM, ID_CHILD, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(reflectLog(), std::vector<std::string>{"child draw 4"});
    EXPECT_EQ(measure.itemHeight, 33u);
}

TEST(ReflectionTest, ADestroyedWindowLeavesItsObjectDetached)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    // The object is allocated by the test and must outlive its window, so that its handle can be
    // examined after the parent is destroyed.
    auto* child = new CPlainChild;
    ASSERT_TRUE(child->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &parent, ID_CHILD));
    // Kept now, because m_hWnd is null after the destruction and the lookup below needs the old
    // value.
    HWND childHandle = child->m_hWnd;
    // Destroying a window destroys its child windows too. Both objects must lose their handles,
    // and the old handle must no longer lead to the child object.
    parent.DestroyWindow();
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_EQ(child->m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(childHandle), nullptr);
    delete child;
}

}  // namespace
