// The static control: how its text and pictures are drawn and sized, the
// parent's colours, and which clicks it reports or lets through.
#include "support/MessageRecorder.h"

#include "controls/CommCtrl.h"
#include "win/Bitmap.h"
#include "win/GdiObjects.h"
#include "win/Icon.h"
#include "win/Win32.h"
#include "win/WindowHost.h"
#include "support/RenderWindow.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

using testing_support::MessageRecorder;
using testing_support::renderWindow;

namespace {

// The default id for create(). It comes back in the low word of a click's WM_COMMAND wParam, so
// the click tests compare against MAKEWPARAM(kStaticId, code).
constexpr int kStaticId = 5;

// The box of pixels that differ clearly from the background colour.
struct Ink {
    // The limits start inside out, so the first inked pixel replaces all four through min and max.
    // If no pixel qualifies, right stays at -1, which is what any() checks.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
};

// Adds up the three channel distances, giving 0 to 765, and ignores alpha. Blue against red, for
// example, gives 255 + 0 + 255 = 510.
int difference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The bounds are inclusive pixel positions. The threshold drops faint antialiased edges: a pixel
// 40 away on every channel adds up to exactly 120 and is not counted.
Ink inkOf(const QImage& image, QRgb background)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (difference(image.pixel(x, y), background) > 120) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// The pixel that differs most from the background: the text colour.
QRgb strongestInk(const QImage& image, QRgb background)
{
    // Starting from the background means a blank image returns the background itself. The strict
    // comparison keeps the first of equally strong pixels, in row order.
    QRgb best = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (difference(image.pixel(x, y), background) > difference(best, background))
                best = image.pixel(x, y);
    return best;
}

QRgb faceColour() { return win::qColor(GetSysColor(COLOR_BTNFACE)).rgb(); }

class Statics : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        // The parent is shown and its pending events are handled before the recorder is cleared,
        // so that a test sees only the messages it causes itself.
        parent = recorder.create(WS_POPUP | WS_VISIBLE, 40, 40, 420, 240);
        QCoreApplication::processEvents();
        recorder.clear();
    }

    // Tests that leave a control alive rely on the parent taking its children down with it.
    void TearDown() override { DestroyWindow(parent); }

    // Adds WS_CHILD and WS_VISIBLE to the given style and passes the id through the menu argument,
    // which holds the id for a child window. Picture tests pass a null text.
    HWND create(const char* text, DWORD style, int x, int y, int cx, int cy, DWORD exStyle = 0, int id = kStaticId)
    {
        return CreateWindowEx(exStyle, "Static", text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
                              reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    }


    // Measures the outer window with any frame included, unlike GetClientRect. The framed picture
    // test depends on that difference.
    static SIZE sizeOf(HWND hwnd)
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }

    // Sends the event straight to the control's host widget, so it is handled before the call
    // returns and Qt does no hit testing of its own. The position is relative to that widget. A
    // release reports no button as still held, as Qt does for a real one.
    static void press(HWND hwnd, QPoint local, QEvent::Type type = QEvent::MouseButtonPress)
    {
        QWidget* host = win::hostWidget(hwnd);
        QMouseEvent event(type, QPointF(local), QPointF(host->mapToGlobal(local)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(host, &event);
    }

    std::vector<WPARAM> commandsFrom(HWND control) const { return recorder.commandsFrom(control, parent); }

    MessageRecorder recorder;
    HWND parent = nullptr;
};

TEST_F(Statics, TextIsAlignedAsTheStyleSays)
{
    struct Case {
        DWORD style;
        const char* what;
    };
    // The cases hold the bare alignment value, so the comparisons below can test the whole style
    // for equality.
    for (const Case& c : {Case{SS_LEFT, "left"}, Case{SS_CENTER, "centre"}, Case{SS_RIGHT, "right"}}) {
        HWND hwnd = create("Some text", c.style, 0, 0, 300, 20);
        Ink ink = inkOf(renderWindow(hwnd), faceColour());
        ASSERT_TRUE(ink.any()) << c.what;
        int leftMargin = ink.left;
        // The control is 300 pixels wide, so its last column is 299 and ink touching the right
        // edge gives a margin of 0. The small tolerances leave room for the blank space a font
        // keeps around its letters.
        int rightMargin = 299 - ink.right;
        if (c.style == SS_LEFT)
            EXPECT_LE(leftMargin, 2) << c.what;
        else if (c.style == SS_RIGHT)
            EXPECT_LE(rightMargin, 2) << c.what;
        else
            EXPECT_NEAR(leftMargin, rightMargin, 3) << c.what;
        DestroyWindow(hwnd);
    }
}

TEST_F(Statics, AmpersandUnderlinesTheMnemonicUnlessNoPrefix)
{
    HWND plain = create("W", SS_LEFT, 0, 0, 60, 24);
    HWND mnemonic = create("&W", SS_LEFT, 0, 30, 60, 24);
    HWND noPrefix = create("&W", SS_LEFT | SS_NOPREFIX, 0, 60, 60, 24);
    // The plain letter is the yardstick: the other two pictures are judged by how their ink
    // differs from it, so no font measurements are needed.
    Ink plainInk = inkOf(renderWindow(plain), faceColour());
    Ink mnemonicInk = inkOf(renderWindow(mnemonic), faceColour());
    Ink noPrefixInk = inkOf(renderWindow(noPrefix), faceColour());
    ASSERT_TRUE(plainInk.any() && mnemonicInk.any() && noPrefixInk.any());
    // The ampersand is not drawn; a line appears below the letter.
    EXPECT_NEAR(mnemonicInk.left, plainInk.left, 1);
    // A capital W has no descender, so ink further down can only come from the underline.
    EXPECT_GT(mnemonicInk.bottom, plainInk.bottom);
    // With SS_NOPREFIX the ampersand is text like any other.
    EXPECT_GT(noPrefixInk.right - noPrefixInk.left, plainInk.right - plainInk.left + 3);
}

TEST_F(Statics, TheParentChoosesTheColoursAndDisabledTextIsGrey)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Answers only the colour request: it sets the text colour on the device context passed in
    // wParam and returns the brush as the result. Other messages are left alone by returning
    // false.
    recorder.setHandler([red](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_CTLCOLORSTATIC)
            return false;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
        result = reinterpret_cast<LRESULT>(red);
        return true;
    });
    HWND hwnd = create("Link", SS_LEFT, 0, 0, 80, 20);
    QImage image = renderWindow(hwnd);
    // The point lies near the bottom right corner of the 80 by 20 control, clear of the short
    // text, so it shows the parent's brush.
    EXPECT_EQ(image.pixel(78, 18), qRgb(255, 0, 0));
    QRgb text = strongestInk(image, qRgb(255, 0, 0));
    // Antialiasing may blend the blue text with the red background, so the test asks only that
    // blue outweighs red.
    EXPECT_GT(qBlue(text), qRed(text));
    // The handler goes before the brush is deleted. Otherwise the renderings below would be
    // answered with a dead handle.
    recorder.setHandler(nullptr);
    DeleteObject(red);

    QRgb normal = strongestInk(renderWindow(hwnd), faceColour());
    EnableWindow(hwnd, FALSE);
    QRgb disabled = strongestInk(renderWindow(hwnd), faceColour());
    QRgb grey = win::qColor(GetSysColor(COLOR_GRAYTEXT)).rgb();
    // Compares distances to the system grey instead of exact colours, because thin antialiased
    // strokes may never reach the pure text colour.
    EXPECT_LT(difference(disabled, grey), difference(normal, grey));
}

TEST_F(Statics, PicturesSizeTheControlUnlessCentred)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    HBITMAP bitmap = win::createBitmapFromImage(picture);
    // Looks the same as the first bitmap but has its own handle, so the replies can show which of
    // the two the control holds.
    HBITMAP other = win::createBitmapFromImage(picture);

    HWND fitted = create(nullptr, SS_BITMAP, 0, 0, 10, 10);
    // Setting an image answers with the previous handle: 0 the first time, then the first bitmap
    // once the second replaces it.
    EXPECT_EQ(SendMessage(fitted, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(sizeOf(fitted).cx, 40);
    EXPECT_EQ(sizeOf(fitted).cy, 30);
    EXPECT_EQ(SendMessage(fitted, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(other)),
              reinterpret_cast<LRESULT>(bitmap));
    EXPECT_EQ(SendMessage(fitted, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(other));

    // A framed picture: the frame is added around the picture.
    HWND framed = create(nullptr, SS_BITMAP, 0, 40, 10, 10, WS_EX_DLGMODALFRAME);
    SendMessage(framed, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    RECT client;
    // The client area must match the picture exactly while the outer window is wider, which shows
    // that the frame was added and not taken out of the picture.
    GetClientRect(framed, &client);
    EXPECT_EQ(client.right, 40);
    EXPECT_EQ(client.bottom, 30);
    EXPECT_GT(sizeOf(framed).cx, 40);

    HWND centred = create(nullptr, SS_BITMAP | SS_CENTERIMAGE, 100, 0, 100, 80);
    SendMessage(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    EXPECT_EQ(sizeOf(centred).cx, 100);
    QImage image = renderWindow(centred);
    // Centred in 100 by 80, the 40 by 30 picture covers columns 30 to 69 and rows 25 to 54. The
    // point (50, 40) is inside it and (5, 5) is outside.
    EXPECT_EQ(image.pixel(50, 40), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(5, 5), qRgb(255, 0, 0));

    QImage iconPicture(32, 32, QImage::Format_ARGB32);
    iconPicture.fill(qRgb(0, 128, 0));
    HICON icon = win::createIconFromImage(iconPicture);
    HWND iconic = create(nullptr, SS_ICON, 200, 100, 10, 10);
    // STM_SETICON takes its handle in wParam, whereas STM_SETIMAGE takes it in lParam.
    EXPECT_EQ(SendMessage(iconic, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(SendMessage(iconic, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    EXPECT_EQ(sizeOf(iconic).cx, 32);
    EXPECT_EQ(renderWindow(iconic).pixel(16, 16), qRgb(0, 128, 0));

    // The controls go first, because they still refer to the pictures. The test frees each handle
    // once, although two controls share the first bitmap.
    for (HWND hwnd : {fitted, framed, centred, iconic})
        DestroyWindow(hwnd);
    DeleteObject(bitmap);
    DeleteObject(other);
    DestroyIcon(icon);
}

TEST_F(Statics, OnlyNotifyingStaticsReportClicksOthersLetThemThrough)
{
    HWND notifying = create("Click me", SS_NOTIFY, 10, 10, 100, 20);
    press(notifying, QPoint(5, 5));
    press(notifying, QPoint(5, 5), QEvent::MouseButtonRelease);
    press(notifying, QPoint(5, 5), QEvent::MouseButtonDblClick);
    // Three events give two reports: the press or its release yields one click, and the double
    // click yields its own code. The order of the vector matters too.
    EXPECT_EQ(commandsFrom(notifying),
              (std::vector<WPARAM>{MAKEWPARAM(kStaticId, STN_CLICKED), MAKEWPARAM(kStaticId, STN_DBLCLK)}));

    HWND plain = create("Label", SS_LEFT, 10, 50, 100, 20, 0, 6);
    recorder.clear();
    press(plain, QPoint(7, 4));
    EXPECT_TRUE(commandsFrom(plain).empty());
    auto downs = recorder.of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, parent);
    // The parent receives the press in its own client coordinates: 10 + 7 = 17 across and 50 + 4 =
    // 54 down.
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 17);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 54);
}

TEST_F(Statics, AGroupBoxOverALinkLetsItsClicksThrough)
{
    HWND link = create("Link", SS_NOTIFY, 20, 30, 80, 16);
    // Created later, the frame lies above the link in Qt's stacking.
    HWND frame = CreateWindowEx(0, "Button", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 200, 100, parent,
                                reinterpret_cast<HMENU>(INT_PTR(7)), nullptr, nullptr);
    EXPECT_EQ(SendMessage(frame, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    recorder.clear();
    // The point (15, 25) in the frame is (25, 35) in the parent, which falls at (5, 5) in the
    // link. The press goes to the frame's own widget, so the frame has to pass it on.
    press(frame, QPoint(15, 25));
    EXPECT_EQ(commandsFrom(link), (std::vector<WPARAM>{MAKEWPARAM(kStaticId, STN_CLICKED)}));
    EXPECT_TRUE(commandsFrom(frame).empty());
}

}  // namespace
