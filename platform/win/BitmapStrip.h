// Cuts the images of a classic toolbar strip (images side by side, the
// strip's corner colour standing for transparency) into bitmaps of their
// own with that colour made fully transparent.
#pragma once

#include "win/WinTypes.h"

#include <optional>
#include <vector>

namespace win {

// The first `count` images of the strip, fewer when the strip holds fewer;
// nothing when the bitmap has no image. The caller owns the bitmaps.
std::optional<std::vector<HBITMAP>> cutBitmapStrip(HBITMAP strip, int width, int height, int count);

}  // namespace win
