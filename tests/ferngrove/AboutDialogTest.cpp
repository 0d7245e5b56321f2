// The About box, run from the Help menu's command on the real application:
// modal over the main window (disabled while it is open, centred over it),
// the focus on OK, the template's texts on the three links, each link
// opening its build-time URL through the URL opener, and every way of
// closing it giving the main window back.
#include "FerngroveRun.h"

#include "BuildSettings.h"
#include "resource.h"
#include "win/ResourceFormats.h"
#include "win/UrlOpener.h"

#include <QMouseEvent>

#include <map>

namespace {

class AboutBox : public ferngrove_testing::FerngroveRun {
protected:
    class RecordingOpener : public win::UrlOpener {
    public:
        bool open(const std::string& url) override
        {
            urls.push_back(url);
            return true;
        }
        std::vector<std::string> urls;
    };

    void SetUp() override
    {
        FerngroveRun::SetUp();
        previousOpener = win::setUrlOpener(&opener);
        ASSERT_TRUE(startRun());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        win::setUrlOpener(previousOpener);
        FerngroveRun::TearDown();
    }

    // The texts of the template's controls, by id.
    static std::map<int, std::string> templateTexts()
    {
        HINSTANCE module = nullptr;
        HRSRC resource = FindResource(module, MAKEINTRESOURCE(IDD_ABOUTBOX), RT_DIALOG);
        const void* data = LockResource(LoadResource(module, resource));
        win::DialogTemplate t = win::parseDialogTemplate(data, SizeofResource(module, resource));
        std::map<int, std::string> texts;
        for (const win::DialogItemTemplate& item : t.items)
            if (item.id != -1 && !item.title.isOrdinal)
                texts[item.id] = item.title.text;
        return texts;
    }

    static std::string textOf(HWND hwnd)
    {
        char text[512] = {};
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    static HWND openAboutBox()
    {
        for (HWND hwnd : win::topLevelWindows())
            if (IsWindowVisible(hwnd) && textOf(hwnd) == "About Ferngrove")
                return hwnd;
        return nullptr;
    }

    // A click where the control shows, delivered to whatever window is on
    // top there ("click here." lies over the requirement text).
    static void click(HWND control)
    {
        QWidget* box = win::hostWidget(GetParent(control));
        QWidget* shown = win::hostWidget(control);
        ASSERT_NE(shown, nullptr);
        const QPoint centre = shown->mapTo(box, QPoint(shown->width() / 2, shown->height() / 2));
        QWidget* host = box->childAt(centre);
        ASSERT_NE(host, nullptr);
        const QPointF local(host->mapFrom(box, centre));
        QMouseEvent press(QEvent::MouseButtonPress, local, host->mapToGlobal(local), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(host, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, host->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(host, &release);
    }

    // What the box looked like while it was open.
    struct Seen {
        HWND box = nullptr;
        HWND owner = nullptr;
        bool mainEnabled = true;
        HWND focus = nullptr;
        HWND okButton = nullptr;
        RECT boxRect{}, mainRect{};
        std::map<int, std::string> texts;
    };

    // Chooses About; 'act' runs inside the box's modal loop, then 'close' ends it.
    Seen runAbout(const std::function<void(HWND)>& act, const std::function<void(HWND)>& close)
    {
        Seen seen;
        QTimer::singleShot(0, [&] {
            seen.box = openAboutBox();
            if (!seen.box)
                return;
            seen.owner = GetWindow(seen.box, GW_OWNER);
            seen.mainEnabled = IsWindowEnabled(frame());
            seen.focus = GetFocus();
            seen.okButton = GetDlgItem(seen.box, IDOK);
            GetWindowRect(seen.box, &seen.boxRect);
            GetWindowRect(frame(), &seen.mainRect);
            for (int id : {IDC_COPYRIGHT, IDC_HOMEPAGE, IDC_UPDATE_LINK})
                seen.texts[id] = textOf(GetDlgItem(seen.box, id));
            if (act)
                act(seen.box);
            close(seen.box);
        });
        // A box that never closes must not hang the suite; the watchdog
        // goes with this run.
        QObject watchdogScope;
        QTimer::singleShot(5000, &watchdogScope, [] {
            if (HWND box = openAboutBox())
                EndDialog(box, -1);
        });
        SendMessage(frame(), WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, 0), 0);
        return seen;
    }

    static void key(HWND, Qt::Key qtKey, const QString& text)
    {
        HWND focus = GetFocus();
        QWidget* target = win::nativeWidget(focus) ? win::nativeWidget(focus) : win::hostWidget(focus);
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    RecordingOpener opener;
    win::UrlOpener* previousOpener = nullptr;
};

TEST_F(AboutBox, EveryWayOfClosingItGivesTheMainWindowBack)
{
    struct Case {
        const char* how;
        std::function<void(HWND)> close;
    };
    const Case cases[] = {
        {"OK button", [](HWND box) { SendMessage(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }},
        {"Enter", [](HWND box) { key(box, Qt::Key_Return, QStringLiteral("\r")); }},
        {"Esc", [](HWND box) { key(box, Qt::Key_Escape, QStringLiteral("\x1b")); }},
        {"close box", [](HWND box) { SendMessage(box, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    const std::map<int, std::string> expectedTexts = templateTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Seen seen = runAbout(nullptr, c.close);
        ASSERT_NE(seen.box, nullptr);
        EXPECT_EQ(seen.owner, frame());
        EXPECT_FALSE(seen.mainEnabled);
        EXPECT_EQ(seen.focus, seen.okButton);
        EXPECT_NEAR((seen.boxRect.left + seen.boxRect.right) / 2, (seen.mainRect.left + seen.mainRect.right) / 2, 1);
        EXPECT_NEAR((seen.boxRect.top + seen.boxRect.bottom) / 2, (seen.mainRect.top + seen.mainRect.bottom) / 2, 1);
        // Opened again and again, it shows the template's texts each time.
        for (int id : {IDC_COPYRIGHT, IDC_HOMEPAGE, IDC_UPDATE_LINK})
            EXPECT_EQ(seen.texts[id], expectedTexts.at(id)) << id;
        EXPECT_FALSE(IsWindow(seen.box));
        EXPECT_TRUE(IsWindowEnabled(frame()));
        EXPECT_EQ(openAboutBox(), nullptr);
    }
    EXPECT_TRUE(opener.urls.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(AboutBox, EachLinkOpensItsOwnAddress)
{
    bool stillOpen = false;
    Seen seen = runAbout(
        [&](HWND box) {
            click(GetDlgItem(box, IDC_COPYRIGHT));
            click(GetDlgItem(box, IDC_HOMEPAGE));
            click(GetDlgItem(box, IDC_UPDATE_LINK));
            stillOpen = IsWindowVisible(box);
        },
        [](HWND box) { SendMessage(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); });
    ASSERT_NE(seen.box, nullptr);
    EXPECT_EQ(opener.urls, (std::vector<std::string>{kAuthorMailUrl, kAuthorHomeUrl, kToolkitUpdateUrl}));
    EXPECT_EQ(std::string(kAuthorMailUrl).rfind("mailto:", 0), 0u);
    EXPECT_TRUE(stillOpen) << "a link opens its address and leaves the box open";
    EXPECT_TRUE(IsWindowEnabled(frame()));
}

}  // namespace
