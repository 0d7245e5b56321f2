// Bitmap decoding and loading: hand-built DIB buffers of each depth and row
// order, the classic grey mapping, and bitmaps from the fixture resources.
#include "win/Bitmap.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WinGdi.h"

#include <QApplication>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Appends v least significant byte first, whatever the host's byte order, because DIB and BMP
// header fields are little-endian. The header size 40 comes out as the bytes 28 00 00 00 in hex.
void put32(std::vector<BYTE>& out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(BYTE(v >> (8 * i)));
}

void put16(std::vector<BYTE>& out, WORD v)
{
    out.push_back(BYTE(v));
    out.push_back(BYTE(v >> 8));
}

// A packed DIB: info header, colour table, rows padded to 4 bytes.
// values holds, per pixel in top-down order, a palette index (up to 8 bits
// per pixel) or the raw pixel value (16, 24 and 32 bits).
std::vector<BYTE> makeDib(int width, int height, int bpp, const std::vector<QRgb>& palette,
                          const std::vector<DWORD>& values, bool topDown)
{
    std::vector<BYTE> out;
    // The header fields follow in BITMAPINFOHEADER order, and later tests patch them by byte
    // offset: size at 0, height at 8, bit count at 14, compression at 16. Inserting or reordering
    // a field here breaks those patches.
    put32(out, 40);
    put32(out, DWORD(width));
    // A negative height marks top-down rows. The cast wraps it to two's complement, so -2 is
    // stored as 0xFFFFFFFE.
    put32(out, DWORD(topDown ? -height : height));
    put16(out, 1);
    put16(out, WORD(bpp));
    put32(out, BI_RGB);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // The count of colours in the table, which tells a reader where the pixels begin. Three
    // colours at 4 bpp put them after 12 bytes of table, not after the 64 that a full 16 entries
    // would take.
    put32(out, DWORD(palette.size()));
    put32(out, 0);
    // Table entries are stored as blue, green, red and a zero byte, the reverse of how QRgb is
    // usually read.
    for (QRgb c : palette) {
        out.push_back(BYTE(qBlue(c)));
        out.push_back(BYTE(qGreen(c)));
        out.push_back(BYTE(qRed(c)));
        out.push_back(0);
    }
    // Rounds the row's bits up to whole 32-bit units. Three pixels at 24 bpp are 72 bits, (72 +
    // 31) / 32 is 3 units, so the stride is 12 bytes with 3 of padding.
    std::size_t stride = ((std::size_t(width) * std::size_t(bpp) + 31) / 32) * 4;
    for (int row = 0; row < height; ++row) {
        // row counts in storage order and y in picture order: a bottom-up DIB of height 2 stores y
        // 1 first, then y 0.
        int y = topDown ? row : height - 1 - row;
        std::vector<BYTE> bytes(stride, 0);
        for (int x = 0; x < width; ++x) {
            DWORD v = values[std::size_t(y * width + x)];
            std::size_t bit = std::size_t(x) * std::size_t(bpp);
            // Below 8 bits the leftmost pixel sits in the highest bits of its byte. At 4 bpp pixel
            // 0 shifts by 4 and pixel 1 by 0; at 1 bpp pixel 1 shifts by 6. ORing works because
            // the row starts zeroed. Deeper pixels are written whole, low byte first.
            if (bpp < 8)
                bytes[bit / 8] |= BYTE(v << (8 - bpp - bit % 8));
            else
                for (int b = 0; b < bpp / 8; ++b)
                    bytes[bit / 8 + std::size_t(b)] = BYTE(v >> (8 * b));
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// One row of the decoding table: everything makeDib needs, plus the colours that decodeDib must
// give back. The palette stays empty for 16 bits and more.
struct DibCase {
    const char* what;
    int width, height, bpp;
    std::vector<QRgb> palette;
    std::vector<DWORD> values;
    bool topDown;
    std::vector<QRgb> expected;  // top-down
};

}  // namespace

TEST(Bitmap, DecodesEachDepthAndRowOrder)
{
    const QRgb R = qRgb(255, 0, 0), G = qRgb(0, 255, 0), B = qRgb(0, 0, 255), W = qRgb(255, 255, 255);
    // In 5-5-5 the value 0x7C00 has its five red bits full, and they must widen to 255, not stay
    // at 31 or 248. The 32-bit case has zero in every top byte and must still come out opaque.
    const std::vector<DibCase> cases = {
        {"1 bpp bottom-up", 3, 2, 1, {B, W}, {0, 1, 0, 1, 1, 0}, false, {B, W, B, W, W, B}},
        {"4 bpp bottom-up, odd width", 3, 2, 4, {R, G, B}, {0, 1, 2, 2, 1, 0}, false, {R, G, B, B, G, R}},
        {"4 bpp top-down", 3, 2, 4, {R, G, B}, {0, 1, 2, 2, 1, 0}, true, {R, G, B, B, G, R}},
        {"8 bpp short palette", 2, 2, 8, {R, G, B}, {2, 1, 0, 2}, false, {B, G, R, B}},
        {"16 bpp 5-5-5", 2, 1, 16, {}, {0x7C00, 0x001F}, false, {R, B}},
        {"24 bpp bottom-up, padded rows", 3, 2, 24, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0}, false,
         {R, G, B, qRgb(0x12, 0x34, 0x56), W, qRgb(0, 0, 0)}},
        {"24 bpp top-down", 2, 2, 24, {}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, true, {R, G, B, W}},
        {"32 bpp without alpha", 2, 1, 32, {}, {0x00FF0000, 0x000000FF}, false, {R, B}},
    };
    for (const DibCase& k : cases) {
        std::vector<BYTE> dib = makeDib(k.width, k.height, k.bpp, k.palette, k.values, k.topDown);
        QImage image;
        int bpp = 0;
        // A failed decode or a wrong size ends the test here, since the pixel loop below relies on
        // an image of the expected dimensions.
        ASSERT_TRUE(win::decodeDib(dib.data(), dib.size(), image, &bpp)) << k.what;
        EXPECT_EQ(bpp, k.bpp) << k.what;
        ASSERT_EQ(image.size(), QSize(k.width, k.height)) << k.what;
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x)
                EXPECT_EQ(image.pixel(x, y), k.expected[std::size_t(y * k.width + x)] | 0xFF000000u)
                    << k.what << " at " << x << "," << y;
    }
}

TEST(Bitmap, ThirtyTwoBitsKeepTheirAlpha)
{
    // The counterpart of the 32-bit case in the table above: once top bytes are not zero, they
    // count as alpha and must reach the image unchanged.
    std::vector<BYTE> dib = makeDib(2, 1, 32, {}, {0x80FF0000, 0xFF0000FF}, false);
    QImage image;
    ASSERT_TRUE(win::decodeDib(dib.data(), dib.size(), image));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0x80);
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0xFF);
}

TEST(Bitmap, RejectsBrokenData)
{
    // Each row is 4 * 24 = 96 bits or 12 bytes, so the buffer holds 40 + 48 = 88 bytes. Dropping
    // one byte leaves the last row incomplete. The copies below spoil one header field each, so a
    // refusal can be traced to that field.
    std::vector<BYTE> good = makeDib(4, 4, 24, {}, std::vector<DWORD>(16, 0), false);
    QImage image;
    std::vector<BYTE> truncated(good.begin(), good.end() - 1);
    EXPECT_FALSE(win::decodeDib(truncated.data(), truncated.size(), image));
    std::vector<BYTE> badHeader = good;
    // The low byte of the header size: 20 is shorter than the 40-byte header.
    badHeader[0] = 20;
    EXPECT_FALSE(win::decodeDib(badHeader.data(), badHeader.size(), image));
    std::vector<BYTE> rle = good;
    // The compression field at offset 16. The pixel data stays as it was, so only the declared
    // format can cause the refusal.
    rle[16] = BYTE(BI_RLE8);
    EXPECT_FALSE(win::decodeDib(rle.data(), rle.size(), image));
    std::vector<BYTE> depth = good;
    // The bit count at offset 14; no DIB has 7 bits per pixel.
    depth[14] = 7;
    EXPECT_FALSE(win::decodeDib(depth.data(), depth.size(), image));
    EXPECT_FALSE(win::decodeDib(nullptr, 0, image));
}

// Heights at and past the edges of what a header may say, bottom-up and
// top-down; INT_MIN has no magnitude and is no height at all.
TEST(Bitmap, HeightsOutOfRangeAreRejected)
{
    const std::vector<BYTE> good = makeDib(4, 4, 24, {}, std::vector<DWORD>(16, 0), false);
    // The buffer keeps its four rows throughout, so -4 and 4 are accepted as the same data read in
    // opposite row order.
    const struct {
        DWORD height;
        bool accepted;
    } cases[] = {
        {0x80000000u, false}, {0x7FFFFFFFu, false}, {DWORD(-32769), false}, {32769, false},
        {0, false},           {DWORD(-4), true},    {4, true},
    };
    for (const auto& c : cases) {
        // The height is traced as unsigned, so a failure for -4 is reported as 4294967292.
        SCOPED_TRACE(c.height);
        std::vector<BYTE> dib = good;
        for (int i = 0; i < 4; ++i)
            dib[8 + std::size_t(i)] = BYTE(c.height >> (8 * i));
        QImage image;
        EXPECT_EQ(win::decodeDib(dib.data(), dib.size(), image), c.accepted);
        int bpp = 0;
        std::size_t end = 0;
        // The second entry point gets the same header, so both must reach the same verdict.
        EXPECT_EQ(win::decodeDibPixels(dib.data(), dib.size(), 2, image, &bpp, &end), c.accepted);
    }
}

TEST(Bitmap, BmpFilesCarryAFileHeader)
{
    std::vector<BYTE> dib = makeDib(2, 1, 24, {}, {0x00FF00, 0x0000FF}, false);
    std::vector<BYTE> file = {'B', 'M'};
    // The 14-byte file header is the two signature letters, the total size, four reserved bytes
    // and the offset of the pixels. That offset is 54 here, as a 24-bit image has no colour table
    // between header and pixels.
    put32(file, DWORD(14 + dib.size()));
    put32(file, 0);
    put32(file, 14 + 40);
    file.insert(file.end(), dib.begin(), dib.end());
    QImage image;
    ASSERT_TRUE(win::decodeBmpFile(file.data(), file.size(), image));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0));
    file[0] = 'X';
    EXPECT_FALSE(win::decodeBmpFile(file.data(), file.size(), image));
}

TEST(Bitmap, ClassicGreysFollowThePalette)
{
    // The application palette is shared by the whole test program, so it is put back at the end.
    // The checks between are EXPECTs, which don't return early, so the restoring line is reached
    // even when one fails.
    QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(20, 20, 20));
    dark.setColor(QPalette::Midlight, QColor(60, 60, 60));
    QApplication::setPalette(dark);
    QImage image(4, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(128, 128, 128));
    image.setPixel(1, 0, qRgb(192, 192, 192));
    image.setPixel(2, 0, qRgb(223, 223, 223));
    // One channel differs from 192, so this is no exact classic grey and must be left as it is.
    image.setPixel(3, 0, qRgb(191, 192, 192));
    win::mapClassicGreys(image);
    EXPECT_EQ(image.pixel(0, 0), qRgb(20, 20, 20));
    EXPECT_EQ(image.pixel(1, 0), qRgb(40, 40, 40));
    EXPECT_EQ(image.pixel(2, 0), qRgb(60, 60, 60));
    EXPECT_EQ(image.pixel(3, 0), qRgb(191, 192, 192));
    QApplication::setPalette(saved);
}

TEST(Bitmap, ResourcesLoadWithTheirFlags)
{
    HINSTANCE module = GetModuleHandle(nullptr);
    HBITMAP strip = LoadBitmap(module, MAKEINTRESOURCE(900));
    ASSERT_NE(strip, nullptr);
    BITMAP bm{};
    GetObject(strip, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 8);
    EXPECT_EQ(bm.bmHeight, 4);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(win::bitmapImage(strip)->pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(win::bitmapImage(strip)->pixel(1, 1), qRgb(255, 0, 0));
    // A number with no bitmap behind it gives a null handle.
    EXPECT_EQ(LoadBitmap(module, MAKEINTRESOURCE(999)), nullptr);

    // Zero width and height without LR_DEFAULTSIZE ask for the bitmap's own size.
    auto greys = static_cast<HBITMAP>(LoadImage(module, MAKEINTRESOURCE(901), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    ASSERT_NE(greys, nullptr);
    const QImage* g = win::bitmapImage(greys);
    EXPECT_EQ(g->pixel(0, 0), qRgb(0, 0, 0));
    // The alpha byte is forced to opaque on this side because QColor::rgb() returns an opaque
    // value.
    EXPECT_EQ(g->pixel(1, 0) | 0xFF000000u, win::qColor(GetSysColor(COLOR_3DSHADOW)).rgb());
    EXPECT_EQ(g->pixel(2, 0) | 0xFF000000u, win::qColor(GetSysColor(COLOR_3DFACE)).rgb());
    EXPECT_EQ(g->pixel(3, 0) | 0xFF000000u, win::qColor(GetSysColor(COLOR_3DLIGHT)).rgb());

    // Loading with LR_SHARED twice must yield the same handle. Shared images belong to the system,
    // which is why this one is not among the deletions below.
    HANDLE shared = LoadImage(module, MAKEINTRESOURCE(900), IMAGE_BITMAP, 0, 0, LR_SHARED);
    EXPECT_EQ(LoadImage(module, MAKEINTRESOURCE(900), IMAGE_BITMAP, 0, 0, LR_SHARED), shared);
    // Twice the 8 by 4 of the resource, so the loader has to stretch it.
    auto scaled = static_cast<HBITMAP>(LoadImage(module, MAKEINTRESOURCE(900), IMAGE_BITMAP, 16, 8, 0));
    EXPECT_EQ(win::bitmapImage(scaled)->size(), QSize(16, 8));
    DeleteObject(strip);
    DeleteObject(greys);
    DeleteObject(scaled);
}

TEST(Bitmap, HandlesGoStaleOnDeletion)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    // The small alpha of 4 shows that the colours are kept exactly; rounding through premultiplied
    // alpha would lose them.
    image.fill(qRgba(1, 2, 3, 4));
    HBITMAP bitmap = win::createBitmapFromImage(image);
    ASSERT_NE(win::bitmapImage(bitmap), nullptr);
    EXPECT_EQ(win::bitmapImage(bitmap)->pixel(2, 1), qRgba(1, 2, 3, 4));
    EXPECT_TRUE(DeleteObject(bitmap));
    // The old handle value is looked up again after deletion and must lead to null, not to the
    // freed image. GetObject likewise reports 0 bytes copied.
    EXPECT_EQ(win::bitmapImage(bitmap), nullptr);
    BITMAP bm{};
    EXPECT_EQ(GetObject(bitmap, sizeof(bm), &bm), 0);
    EXPECT_EQ(win::bitmapImage(reinterpret_cast<HBITMAP>(std::uintptr_t(2))), nullptr);
}
