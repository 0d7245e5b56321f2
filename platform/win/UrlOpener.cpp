#include "win/UrlOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace win {
namespace {

// The desktop's handler, through Qt: xdg-open's portal or the desktop
// services, which receive the URL as data, not as a command.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const std::string& url) override
    {
        QUrl target(QString::fromStdString(url));
        if (!target.isValid() || target.isEmpty())
            return false;
        return QDesktopServices::openUrl(target);
    }
};

DesktopUrlOpener& desktopOpener()
{
    static DesktopUrlOpener opener;
    return opener;
}

UrlOpener* g_installed = nullptr;

}  // namespace

UrlOpener* setUrlOpener(UrlOpener* opener)
{
    UrlOpener* previous = g_installed;
    g_installed = opener;
    return previous;
}

UrlOpener& urlOpener() { return g_installed ? *g_installed : desktopOpener(); }

bool openUrl(const std::string& url) { return !url.empty() && urlOpener().open(url); }

}  // namespace win
