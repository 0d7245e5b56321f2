// Image lists: strips split into images, mask colours made transparent,
// icons in and out, drawing styles, and the counters controls watch.
#include "win/Bitmap.h"
#include "win/DeviceContext.h"
#include "win/Icon.h"
#include "win/ImageList.h"
#include "win/Win32.h"
#include "win/WinGdi.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Small image lists are built through the ImageList calls and checked pixel by pixel. Most tests
// add the strip from twoImageStrip with magenta as the mask colour, then look at the result either
// as stored, through imageAt, or as painted on white, through drawn. Each test creates and
// destroys its own list, and deletes the bitmaps and icons it passed in, since the list keeps its
// own pixels. The constant has full alpha so that it compares equal to an opaque pixel read from a
// QImage.
constexpr QRgb kMagenta = 0xFFFF00FF;

// Two 4 x 3 images side by side on magenta: a red dot at (1, 1) in the
// first, a blue one at (2, 1) in the second.
HBITMAP twoImageStrip()
{
    QImage strip(8, 3, QImage::Format_RGB32);
    strip.fill(kMagenta);
    strip.setPixel(1, 1, qRgb(255, 0, 0));
    strip.setPixel(4 + 2, 1, qRgb(0, 0, 255));
    return win::createBitmapFromImage(strip);
}

// Reads the image without painting it, so its alpha survives and a transparent pixel can be told
// from a white one.
QImage imageAt(HIMAGELIST list, int index) { return win::imageListPixmap(list, index).toImage(); }

// Draws image 0 of a list on a white canvas with a style and returns it.
QImage drawn(HIMAGELIST list, UINT style, COLORREF background = CLR_DEFAULT)
{
    // The canvas is one image in size and has no alpha, so whatever the list leaves transparent
    // shows as white.
    QImage canvas(4, 3, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    HDC dc = win::createPainterDC(&p, QPoint(0, 0));
    // Zero width and height mean the list's own image size. A background of CLR_DEFAULT means the
    // list's background colour, while CLR_NONE means none.
    ImageList_DrawEx(list, 0, dc, 0, 0, 0, 0, background, CLR_DEFAULT, style);
    // The DC draws through p, so it is destroyed before the painter ends.
    win::destroyDC(dc);
    p.end();
    return canvas;
}

}  // namespace

TEST(ImageList, AddMaskedSplitsTheStripAndClearsTheMaskColour)
{
    // The 13 is only room reserved in advance, not a count: the list starts empty and the first
    // image added gets index 0.
    HIMAGELIST list = ImageList_Create(4, 3, ILC_COLORDDB | ILC_MASK, 13, 1);
    HBITMAP strip = twoImageStrip();
    // Taken before the add, and compared only for growth, so the size of the step does not matter.
    int generation = win::imageListGeneration(list);
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    EXPECT_GT(win::imageListGeneration(list), generation);
    QImage first = imageAt(list, 0);
    QImage second = imageAt(list, 1);
    EXPECT_EQ(first.size(), QSize(4, 3));
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
    EXPECT_EQ(first.pixel(1, 1), qRgb(255, 0, 0));
    // The first image has its red dot at this place, so a transparent pixel here shows that the
    // strip was really split.
    EXPECT_EQ(qAlpha(second.pixel(1, 1)), 0);
    EXPECT_EQ(second.pixel(2, 1), qRgb(0, 0, 255));
    // The result is the index of the first new image: the strip already gave images 0 and 1, so
    // this one gives 2 and 3. Its top-left pixel is magenta, so the same pixels turn transparent.
    EXPECT_EQ(ImageList_AddMasked(list, strip, CLR_DEFAULT), 2) << "CLR_DEFAULT takes the top-left colour";
    EXPECT_EQ(qAlpha(imageAt(list, 2).pixel(3, 2)), 0);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST(ImageList, WithoutAMaskImagesStayOpaque)
{
    // There is no ILC_MASK, so the mask colour passed below has nowhere to go and magenta stays an
    // ordinary colour.
    HIMAGELIST list = ImageList_Create(4, 3, ILC_COLOR24, 2, 1);
    HBITMAP strip = twoImageStrip();
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(imageAt(list, 0).pixel(0, 0), kMagenta);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST(ImageList, AddTakesASeparateMaskBitmap)
{
    HIMAGELIST list = ImageList_Create(4, 3, ILC_COLOR24 | ILC_MASK, 2, 1);
    QImage mask(8, 3, QImage::Format_RGB32);
    mask.fill(Qt::black);
    // White in the mask means transparent. Column 5 of the strip is column 5 - 4 = 1 of the second
    // image.
    mask.setPixel(5, 0, qRgb(255, 255, 255));
    HBITMAP maskBitmap = win::createBitmapFromImage(mask);
    HBITMAP strip = twoImageStrip();
    EXPECT_EQ(ImageList_Add(list, strip, maskBitmap), 0);
    EXPECT_EQ(qAlpha(imageAt(list, 1).pixel(1, 0)), 0);
    // ImageList_Add applies no mask colour, so magenta stays opaque where the mask is black.
    EXPECT_EQ(imageAt(list, 1).pixel(0, 0), kMagenta);
    DeleteObject(strip);
    DeleteObject(maskBitmap);
    ImageList_Destroy(list);
}

TEST(ImageList, GetIconRoundTrip)
{
    HIMAGELIST list = ImageList_Create(4, 3, ILC_COLORDDB | ILC_MASK, 2, 1);
    HBITMAP strip = twoImageStrip();
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    HICON icon = ImageList_GetIcon(list, 1, ILD_NORMAL);
    ASSERT_NE(icon, nullptr);
    QImage image = win::iconImage(icon, QSize());
    EXPECT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(2, 1), qRgb(0, 0, 255));
    // Replacing returns the index it was given and leaves the count at two, which is why the icon
    // added next gets index 2.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 0, icon), 0);
    EXPECT_EQ(imageAt(list, 0).pixel(2, 1), qRgb(0, 0, 255));
    EXPECT_EQ(ImageList_AddIcon(list, icon), 2);
    // The list now holds images 0 to 2, so 7 is out of range, and so is 3 just below, one past the
    // end.
    EXPECT_EQ(ImageList_ReplaceIcon(list, 7, icon), -1);
    EXPECT_EQ(ImageList_GetIcon(list, 3, ILD_NORMAL), nullptr);
    DestroyIcon(icon);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST(ImageList, DrawHonoursBackgroundAndStyles)
{
    HIMAGELIST list = ImageList_Create(4, 3, ILC_COLORDDB | ILC_MASK, 2, 1);
    HBITMAP strip = twoImageStrip();
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    EXPECT_EQ(drawn(list, ILD_NORMAL).pixel(0, 0), qRgb(255, 255, 255)) << "no background colour: transparent";
    // The return value is the previous colour, and CLR_NONE is what a new list starts with.
    EXPECT_EQ(ImageList_SetBkColor(list, RGB(0, 255, 0)), CLR_NONE);
    EXPECT_EQ(ImageList_GetBkColor(list), RGB(0, 255, 0));
    EXPECT_EQ(drawn(list, ILD_NORMAL).pixel(0, 0), qRgb(0, 255, 0));
    // The list's green background is still set here; the style, and in the next check an explicit
    // CLR_NONE, must each override it.
    EXPECT_EQ(drawn(list, ILD_TRANSPARENT).pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(drawn(list, ILD_NORMAL, CLR_NONE).pixel(0, 0), qRgb(255, 255, 255));
    // The mask style paints opaque pixels black and transparent ones white, whatever the image's
    // colours.
    QImage mask = drawn(list, ILD_MASK);
    EXPECT_EQ(mask.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(mask.pixel(0, 0), qRgb(255, 255, 255));
    QRgb selected = drawn(list, ILD_SELECTED | ILD_TRANSPARENT).pixel(1, 1);
    EXPECT_NE(selected, qRgb(255, 0, 0)) << "the selected look blends in the highlight";
    // The pixmap with the selected flag must show the same blend as ILD_SELECTED, so the two ways
    // of getting it have to change together.
    EXPECT_EQ(win::imageListPixmap(list, 0, true).toImage().pixel(1, 1), selected);
    DeleteObject(strip);
    ImageList_Destroy(list);
}

// Image 1 becomes overlay 1: drawing image 0 with its overlay bits (8 to
// 11, as INDEXTOOVERLAYMASK puts them) draws both dots.
TEST(ImageList, OverlayImagesAreDrawnOverTheImage)
{
    HIMAGELIST list = ImageList_Create(4, 3, ILC_COLORDDB | ILC_MASK, 2, 1);
    HBITMAP strip = twoImageStrip();
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    EXPECT_FALSE(ImageList_SetOverlayImage(list, 1, 0)) << "overlays are numbered from 1";
    // The overlay number travels in four style bits, so 15 is the highest and 16 would not fit.
    EXPECT_FALSE(ImageList_SetOverlayImage(list, 1, 16));
    EXPECT_FALSE(ImageList_SetOverlayImage(list, 5, 1)) << "no such image";
    // Must come before the call that succeeds: it shows that the refused calls stored nothing.
    EXPECT_EQ(win::imageListOverlayImage(list, 1), -1);
    ASSERT_TRUE(ImageList_SetOverlayImage(list, 1, 1));
    EXPECT_EQ(win::imageListOverlayImage(list, 1), 1);
    QImage plain = drawn(list, ILD_TRANSPARENT);
    EXPECT_EQ(plain.pixel(2, 1), qRgb(255, 255, 255));
    QImage overlaid = drawn(list, ILD_TRANSPARENT | (1u << 8));
    EXPECT_EQ(overlaid.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(overlaid.pixel(2, 1), qRgb(0, 0, 255));
    DeleteObject(strip);
    ImageList_Destroy(list);
}

TEST(ImageList, CountSizeAndRemoval)
{
    HIMAGELIST list = ImageList_Create(4, 3, ILC_COLORDDB | ILC_MASK, 2, 1);
    HBITMAP strip = twoImageStrip();
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    // The second add makes four images, red, blue, red, blue, so removing the first leaves three
    // with blue in front.
    ImageList_AddMasked(list, strip, RGB(255, 0, 255));
    EXPECT_TRUE(ImageList_Remove(list, 0));
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_EQ(imageAt(list, 0).pixel(2, 1), qRgb(0, 0, 255)) << "later images move up";
    EXPECT_FALSE(ImageList_Remove(list, 5));
    // Growing from 3 to 5 adds images 3 and 4, which start out fully transparent.
    EXPECT_TRUE(ImageList_SetImageCount(list, 5));
    EXPECT_EQ(win::imageListCount(list), 5);
    EXPECT_EQ(qAlpha(imageAt(list, 4).pixel(0, 0)), 0);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(QSize(cx, cy), QSize(4, 3));
    EXPECT_TRUE(ImageList_SetIconSize(list, 8, 8));
    EXPECT_EQ(win::imageListIconSize(list), QSize(8, 8));
    EXPECT_EQ(ImageList_GetImageCount(list), 0) << "a new size empties the list";
    // Index -1 removes all images and succeeds even though the list is already empty.
    EXPECT_TRUE(ImageList_Remove(list, -1));
    DeleteObject(strip);

    EXPECT_TRUE(ImageList_Destroy(list));
    // From here the handle is stale. Calls on it must report failure or an empty result: a count
    // of 0, a generation of -1 and a null pixmap.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(win::imageListGeneration(list), -1);
    EXPECT_TRUE(win::imageListPixmap(list, 0).isNull());
    EXPECT_EQ(ImageList_Create(0, 3, ILC_MASK, 1, 1), nullptr);
}

TEST(ImageList, LoadImageFromTheResources)
{
    // Resource ids are separate for each type, so bitmap 900 is not the group icon 900. The 4 is
    // the width of one image, by which the bitmap is split.
    HIMAGELIST list = ImageList_LoadImage(GetModuleHandle(nullptr), MAKEINTRESOURCE(900), 4, 1, RGB(255, 0, 255),
                                          IMAGE_BITMAP, 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    EXPECT_EQ(qAlpha(imageAt(list, 1).pixel(0, 0)), 0);
    EXPECT_EQ(imageAt(list, 1).pixel(1, 1), qRgb(0, 0, 255));
    ImageList_Destroy(list);
}

namespace {

QImage filled(int size, QRgb colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// An icon drawn for twice the list's size keeps that image beside the
// list's own; removals keep each with its image; the Qt icon shows the
// sharp one on a screen at 200 %.
TEST(ImageList, SharpImagesFollowTheirImages)
{
    // With images of 16 x 16, a sharp image has to be exactly 32 x 32.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 4);
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0), cyan = qRgb(0, 255, 255);
    HICON both = win::createIconFromImages(filled(16, red), filled(32, blue));
    HICON single = win::createIconFromImage(filled(16, green));
    HICON odd = win::createIconFromImages(filled(16, green), filled(40, cyan));
    HICON other = win::createIconFromImages(filled(16, green), filled(32, cyan));
    EXPECT_EQ(ImageList_AddIcon(list, both), 0);
    EXPECT_EQ(ImageList_AddIcon(list, single), 1);
    EXPECT_EQ(ImageList_AddIcon(list, odd), 2);
    EXPECT_EQ(ImageList_AddIcon(list, other), 3);
    EXPECT_TRUE(win::imageListHasSharpImage(list, 0));
    EXPECT_FALSE(win::imageListHasSharpImage(list, 1));
    EXPECT_FALSE(win::imageListHasSharpImage(list, 2)) << "only exactly twice the size";
    EXPECT_TRUE(win::imageListHasSharpImage(list, 3));
    EXPECT_EQ(imageAt(list, 0).pixel(8, 8), red) << "the list's own image stays";

    QIcon icon = win::imageListIcon(list, 0);
    // The second argument is the device pixel ratio: 16 x 16 at 2.0 asks for 32 x 32 real pixels,
    // so the sharp image's centre is at (16, 16).
    QImage at100 = icon.pixmap(QSize(16, 16), 1.0).toImage();
    QImage at200 = icon.pixmap(QSize(16, 16), 2.0).toImage();
    EXPECT_EQ(at100.size(), QSize(16, 16));
    EXPECT_EQ(at100.pixel(8, 8), red);
    EXPECT_EQ(at200.size(), QSize(32, 32));
    EXPECT_EQ(at200.pixel(16, 16), blue);

    // The others move down by one: single to 0, odd to 1, other to 2. A sharp image left at its
    // old index would show up at 0, and 2 would have none.
    ASSERT_TRUE(ImageList_Remove(list, 0));
    EXPECT_FALSE(win::imageListHasSharpImage(list, 0));
    EXPECT_TRUE(win::imageListHasSharpImage(list, 2));
    EXPECT_EQ(win::imageListIcon(list, 2).pixmap(QSize(16, 16), 2.0).toImage().pixel(16, 16), cyan);
    // Replacing an image with one of the list's size only drops its sharp one.
    ASSERT_EQ(ImageList_ReplaceIcon(list, 2, single), 2);
    EXPECT_FALSE(win::imageListHasSharpImage(list, 2));

    for (HICON handle : {both, single, odd, other})
        DestroyIcon(handle);
    ImageList_Destroy(list);
}
