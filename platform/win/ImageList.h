// Image lists: a strip of same-sized images with masks, reached through an
// HIMAGELIST. The classic API for programs and controls, and accessors for
// the controls that show the images through Qt.
#pragma once

#include "win/WinGdi.h"

class QIcon;
class QPixmap;
class QSize;

// Creation flags.
constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLORDDB = 0x00FE;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILC_PALETTE = 0x0800;
constexpr UINT ILC_MIRROR = 0x2000;

// Drawing styles.
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;
constexpr UINT ILD_BLEND25 = 0x0002;
constexpr UINT ILD_FOCUS = ILD_BLEND25;
constexpr UINT ILD_BLEND50 = 0x0004;
constexpr UINT ILD_SELECTED = ILD_BLEND50;
constexpr UINT ILD_BLEND = ILD_BLEND50;
constexpr UINT ILD_MASK = 0x0010;
constexpr UINT ILD_IMAGE = 0x0020;
constexpr UINT ILD_OVERLAYMASK = 0x0F00;  // INDEXTOOVERLAYMASK(n): draw overlay n on top

// Colour values of image lists.
constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
constexpr COLORREF CLR_DEFAULT = 0xFF000000;
constexpr COLORREF CLR_HILIGHT = CLR_DEFAULT;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds every image of the bitmap (its width divided by the image width);
// returns the index of the first new image, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// As ImageList_Add; pixels of the mask colour become transparent.
// CLR_DEFAULT takes the colour of the bitmap's top-left pixel.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor);
int ImageList_AddIcon(HIMAGELIST list, HICON icon);
// Index -1 appends; returns the index replaced or added, or -1.
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask);
// Index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
BOOL ImageList_RemoveAll(HIMAGELIST list);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Changes the image size and removes every image.
BOOL ImageList_SetIconSize(HIMAGELIST list, int cx, int cy);
HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT flags);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC dc, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF foreground, UINT style);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color);
COLORREF ImageList_GetBkColor(HIMAGELIST list);
// Loads a bitmap resource (type IMAGE_BITMAP) as a list of images cx wide;
// a mask colour other than CLR_NONE makes a masked list.
HIMAGELIST ImageList_LoadImage(HINSTANCE instance, LPCSTR name, int cx, int grow,
                               COLORREF maskColor, UINT type, UINT flags);
HIMAGELIST ImageList_Duplicate(HIMAGELIST list);
// Makes image the overlay with the number overlay (1 to 15).
BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);

namespace win {

// The image at index as a pixmap with transparency; a null pixmap for a
// bad list or index. hot gives the selected look (blended with the
// highlight colour), as ILD_SELECTED draws it.
QPixmap imageListPixmap(HIMAGELIST list, int index, bool hot = false);
// Whether the image has a twice-sized version for high-density screens:
// one is kept when the icon added for it has an image of exactly twice the
// list's size.
bool imageListHasSharpImage(HIMAGELIST list, int index);
// The image and its sharp version, if any, as one icon; a null icon for a
// bad list or index.
QIcon imageListIcon(HIMAGELIST list, int index);
QSize imageListIconSize(HIMAGELIST list);
int imageListCount(HIMAGELIST list);
// The image that is overlay number overlay (1 to 15); -1 when none is.
int imageListOverlayImage(HIMAGELIST list, int overlay);
// Grows each time the list's images change, so a control can tell that it
// must repaint; -1 for a bad list.
int imageListGeneration(HIMAGELIST list);
bool isImageList(HIMAGELIST list);

}  // namespace win
