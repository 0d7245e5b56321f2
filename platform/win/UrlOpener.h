// Opening a URL with the desktop's URL handler (browser, mail program,
// file manager). The URL goes to the handler as it is, never through a
// shell or a command line. Tests install their own opener to record what
// would have been opened.
#pragma once

#include <string>

namespace win {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the handler took the URL.
    virtual bool open(const std::string& url) = 0;
};

// Installs an opener (not owned) and returns the previous one; null
// restores the desktop's handler.
UrlOpener* setUrlOpener(UrlOpener* opener);
UrlOpener& urlOpener();

// Opens the URL with the installed opener; false when it was refused.
bool openUrl(const std::string& url);

}  // namespace win
