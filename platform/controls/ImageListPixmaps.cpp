/*
 * Keeps the pictures of one image list by index; a view that alternates between two lists takes
 * them anew at every change.
 */
#include "controls/ImageListPixmaps.h"

#include "win/ImageList.h"

#include <QIcon>

namespace win {

const QPixmap& ImageListPixmaps::pixmap(HIMAGELIST list, int image)
{
    int generation = imageListGeneration(list);
    if (list != m_list || generation != m_generation) {
        m_pixmaps.clear();
        m_list = list;
        m_generation = generation;
    }
    auto it = m_pixmaps.find(image);
    if (it == m_pixmaps.end())
        it = m_pixmaps.emplace(image, imageListPixmap(list, image)).first;
    // The reference points into the map, so it holds until clear() or a call with another list or
    // generation empties it.
    return it->second;
}

QVariant ImageListPixmaps::decoration(HIMAGELIST list, int image)
{
    if (!list || image < 0)
        return {};
    if (imageListHasSharpImage(list, image))
        return imageListIcon(list, image);
    const QPixmap& picture = pixmap(list, image);
    if (picture.isNull())
        return {};
    return picture;
}

void ImageListPixmaps::clear()
{
    m_pixmaps.clear();
    m_list = nullptr;
    m_generation = -1;
}

}  // namespace win
