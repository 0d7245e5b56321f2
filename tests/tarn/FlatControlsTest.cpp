// The library's flat controls in a framework window: the flat button's
// looks (flat at rest, raised under the pointer, sunken when pressed, a
// focus rectangle from the keyboard only, the icon centred and greyed when
// disabled), its SetIcon answer and its click reaching the parent; the
// list control's flat header; the flat combo box's border, flat arrow and
// its CB_ messages; the search edit's setting kept until it has a window.
#include "framework/CWinApp.h"
#include "tarn/TarnFlatButton.h"
#include "tarn/TarnFlatComboBox.h"
#include "tarn/TarnListCtrl.h"
#include "tarn/TarnSearchEdit.h"
#include "win/Icon.h"
#include "win/WindowHost.h"
#include "support/RenderWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kButtonId = 1003;
constexpr int kOtherId = 1004;

// COLORREF keeps red in its lowest byte and QRgb keeps it above green and blue, so the channels
// are moved one by one. qRgb also sets full alpha, which lets the result compare equal to an
// opaque pixel read from an image.
QRgb toRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A parent that records the commands its children send.
class CRecordingParent : public CWnd {
public:
    // Records the command before the base class handles it. The wParam holds the control's id in
    // its low word and the notification code in its high word.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(wParam);
        return CWnd::OnCommand(wParam, lParam);
    }
    std::vector<WPARAM> commands;
};

// The point is in the host widget's own coordinates. The button argument is the one that changed
// and held is the set still down after the event, so a release passes LeftButton with NoButton and
// a plain move passes NoButton twice. sendEvent delivers at once, so the control has reacted on
// return.
void sendMouse(HWND hwnd, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held)
{
    QWidget* host = win::hostWidget(hwnd);
    QMouseEvent event(type, QPointF(local), QPointF(host->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(host, &event);
}

// The pointer leaves the window, as Qt tells its widget.
void sendLeave(HWND hwnd)
{
    // Events made by sendMouse do not move the real pointer, so Qt sends no leave of its own when
    // a test moves on to another window.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(win::hostWidget(hwnd), &leave);
    QCoreApplication::processEvents();
}

// Sends the press and the release together, because a button clicked with the space bar fires when
// the key comes up.
void sendKey(HWND hwnd, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* host = win::hostWidget(hwnd);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(host, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(host, &release);
}

class FlatControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The framework's resources and the common controls are registered before the first window
        // is created, since the parent and its children rely on their window classes.
        AfxRegisterFrameworkResources();
        InitCommonControls();
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, "Flat", WS_POPUP | WS_VISIBLE, 40, 40, 360, 200, nullptr, nullptr));
        // The icons are solid blocks of one pure colour, so a test can find one in a rendered
        // image by exact pixel value. Their 14 x 12 size makes the horizontal and vertical offsets
        // differ when centred.
        QImage red(14, 12, QImage::Format_ARGB32);
        red.fill(qRgb(255, 0, 0));
        icon = win::createIconFromImage(red);
        QImage blue(14, 12, QImage::Format_ARGB32);
        blue.fill(qRgb(0, 0, 255));
        otherIcon = win::createIconFromImage(blue);
    }
    void TearDown() override
    {
        // The child windows go down with the parent, so no control is left to draw an icon when
        // the icons are destroyed after it.
        parent.DestroyWindow();
        DestroyIcon(icon);
        DestroyIcon(otherIcon);
    }

    // The control's own pixels.
    static QImage render(HWND hwnd)
    {
        // Lets pending updates run first, so that the image shows the state the last event left
        // behind.
        QCoreApplication::processEvents();
        return testing_support::renderWindow(hwnd);
    }

    // The button is 24 x 24, so the point (12, 12) used by the mouse events lies in its middle. It
    // returns a bool for the test to assert on, since gtest's ASSERT macros need a function
    // returning void.
    bool makeButton(DWORD extraStyle = 0)
    {
        return button.Create(nullptr, WS_CHILD | WS_VISIBLE | BS_ICON | BS_OWNERDRAW | extraStyle,
                             CRect(10, 10, 34, 34), &parent, kButtonId) != FALSE;
    }

    CRecordingParent parent;
    CTarnFlatButton button;
    HICON icon = nullptr;
    HICON otherIcon = nullptr;
};

// What the button's edge looks like: the top-left and bottom-right
// corners' colours against the face.
struct Edge {
    QRgb topLeft, bottomRight;
};

// Two pixels tell the looks apart: both the face colour is flat, light then shadow is raised,
// shadow then light is sunken.
Edge edgeOf(const QImage& image)
{
    return Edge{image.pixel(0, 0), image.pixel(image.width() - 1, image.height() - 1)};
}

TEST_F(FlatControls, FlatButtonIsFlatAtRestRaisedUnderThePointerAndSunkenWhenPressed)
{
    ASSERT_TRUE(makeButton());
    button.SetIcon(icon, CSize(14, 12));
    const QRgb face = toRgb(GetSysColor(COLOR_BTNFACE));
    const QRgb light = toRgb(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QRgb shadow = toRgb(GetSysColor(COLOR_BTNSHADOW));

    const Edge rest = edgeOf(render(button.m_hWnd));
    EXPECT_EQ(rest.topLeft, face);
    EXPECT_EQ(rest.bottomRight, face);
    EXPECT_FALSE(button.IsHot());

    sendMouse(button.m_hWnd, QEvent::MouseMove, QPoint(12, 12), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(button.IsHot());
    const Edge hot = edgeOf(render(button.m_hWnd));
    EXPECT_EQ(hot.topLeft, light);
    EXPECT_EQ(hot.bottomRight, shadow);

    sendMouse(button.m_hWnd, QEvent::MouseButtonPress, QPoint(12, 12), Qt::LeftButton, Qt::LeftButton);
    const QImage pressed = render(button.m_hWnd);
    EXPECT_EQ(edgeOf(pressed).topLeft, shadow);
    EXPECT_EQ(edgeOf(pressed).bottomRight, light);
    // Ends the press, so that the steps below test only the pointer's leaving.
    sendMouse(button.m_hWnd, QEvent::MouseButtonRelease, QPoint(12, 12), Qt::LeftButton, Qt::NoButton);

    // The pointer leaves for the parent: flat again.
    sendMouse(parent.m_hWnd, QEvent::MouseMove, QPoint(200, 150), Qt::NoButton, Qt::NoButton);
    sendLeave(button.m_hWnd);
    EXPECT_FALSE(button.IsHot());
    EXPECT_EQ(edgeOf(render(button.m_hWnd)).topLeft, face);
}

TEST_F(FlatControls, FlatButtonCentresItsIconAndGreysItWhenDisabled)
{
    ASSERT_TRUE(makeButton());
    button.SetIcon(icon, CSize(14, 12));
    // Unites the 1 x 1 rectangles of all pure red pixels. The null rectangle it starts from adds
    // nothing to a union, so red from (5, 6) to (18, 17) gives exactly QRect(5, 6, 14, 12), and an
    // image without pure red leaves the box null. That null box is how the test sees the greyed
    // icon.
    auto redBox = [](const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 0, 0))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    // 24 x 24: the 14 x 12 icon at (5, 6).
    EXPECT_EQ(redBox(render(button.m_hWnd)), QRect(5, 6, 14, 12));
    button.EnableWindow(FALSE);
    EXPECT_TRUE(redBox(render(button.m_hWnd)).isNull());
}

TEST_F(FlatControls, FlatButtonShowsAFocusRectangleOnlyWhenTheKeyboardGaveTheFocus)
{
    ASSERT_TRUE(makeButton(WS_TABSTOP));
    CButton other;
    ASSERT_TRUE(other.Create("Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(100, 10, 180, 34), &parent, kOtherId));
    const QRgb face = toRgb(GetSysColor(COLOR_BTNFACE));
    // The focus rectangle runs three pixels inside the edge.
    auto marked = [&](const QImage& image) {
        // Looks along row 3 only, at columns 4 to 19 of the 24. No icon is set in this test, so a
        // pixel there that is not the face colour belongs to the focus rectangle.
        int count = 0;
        for (int x = 4; x < image.width() - 4; ++x)
            count += image.pixel(x, 3) != face;
        return count;
    };
    // Focus set by a call, with no mouse press before it, counts as keyboard focus.
    button.SetFocus();
    EXPECT_GT(marked(render(button.m_hWnd)), 0);

    // Takes the focus away, so that the click below has to bring it back by mouse.
    other.SetFocus();
    EXPECT_EQ(marked(render(button.m_hWnd)), 0);
    sendMouse(button.m_hWnd, QEvent::MouseButtonPress, QPoint(12, 12), Qt::LeftButton, Qt::LeftButton);
    sendMouse(button.m_hWnd, QEvent::MouseButtonRelease, QPoint(12, 12), Qt::LeftButton, Qt::NoButton);
    // Without the focus the button would show no rectangle anyway, and the count of zero below
    // would prove nothing.
    ASSERT_EQ(GetFocus(), button.m_hWnd);
    sendMouse(parent.m_hWnd, QEvent::MouseMove, QPoint(200, 150), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(marked(render(button.m_hWnd)), 0);
}

TEST_F(FlatControls, FlatButtonClicksReachTheParentAndSetIconAnswersWithThePreviousIcon)
{
    EXPECT_EQ(button.SetIcon(icon, CSize(14, 12)), nullptr);  // before the window too
    ASSERT_TRUE(makeButton());
    // Answering with the first icon shows that the one set before the window existed was kept
    // through Create.
    EXPECT_EQ(button.SetIcon(otherIcon, CSize(14, 12)), icon);
    EXPECT_EQ(button.SetIcon(nullptr, CSize(14, 12)), otherIcon);
    EXPECT_EQ(button.GetIcon(), nullptr);

    sendMouse(button.m_hWnd, QEvent::MouseButtonPress, QPoint(12, 12), Qt::LeftButton, Qt::LeftButton);
    sendMouse(button.m_hWnd, QEvent::MouseButtonRelease, QPoint(12, 12), Qt::LeftButton, Qt::NoButton);
    button.SetFocus();
    sendKey(button.m_hWnd, Qt::Key_Space);
    // One command from the mouse and one from the space bar. The exact count also shows that
    // neither click is reported twice and that gaining the focus sends the parent no command.
    ASSERT_EQ(parent.commands.size(), 2u);
    for (WPARAM command : parent.commands)
        EXPECT_EQ(command, MAKEWPARAM(kButtonId, BN_CLICKED));
    // The icons stay the caller's: still usable after the button is gone.
    button.DestroyWindow();
    EXPECT_EQ(win::iconSize(icon), QSize(14, 12));
}

TEST_F(FlatControls, ListHeaderIsFlatWithAThinSeparatorAndDarkensWhenPressed)
{
    CTarnListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 330, 150), &parent, kOtherId));
    EXPECT_TRUE(list.IsHeaderFlat());
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 165);
    list.InsertColumn(1, "Value", LVCFMT_LEFT, 80);
    // The pixel ranges below depend on this width: the first section has to end near column 165.
    EXPECT_EQ(list.GetColumnWidth(0), 165);

    // A list made elsewhere and attached afterwards gets the flat header too.
    HWND plain = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 10, 300, 100, parent.m_hWnd,
                                reinterpret_cast<HMENU>(INT_PTR(kButtonId)), nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    // SubclassWindow takes over a window whose header already exists, so the flat look has to be
    // applied at that point as well as in Create.
    CTarnListCtrl attached;
    ASSERT_TRUE(attached.SubclassWindow(plain));
    EXPECT_TRUE(attached.IsHeaderFlat());

    // Above the titles: the face colour across the first section (no
    // raised highlight or shadow) up to one dark separator column at its
    // right end.
    list.ShowWindow(SW_SHOW);
    const QImage image = render(list.m_hWnd);
    const QRgb face = toRgb(GetSysColor(COLOR_BTNFACE));
    // Rows 0 to 2 lie above the title text, and columns 0 to 149 stop short of the section's end
    // at 165, so a raised edge is the only thing that could show here.
    for (int y = 0; y < 3; ++y) {
        int nonFace = 0;
        for (int x = 0; x < 150; ++x)
            nonFace += image.pixel(x, y) != face;
        EXPECT_EQ(nonFace, 0) << "row " << y;
    }
    // Columns 150 to 174 enclose the section's end. A count of one rules out both a missing
    // separator and a two-pixel light and shadow edge with more than one dark column.
    int separators = 0;
    for (int x = 150; x < 175; ++x)
        separators += qGray(image.pixel(x, 3)) < qGray(face) - 30;
    EXPECT_EQ(separators, 1);

    // Pressed, the section's face darkens.
    QHeaderView* header = win::hostWidget(list.m_hWnd)->findChild<QHeaderView*>();
    ASSERT_NE(header, nullptr);
    // The press lands at column 40, while the colour is read at column 100, row 2: still in the
    // first section, but clear of the title. The events go to the header's viewport, since that is
    // the widget a Qt scroll area takes mouse input through.
    const QPoint inFirst(40, header->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(inFirst), QPointF(header->viewport()->mapToGlobal(inFirst)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    const QImage pressed = render(list.m_hWnd);
    EXPECT_LT(qGray(pressed.pixel(100, 2)), qGray(face) - 10);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(inFirst), QPointF(header->viewport()->mapToGlobal(inFirst)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &release);
    EXPECT_EQ(render(list.m_hWnd).pixel(100, 2), face);
}

TEST_F(FlatControls, FlatComboBoxAnswersItsMessagesAndRaisesItsBorderUnderThePointer)
{
    CTarnFlatComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(10, 10, 210, 120), &parent,
                             kOtherId));
    // CB_ADDSTRING answers with the new item's index, so equal strings must become separate items
    // 0, 1 and 2.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(combo.SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("combo box string")), i);
    EXPECT_EQ(combo.SendMessage(CB_SETCURSEL, 0), 0);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetCurSel(), 0);
    CString shown;
    combo.GetWindowText(shown);
    EXPECT_EQ(std::string(shown), "combo box string");

    const QRgb shadow = toRgb(GetSysColor(COLOR_BTNSHADOW));
    const QRgb light = toRgb(GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_FALSE(combo.IsRaised());
    const QImage rest = render(combo.m_hWnd);
    // At rest the whole border is in the shadow colour. Raising it changes only the top-left to
    // light, so the bottom-right corner reads shadow in both states.
    EXPECT_EQ(rest.pixel(0, 0), shadow);
    EXPECT_EQ(rest.pixel(rest.width() - 1, rest.height() - 1), shadow);
    // The drop-down button is a flat face-coloured strip with a dark arrow
    // in its middle.
    const QRgb face = toRgb(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(rest.pixel(rest.width() - 4, 3), face);
    EXPECT_EQ(rest.pixel(rest.width() - 4, rest.height() - 4), face);
    // Counts dark pixels in the 19 columns inside the right border, skipping two rows at the top
    // and bottom to leave the frame out. The low bound asks only that an arrow is there, not for
    // its exact shape.
    int ink = 0;
    for (int x = rest.width() - 20; x < rest.width() - 1; ++x)
        for (int y = 2; y < rest.height() - 2; ++y)
            ink += qGray(rest.pixel(x, y)) < 80;
    EXPECT_GT(ink, 3);

    sendMouse(combo.m_hWnd, QEvent::MouseMove, QPoint(20, 8), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(combo.IsRaised());
    const QImage hot = render(combo.m_hWnd);
    EXPECT_EQ(hot.pixel(0, 0), light);
    EXPECT_EQ(hot.pixel(hot.width() - 1, hot.height() - 1), shadow);

    // The pointer has to be gone before SetFocus, so that the raised border at the end can come
    // from the focus alone.
    sendMouse(parent.m_hWnd, QEvent::MouseMove, QPoint(300, 180), Qt::NoButton, Qt::NoButton);
    sendLeave(combo.m_hWnd);
    EXPECT_FALSE(combo.IsRaised());
    combo.SetFocus();
    EXPECT_TRUE(combo.IsRaised());
}

TEST_F(FlatControls, SearchEditKeepsItsKindUntilItHasAWindow)
{
    struct Case {
        SEARCH_TYPE kind;
        UINT menu;
        bool attach;  // attached to a made window, or made by Create
    };
    // The rows cover both ways to get a window, SubclassWindow and Create. The menu value must
    // come back unchanged whatever the kind.
    const Case cases[] = {{SEARCH_POPUP, 131, true}, {SEARCH_FILE, 0xFFFFFFFF, false}, {SEARCH_DIRECTORY, 0xFFFFFFFF, true}};
    for (const Case& c : cases) {
        CTarnSearchEdit edit;
        edit.SetSearchType(c.kind, c.menu);
        // The search button is a child window, so it cannot exist before the edit has a window of
        // its own.
        EXPECT_EQ(edit.GetSearchButton(), nullptr);
        if (c.attach) {
            HWND made = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 22, parent.m_hWnd,
                                       reinterpret_cast<HMENU>(INT_PTR(kOtherId)), nullptr, nullptr);
            ASSERT_TRUE(edit.SubclassWindow(made));
        } else {
            ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 32), &parent, kOtherId));
        }
        EXPECT_EQ(edit.GetSearchType(), c.kind);
        EXPECT_EQ(edit.GetMenuId(), c.menu);
        CWnd* searchButton = edit.GetSearchButton();
        ASSERT_NE(searchButton, nullptr);
        // Inside the edit's client area at its right end, and the text
        // keeps clear of it.
        CRect client, place;
        edit.GetClientRect(&client);
        searchButton->GetWindowRect(&place);
        // GetWindowRect answers in screen coordinates; they are converted so that the button's
        // place can be compared with the edit's client rectangle.
        edit.ScreenToClient(&place);
        EXPECT_EQ(place.right, client.right);
        EXPECT_EQ(place.top, 0);
        EXPECT_EQ(place.bottom, client.bottom);
        // The high word of EM_GETMARGINS is the right margin. Being equal to the button's width,
        // it ends the text exactly where the button begins.
        EXPECT_EQ(HIWORD(edit.SendMessage(EM_GETMARGINS)), place.Width());
        // Disabling the edit disables its button.
        edit.EnableWindow(FALSE);
        EXPECT_FALSE(searchButton->IsWindowEnabled());
        // Each round reuses the same id and place under the parent, so this edit's window goes
        // before the next is made.
        edit.DestroyWindow();
    }
}

}  // namespace
