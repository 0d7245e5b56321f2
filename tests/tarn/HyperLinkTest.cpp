// The hyperlink: a static taken over by the object keeps its own text,
// opens exactly the URL it was given through the URL opener (recorded
// here, never a real browser), looks like a link (link colour, underline,
// visited colour once opened, focus rectangle) compared with a plain
// static of the same text and font, and shows a hand over itself.
#include "framework/CWinApp.h"
#include "tarn/HyperLink.h"
#include "win/CommonDialogs.h"
#include "win/UrlOpener.h"
#include "win/WindowHost.h"
#include "support/RenderWindow.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kLinkId = 1002;
constexpr int kPlainId = 1003;
constexpr char kText[] = "Visit the home page";
constexpr char kUrl[] = "https://ferngrove.example.org/home?lang=en&x=1";

class RecordingOpener : public win::UrlOpener {
public:
    RecordingOpener() : m_previous(win::setUrlOpener(this)) {}
    ~RecordingOpener() override { win::setUrlOpener(m_previous); }
    bool open(const std::string& url) override
    {
        urls.push_back(url);
        return answer;
    }
    std::vector<std::string> urls;
    bool answer = true;

private:
    win::UrlOpener* m_previous;
};

// Counts message boxes: a failed open must not show one.
class CountingSeam : public win::DialogSeam {
public:
    CountingSeam() : m_previous(win::setDialogSeam(this)) {}
    ~CountingSeam() override { win::setDialogSeam(m_previous); }
    bool chooseFile(const win::FileDialogRequest&, std::string&) override { return false; }
    int messageBox(HWND, const std::string&, const std::string&, UINT) override
    {
        ++boxes;
        return IDOK;
    }
    int boxes = 0;

private:
    win::DialogSeam* m_previous;
};

QRgb toRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Pixels of 'image' inside 'r' whose colour is within a small distance of 'colour'.
struct ColourRows {
    int pixels = 0;
    int widestRow = 0;  // the most matching pixels in one row
};
ColourRows countColour(const QImage& image, const QRect& r, QRgb colour)
{
    ColourRows out;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        int row = 0;
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour))
                    + std::abs(qBlue(p) - qBlue(colour)) < 40)
                ++row;
        }
        out.pixels += row;
        out.widestRow = std::max(out.widestRow, row);
    }
    return out;
}

class HyperLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxRegisterFrameworkResources();
        ASSERT_TRUE(parent.CreateEx(0, AFX_WND, "Links", WS_POPUP | WS_VISIBLE, 50, 50, 320, 120, nullptr, nullptr));
        ASSERT_TRUE(font.CreatePointFont(100, "MS Sans Serif"));
        ASSERT_TRUE(plain.Create(kText, WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 34), &parent, kPlainId));
        HWND linkWindow = ::CreateWindowEx(0, "Static", kText, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 60, 200, 24,
                                           parent.m_hWnd, reinterpret_cast<HMENU>(INT_PTR(kLinkId)), nullptr, nullptr);
        ASSERT_NE(linkWindow, nullptr);
        plain.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(font)));
        ::SendMessage(linkWindow, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(font)), 0);
        ASSERT_TRUE(link.SubclassWindow(linkWindow));
        link.SetURL(kUrl);
        QCoreApplication::processEvents();
    }
    void TearDown() override { parent.DestroyWindow(); }

    QImage render() const { return testing_support::renderWindow(parent.m_hWnd); }
    QRect rectOf(const CWnd& control) const
    {
        CRect r;
        control.GetWindowRect(&r);
        parent.ScreenToClient(&r);
        return QRect(r.left, r.top, r.Width(), r.Height());
    }
    void mouse(QEvent::Type type, QPoint local = QPoint(5, 5))
    {
        QWidget* host = win::hostWidget(link.m_hWnd);
        const bool down = type == QEvent::MouseButtonPress;
        QMouseEvent event(type, QPointF(local), QPointF(host->mapToGlobal(local)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(host, &event);
    }
    void click()
    {
        mouse(QEvent::MouseButtonPress);
        mouse(QEvent::MouseButtonRelease);
    }

    RecordingOpener opener;
    CountingSeam seam;
    CWnd parent;
    CFont font;
    CStatic plain;
    CHyperLink link;
};

TEST_F(HyperLinks, TheTextStaysTheTemplatesAndClicksAreAskedFor)
{
    CString text;
    link.GetWindowText(text);
    EXPECT_STREQ(text, kText);
    EXPECT_STREQ(link.GetURL(), kUrl);
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
    EXPECT_FALSE(plain.GetStyle() & SS_NOTIFY);
}

// The URL reaches the opener byte for byte, whatever it holds: nothing
// quotes, splits or interprets it.
TEST_F(HyperLinks, AClickOpensExactlyTheUrlSet)
{
    const char* urls[] = {
        kUrl,
        "mailto:fern@example.org?subject=Hello%20there",
        "https://example.org/a b;$(touch /tmp/x)'\"|&",
    };
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        opener.urls.clear();
        link.SetURL(url);
        click();
        EXPECT_EQ(opener.urls, std::vector<std::string>{url});
    }
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(seam.boxes, 0);
}

TEST_F(HyperLinks, AnEmptyUrlOpensNothing)
{
    link.SetURL("");
    click();
    EXPECT_TRUE(opener.urls.empty());
    EXPECT_FALSE(link.IsVisited());
}

TEST_F(HyperLinks, ARefusedUrlChangesNothing)
{
    opener.answer = false;
    const QImage before = render();
    click();
    QCoreApplication::processEvents();
    EXPECT_EQ(opener.urls, std::vector<std::string>{kUrl});
    EXPECT_FALSE(link.IsVisited());
    EXPECT_EQ(seam.boxes, 0);
    EXPECT_EQ(render(), before);
    EXPECT_TRUE(parent.IsWindowVisible());
}

// Against the plain static with the same text and font: the link's text is
// in the link colour (none of the plain text colour), underlined (a row of
// link colour almost as wide as the text), and in the visited colour once
// opened.
TEST_F(HyperLinks, ItLooksLikeALink)
{
    const QRgb linkColour = toRgb(::GetSysColor(COLOR_HOTLIGHT));
    const QRgb textColour = toRgb(::GetSysColor(COLOR_WINDOWTEXT));
    const QRgb visitedColour = QGuiApplication::palette().color(QPalette::LinkVisited).rgb();
    ASSERT_NE(linkColour, textColour);
    ASSERT_NE(linkColour, visitedColour);

    QImage image = render();
    const ColourRows plainText = countColour(image, rectOf(plain), textColour);
    const ColourRows plainLinkColour = countColour(image, rectOf(plain), linkColour);
    const ColourRows linkText = countColour(image, rectOf(link), linkColour);
    const ColourRows linkPlainColour = countColour(image, rectOf(link), textColour);
    ASSERT_GT(plainText.pixels, 20);
    EXPECT_EQ(plainLinkColour.pixels, 0);
    EXPECT_GT(linkText.pixels, plainText.pixels / 2);
    EXPECT_EQ(linkPlainColour.pixels, 0);
    // The underline: one row of link colour longer than any row of the plain text.
    EXPECT_GT(linkText.widestRow, plainText.widestRow + 20);

    click();
    QCoreApplication::processEvents();
    image = render();
    EXPECT_EQ(countColour(image, rectOf(link), linkColour).pixels, 0);
    EXPECT_GT(countColour(image, rectOf(link), visitedColour).pixels, plainText.pixels / 2);
}

// A font given after the link took the control is underlined too; the
// caller's font itself is left as it was.
TEST_F(HyperLinks, AFontSetLaterIsShownUnderlined)
{
    CFont larger;
    ASSERT_TRUE(larger.CreatePointFont(140, "MS Sans Serif"));
    link.SetFont(&larger);
    QCoreApplication::processEvents();
    LOGFONT given{};
    larger.GetLogFont(&given);
    EXPECT_FALSE(given.lfUnderline);
    LOGFONT used{};
    ASSERT_TRUE(::GetObject(reinterpret_cast<HGDIOBJ>(link.SendMessage(WM_GETFONT)), int(sizeof used), &used));
    EXPECT_TRUE(used.lfUnderline);
    EXPECT_EQ(used.lfHeight, given.lfHeight);
    const ColourRows text = countColour(render(), rectOf(link), toRgb(::GetSysColor(COLOR_HOTLIGHT)));
    const ColourRows plainText = countColour(render(), rectOf(plain), toRgb(::GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_GT(text.widestRow, plainText.widestRow + 20);
}

TEST_F(HyperLinks, WithTheFocusItDrawsAFocusRectangleAndOpensOnEnterOrSpace)
{
    const QImage unfocused = render();
    link.SetFocus();
    QCoreApplication::processEvents();
    const QImage focused = render();
    const QRect r = rectOf(link);
    int changedOnBorder = 0;
    for (int x = r.left(); x <= r.right(); ++x)
        changedOnBorder += focused.pixel(x, r.top()) != unfocused.pixel(x, r.top());
    EXPECT_GT(changedOnBorder, r.width() / 4);

    // The dialog manager leaves Enter to the focused link rather than
    // pressing a default button with it.
    MSG enter{link.m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_FALSE(::IsDialogMessage(parent.m_hWnd, &enter));
    for (int key : {Qt::Key_Return, Qt::Key_Space}) {
        opener.urls.clear();
        QWidget* host = win::hostWidget(link.m_hWnd);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r");
        QApplication::sendEvent(host, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r");
        QApplication::sendEvent(host, &release);
        EXPECT_EQ(opener.urls, std::vector<std::string>{kUrl}) << "key " << key;
    }
}

TEST_F(HyperLinks, TheMouseOverItShowsAHand)
{
    mouse(QEvent::MouseMove);
    EXPECT_EQ(win::hostWidget(link.m_hWnd)->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
