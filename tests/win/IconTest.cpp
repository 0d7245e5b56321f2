// Icons: decoding icon images (DIB with AND mask, PNG), group icons from the
// fixture resources, icons from bitmaps and back, drawing and lifetime.
#include "win/Bitmap.h"
#include "win/DeviceContext.h"
#include "win/Icon.h"
#include "win/Win32.h"
#include "win/WinGdi.h"

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Icons are checked from two directions. Raw bytes go straight into win::decodeIconImage and the
// resulting QImage is compared pixel by pixel, while HICONs made from resources, bitmaps or images
// are read back through win::iconImage, GetIconInfo or a DC painting on a canvas. put32 and
// iconDib supply the raw bytes, put32 appending a DWORD low byte first, the order that DIB headers
// use. The tests share no state.
void put32(std::vector<BYTE>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(v >> (8 * i)));
}

// A 2 x 2 icon image at 24 or 32 bits: colour rows bottom-up, then the AND
// mask with only the top-left pixel set.
std::vector<BYTE> iconDib(int bpp, const DWORD (&pixelsTopDown)[4])
{
    std::vector<BYTE> out;
    put32(out, 40);
    put32(out, 2);
    put32(out, 4);  // twice the height: colour and mask
    out.push_back(1);
    out.push_back(0);
    out.push_back(BYTE(bpp));
    out.push_back(0);
    // Six zero DWORDs fill the rest of the header: 16 bytes are written so far, and 24 more make
    // the 40 it declares.
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    int bytes = bpp / 8;
    // Rows are padded to whole DWORDs. At 24 bits two pixels take 48 bits, (48 + 31) / 32 = 2
    // DWORDs, so 8 bytes with 2 of padding; at 32 bits the 8 bytes are all colour.
    int stride = ((2 * bpp + 31) / 32) * 4;
    for (int y : {1, 0}) {
        std::vector<BYTE> row(std::size_t(stride), 0);
        // The low byte goes first, which is blue in a DIB, so a pixel value reads as 0xRRGGBB with
        // alpha, if any, on top.
        for (int x = 0; x < 2; ++x)
            for (int b = 0; b < bytes; ++b)
                row[std::size_t(x * bytes + b)] = BYTE(pixelsTopDown[y * 2 + x] >> (8 * b));
        out.insert(out.end(), row.begin(), row.end());
    }
    // Mask rows, bottom-up: the bottom row clear, the top row's first bit set.
    put32(out, 0x00000000);
    // A mask row is one bit per pixel padded to 4 bytes, leftmost pixel in the highest bit of the
    // first byte. 0x80 written low byte first lands in that byte and marks x = 0.
    put32(out, 0x00000080);
    return out;
}

}  // namespace

TEST(Icon, AndMaskMakesPixelsTransparent)
{
    const DWORD pixels[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    std::vector<BYTE> dib = iconDib(24, pixels);
    QImage image;
    ASSERT_TRUE(win::decodeIconImage(dib.data(), dib.size(), image));
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    // Red is the third value given, so finding it at (0, 1) also shows that the bottom-up rows
    // were turned over.
    EXPECT_EQ(image.pixel(0, 1), qRgb(255, 0, 0));
}

// An icon header whose height is INT_MIN (or any other impossible one)
// is no image.
TEST(Icon, ImpossibleHeightsAreRejected)
{
    const DWORD pixels[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    // 0x80000000 cannot be negated as an int, 0x7FFFFFFF needs far more rows than the buffer
    // holds, and 0 and 1 leave no rows once halved for the mask.
    for (DWORD height : {0x80000000u, 0x7FFFFFFFu, 0u, 1u}) {
        SCOPED_TRACE(height);
        std::vector<BYTE> dib = iconDib(24, pixels);
        // The height follows the size and width fields, at byte 8.
        for (int i = 0; i < 4; ++i)
            dib[8 + std::size_t(i)] = BYTE(height >> (8 * i));
        QImage image;
        EXPECT_FALSE(win::decodeIconImage(dib.data(), dib.size(), image));
    }
}

TEST(Icon, AlphaChannelWinsOverTheMask)
{
    const DWORD pixels[4] = {0xFF0000FF, 0x8000FF00, 0x00FF0000, 0xFFFFFFFF};
    std::vector<BYTE> dib = iconDib(32, pixels);
    QImage image;
    ASSERT_TRUE(win::decodeIconImage(dib.data(), dib.size(), image));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0xFF) << "the mask is ignored when alpha is present";
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0x80);
    // The mask bit is clear here, so the transparency can come only from the alpha byte.
    EXPECT_EQ(qAlpha(image.pixel(0, 1)), 0);
}

TEST(Icon, PngImagesDecode)
{
    QImage source(5, 3, QImage::Format_ARGB32);
    source.fill(qRgba(10, 20, 30, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    QImage image;
    ASSERT_TRUE(win::decodeIconImage(png.constData(), std::size_t(png.size()), image));
    EXPECT_EQ(image.size(), QSize(5, 3));
    EXPECT_EQ(qAlpha(image.pixel(4, 2)), 40);
    // Twenty bytes keep the PNG signature but end inside the IHDR chunk, so the data is
    // recognisable yet cannot be decoded.
    EXPECT_FALSE(win::decodeIconImage(png.constData(), 20, image));
}

TEST(Icon, GroupIconResourceHoldsBothSizes)
{
    HICON icon = LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(900));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(900)), icon) << "LoadIcon shares";
    QList<QSize> sizes = win::qIcon(icon).availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    QImage small = win::iconImage(icon, QSize(16, 16));
    EXPECT_EQ(small.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(small.pixel(0, 0)), 0);
    EXPECT_EQ(small.pixel(5, 5), qRgb(0, 128, 0));
    EXPECT_EQ(win::iconSize(icon), QSize(32, 32));
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_NE(win::iconSize(icon), QSize()) << "a shared icon outlives DestroyIcon";

    // Without LR_SHARED the handle belongs to the caller, hence the DestroyIcon at the end.
    auto small16 = static_cast<HICON>(LoadImage(GetModuleHandle(nullptr), MAKEINTRESOURCE(900), IMAGE_ICON, 16, 16, 0));
    EXPECT_EQ(win::iconSize(small16), QSize(16, 16));
    EXPECT_EQ(LoadIcon(GetModuleHandle(nullptr), MAKEINTRESOURCE(901)), nullptr);
    DestroyIcon(small16);
}

TEST(Icon, StandardApplicationIcon)
{
    HICON app = LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(win::qIcon(app).isNull());
    EXPECT_NE(LoadIcon(nullptr, IDI_WARNING), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(12345)), nullptr);
}

TEST(Icon, IconsFromBitmapsRoundTrip)
{
    QImage colour(4, 4, QImage::Format_RGB32);
    colour.fill(qRgb(200, 0, 0));
    QImage mask(4, 4, QImage::Format_RGB32);
    mask.fill(Qt::black);
    mask.setPixel(3, 3, qRgb(255, 255, 255));
    ICONINFO info{TRUE, 0, 0, win::createBitmapFromImage(mask), win::createBitmapFromImage(colour)};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    QImage image = win::iconImage(icon, QSize());
    EXPECT_EQ(qAlpha(image.pixel(3, 3)), 0);
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 0, 0));

    // GetIconInfo creates new bitmaps that the caller must delete, so four are released at the
    // end.
    ICONINFO back{};
    ASSERT_TRUE(GetIconInfo(icon, &back));
    EXPECT_EQ(win::bitmapImage(back.hbmMask)->pixel(3, 3), qRgb(255, 255, 255));
    EXPECT_EQ(win::bitmapImage(back.hbmMask)->pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(win::bitmapImage(back.hbmColor)->pixel(0, 0), qRgb(200, 0, 0));

    // The copy is taken before the original is destroyed and must still give its pixels
    // afterwards.
    HICON copy = CopyIcon(icon);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_TRUE(win::qIcon(icon).isNull());
    HDC dc = win::createMeasuringDC();
    EXPECT_FALSE(DrawIcon(dc, 0, 0, icon));
    win::destroyDC(dc);
    EXPECT_EQ(win::iconImage(copy, QSize()).pixel(0, 0), qRgb(200, 0, 0));
    DestroyIcon(copy);
    for (HBITMAP b : {info.hbmMask, info.hbmColor, back.hbmMask, back.hbmColor})
        DeleteObject(b);
}

TEST(Icon, DrawIconExBlendsOverTheBackground)
{
    QImage source(4, 4, QImage::Format_ARGB32);
    source.fill(Qt::transparent);
    source.setPixel(1, 1, qRgb(0, 0, 255));
    HICON icon = win::createIconFromImage(source);
    QImage canvas(8, 8, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    HDC dc = win::createPainterDC(&p, QPoint(0, 0));
    // Zero width and height without DI_DEFAULTSIZE mean the icon's own size, so source pixel (1,
    // 1) lands on (3, 3).
    EXPECT_TRUE(DrawIconEx(dc, 2, 2, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // Stretched from 4 to 8 wide, source pixel (1, 1) covers x 2 to 3 at y 4 + 1 = 5. Starting at
    // row 4 leaves the pixels checked for the first drawing untouched.
    EXPECT_TRUE(DrawIconEx(dc, 0, 4, icon, 8, 4, 0, nullptr, DI_MASK));
    // The DC paints through p, so it goes first; the canvas is read only after p has ended.
    win::destroyDC(dc);
    p.end();
    EXPECT_EQ(canvas.pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(2, 2), qRgb(255, 255, 255));
    // The mask drawn at twice the width: opaque pixels black, the rest white.
    EXPECT_EQ(canvas.pixel(2, 5), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(0, 4), qRgb(255, 255, 255));
    DestroyIcon(icon);
}
