/*
 * Finds the home and desktop folders and shared data files, mostly through Qt, and returns them as
 * UTF-8 strings.
 */
#include "win/StandardPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace win {

std::string homeFolder()
{
    // A non-empty HOME takes precedence over Qt's own answer.
    const QByteArray home = qgetenv("HOME");
    return home.isEmpty() ? QDir::homePath().toStdString() : home.toStdString();
}

std::string desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

std::vector<std::string> sharedDataFiles(const std::string& relativePath)
{
    std::vector<std::string> paths;
    for (const QString& path :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QString::fromStdString(relativePath)))
        paths.push_back(path.toStdString());
    return paths;
}

}  // namespace win
