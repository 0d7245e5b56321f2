// Icons made from the desktop's theme keep the size of their image list on
// a screen of any density: ctest runs this at 200 % too, where Qt renders
// theme icons at twice the pixels unless asked not to.
#include "tarn/FileTypeCache.h"

#include "win/ImageList.h"

#include <QPixmap>
#include <gtest/gtest.h>

TEST(DenseScreenIcons, FileTypeImagesKeepTheirListsSize)
{
    FileTypeCache& cache = FileTypeCache::instance();
    const int folder = cache.typeOf("folder", true, 0).iconIndex;
    const int file = cache.typeOf("notes.txt", false, 0).iconIndex;
    for (HIMAGELIST list : {cache.smallImages(), cache.largeImages()}) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(list, &cx, &cy);
        for (int index : {folder, file}) {
            const QPixmap image = win::imageListPixmap(list, index);
            ASSERT_FALSE(image.isNull()) << index;
            EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(cx, cy)) << "drawn at the list's size";
        }
    }
}
