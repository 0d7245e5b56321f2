/*
 * Answers an information option on the given stream and returns an exit status, or nothing so that
 * normal start-up goes on. The argument scan picks one request, and the text then comes from a
 * string resource or the program's version record. The framework's resources must be registered
 * before that text is built, since the usage may be the framework's own string.
 */
#include "framework/InformationOptions.h"

#include "framework/CWinApp.h"
#include "framework/res/afxres.h"
#include "win/ResourceFormats.h"
#include "win/Win32.h"

#include <cstring>
#include <string>

namespace afx {
namespace {

enum class Request { None, Help, Version };

Request requestOf(int argc, char** argv)
{
    // The first match wins, so "--version --help" prints the version. Index 0 is skipped as the
    // program's name.
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0)
            return Request::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return Request::Version;
    }
    return Request::None;
}

std::string programName(char** argv)
{
    const char* path = argv[0] ? argv[0] : "";
    // "/usr/bin/demo" gives "demo"; a path without a slash is kept whole.
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::string loadString(UINT id)
{
    char buffer[2048];
    int length = ::LoadString(nullptr, id, buffer, int(sizeof buffer));
    return std::string(buffer, std::size_t(length > 0 ? length : 0));
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    // The search resumes behind the inserted text, so a program name containing "%1" is not
    // expanded again. An empty search text would loop forever.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The program's own usage string wins over the framework's, which
// describes the standard document forms.
std::string usageText(const std::string& program)
{
    return replaceAll(loadString(AFX_IDS_COMMAND_LINE_USAGE), "%1", program) + "\n";
}

// The version record is resource 1 of type RT_VERSION.
win::VersionInfo programVersion()
{
    HINSTANCE program = ::GetModuleHandle(nullptr);
    HRSRC resource = ::FindResource(program, MAKEINTRESOURCE(1), RT_VERSION);
    if (!resource)
        return {};
    const void* data = ::LockResource(::LoadResource(program, resource));
    return data ? win::parseVersionInfo(data, ::SizeofResource(program, resource)) : win::VersionInfo{};
}

std::string dotted(DWORD high, DWORD low)
{
    return std::to_string(HIWORD(high)) + '.' + std::to_string(LOWORD(high)) + '.' + std::to_string(HIWORD(low))
           + '.' + std::to_string(LOWORD(low));
}

// "<name> <version>" and the copyright line, as the version resource
// gives them; the file name and "unknown" stand in for what it lacks.
std::string versionText(const std::string& program)
{
    win::VersionInfo info = programVersion();
    std::string name = info.value("InternalName");
    std::string text = (name.empty() ? program : name) + ' '
                       + (info.hasFixedInfo ? dotted(info.fileVersionMS, info.fileVersionLS) : "unknown") + '\n';
    if (std::string copyright = info.value("LegalCopyright"); !copyright.empty())
        text += copyright + '\n';
    return text;
}

}  // namespace

std::optional<int> answerInformationOption(int argc, char** argv, std::FILE* out)
{
    // programName() reads argv[0], so an empty argument list must end as no request.
    Request request = argc > 0 ? requestOf(argc, argv) : Request::None;
    if (request == Request::None)
        return std::nullopt;
    AfxRegisterFrameworkResources();
    const std::string program = programName(argv);
    const std::string text = request == Request::Help ? usageText(program) : versionText(program);
    std::fputs(text.c_str(), out);
    // Buffered output may not fail until it is flushed, so the flush decides the status.
    return std::fflush(out) == 0 ? 0 : 1;
}

}  // namespace afx
