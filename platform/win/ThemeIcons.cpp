#include "win/ThemeIcons.h"

#include "win/DrawnIcons.h"
#include "win/Icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace win {

namespace {

// The icon's picture of size pixels, drawn for that many (a theme's own
// image of the size, where it has one).
QImage iconImageAt(const QIcon& icon, bool folder, int size)
{
    if (!icon.isNull()) {
        QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
        if (!image.isNull()) {
            image.setDevicePixelRatio(1.0);
            return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
    }
    return folder ? drawnFolderImage(size) : drawnPageImage(size);
}

}  // namespace

std::string firstThemeIconName(const std::vector<std::string>& names)
{
    if (!qGuiApp)
        return std::string();
    for (const std::string& name : names)
        if (!name.empty() && QIcon::hasThemeIcon(QString::fromStdString(name)))
            return name;
    return std::string();
}

HICON fileIcon(const std::string& themeName, bool folder, int size)
{
    const QIcon icon = themeName.empty() ? QIcon() : QIcon::fromTheme(QString::fromStdString(themeName));
    return createIconFromImages(iconImageAt(icon, folder, size), iconImageAt(icon, folder, 2 * size));
}

}  // namespace win
