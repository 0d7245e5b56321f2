/*
 * Turns the program's arguments into a shell command, file and printer names and the embedding
 * flags. ParseCommandLineArgs sorts the arguments into options and plain text, then hands them in
 * order to the virtual ParseParam, which a derived class may override. The last call settles what
 * depends on the whole line.
 */
#include "framework/CCommandLineInfo.h"

#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

namespace {

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
bool sameNoCase(const char* a, const char* b) { return ::strcasecmp(a, b) == 0; }

}  // namespace

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew)
{
}

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last)
{
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    // Called for every argument, after it is stored, so the final one already counts when the
    // results are settled.
    ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(const char* param)
{
    // The shell's verbs are case-sensitive; the OLE switches are not.
    if (same(param, "pt")) {
        m_nShellCommand = FilePrintTo;
    } else if (same(param, "p")) {
        m_nShellCommand = FilePrint;
    } else if (sameNoCase(param, "Unregister") || sameNoCase(param, "Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (same(param, "dde")) {
        m_nShellCommand = FileDDE;
    } else if (sameNoCase(param, "Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (sameNoCase(param, "Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

// Order matters: "-pt a.txt P" stores P as the printer, but in "a.txt P -pt" P arrives before the
// command is FilePrintTo and is dropped.
void CCommandLineInfo::ParseParamNotFlag(const char* param)
{
    // The first plain argument is the document; "print to" takes the
    // printer, driver and port after it. Anything further is ignored.
    if (m_strFileName.IsEmpty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL last)
{
    if (!last)
        return;
    // Only the default command changes: "a.txt" alone becomes FileOpen, while "-p a.txt" stays
    // FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void ParseCommandLineArgs(CCommandLineInfo& info, int argc, char** argv)
{
    // Split into (text, is-option) first, so the final argument is known
    // even when a "--" separator comes last.
    std::vector<std::pair<const char*, bool>> params;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg)
            continue;
        if (!optionsEnded && same(arg, "--")) {
            optionsEnded = true;
            continue;
        }
        // For "-p" and "--p" the text passed on is "p"; a lone "-" fails the second test and stays
        // a file name.
        bool option = !optionsEnded && arg[0] == '-' && arg[1] != '\0';
        if (option)
            arg += arg[1] == '-' ? 2 : 1;
        params.emplace_back(arg, option);
    }
    // Without arguments ParseParam is never called, and the constructor's values stand: FileNew
    // with the splash shown.
    for (std::size_t i = 0; i < params.size(); ++i)
        info.ParseParam(params[i].first, params[i].second, i + 1 == params.size());
}
