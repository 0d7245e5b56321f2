// What the program was asked to do on its command line: the classic record
// and its rules. On POSIX an option begins with '-' or "--" ("-p" and
// "--p" are the same flag); a leading '/' is an absolute path, not an
// option. A lone "--" ends the options: every later argument is a file
// name, even one that begins with '-'. A lone "-" is a file name.
#pragma once

#include "framework/CString.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };

    CCommandLineInfo();
    virtual ~CCommandLineInfo() = default;

    // One argument; 'flag' tells that it was an option (its dashes removed),
    // 'last' that it is the final argument. Shell flags ("p", "pt", "dde")
    // compare exactly; the OLE flags ("Embedding", "Automation",
    // "Unregister", "Unregserver") without regard to case.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    int m_nShellCommand;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const char* param);
    void ParseParamNotFlag(const char* param);
    void ParseLast(BOOL last);
};

// Feeds argv[1..argc-1] to info.ParseParam as the framework does for
// CWinApp::ParseCommandLine. argv[0], the program, is skipped.
void ParseCommandLineArgs(CCommandLineInfo& info, int argc, char** argv);
