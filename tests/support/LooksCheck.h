// Checks of how windows look, for the look tests of both programs: texts
// that do not fit their rectangles or the windows around them, and pixels
// of a text that are neither its colours nor a blend of them.
#pragma once

#include "support/AccessibleTree.h"

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>

#include <string>
#include <vector>

namespace testing_support {

// Every named text of ours (Qt's widgets draw their own) that is cut by the
// windows around it, or narrower (for wrapping statics, shorter) than its
// font needs, as one line each.
std::vector<std::string> clippedTexts(const AccessibleWalk& tree);

// The share of the pixels in 'area' that are neither 'back', 'fore' nor a
// blend of the two; sawText tells whether some pixel is mostly 'fore'.
double foreignShare(const QImage& image, const QRect& area, QColor back, QColor fore, bool& sawText);

// Puts one of the standard palettes ("light", "dark", "high-contrast") on
// the application for its lifetime and gives the old one back after.
class ScopedPalette {
public:
    explicit ScopedPalette(const char* name);
    ~ScopedPalette();
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

    // False for a name that is no standard palette; nothing changed then.
    bool applied() const { return m_applied; }

private:
    QPalette m_previous;
    bool m_applied = false;
};

}  // namespace testing_support
