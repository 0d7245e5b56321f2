// The pictures a view shows for image indexes of one image list, taken
// once and kept until the view shows another list or the list's images
// change (its generation moves on).
#pragma once

#include "win/WinTypes.h"

#include <QPixmap>
#include <QVariant>

#include <map>

namespace win {

class ImageListPixmaps {
public:
    // The picture of an image of a list; a null pixmap when the list has none.
    const QPixmap& pixmap(HIMAGELIST list, int image);
    // What a view shows for an image of a list: an icon when the image has a
    // sharp version, which it draws on high-density screens, else the kept
    // picture; nothing without a list, an image or a picture.
    QVariant decoration(HIMAGELIST list, int image);
    void clear();

private:
    std::map<int, QPixmap> m_pixmaps;
    HIMAGELIST m_list = nullptr;
    int m_generation = -1;  // the list's generation the pictures were taken at
};

}  // namespace win
