// Bitmaps: device-independent bitmap decoding (1, 4, 8, 16, 24 and 32 bits
// per pixel, bottom-up and top-down, colour tables) and the QImage behind an
// HBITMAP. Platform code only.
#pragma once

#include "win/WinGdi.h"

#include <cstddef>

class QImage;

namespace win {

// Decodes a packed DIB (a BITMAPINFOHEADER or BITMAPCOREHEADER, the colour
// table, then the bits), as bitmap resources store it. Returns false on
// data that is truncated or of a kind not supported. bitsPerPixel receives
// the source depth when given.
bool decodeDib(const void* data, std::size_t size, QImage& image, int* bitsPerPixel = nullptr);
// Decodes the pixels of a packed DIB. rows limits the rows decoded (icon
// images store twice the height: the colour rows, then the mask); 0 takes
// the header's height. bitsEnd receives the offset just past the colour
// bits.
bool decodeDibPixels(const void* data, std::size_t size, int rows, QImage& image, int* bitsPerPixel,
                     std::size_t* bitsEnd);
// Decodes a .bmp file: a BITMAPFILEHEADER followed by a packed DIB.
bool decodeBmpFile(const void* data, std::size_t size, QImage& image, int* bitsPerPixel = nullptr);

// Replaces the classic greys (128, 192, 223) by the current shadow, face
// and light colours, as LR_LOADMAP3DCOLORS does.
void mapClassicGreys(QImage& image);

// The bytes of a resource; a null instance searches every module.
bool resourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, const BYTE*& data, std::size_t& size);

// The pixels behind a bitmap handle; null for null, stale or non-bitmap
// handles. The mutable form is for drawing into the bitmap.
const QImage* bitmapImage(HBITMAP bitmap);
QImage* mutableBitmapImage(HBITMAP bitmap);
// A new bitmap holding a copy of the image (32 bits per pixel).
HBITMAP createBitmapFromImage(const QImage& image);

}  // namespace win
