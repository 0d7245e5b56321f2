#include "win/ThemeIcons.h"

#include "win/Icon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace win {

std::string firstThemeIconName(const std::vector<std::string>& names)
{
    if (!qGuiApp)
        return std::string();
    for (const std::string& name : names)
        if (!name.empty() && QIcon::hasThemeIcon(QString::fromStdString(name)))
            return name;
    return std::string();
}

HICON themeIconAt(const std::string& name, int size)
{
    const QIcon icon = QIcon::fromTheme(QString::fromStdString(name));
    if (icon.isNull())
        return nullptr;
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    if (image.isNull())
        return nullptr;
    return createIconFromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace win
