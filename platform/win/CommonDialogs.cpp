// The common dialogs on Qt: file dialogs through QFileDialog and message
// boxes through QMessageBox, behind the replaceable seam.
#include "win/CommonDialogs.h"

#include "win/QtModalRun.h"
#include "win/Win32.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win {
namespace {

// Answers the classic file and message box calls through a DialogSeam. GetOpenFileName and
// GetSaveFileName hand the OPENFILENAME to runFileDialog, which turns it into a FileDialogRequest,
// asks the seam, and writes the chosen path and its offsets back into the caller's buffers.
// dialogSeam picks who answers at each call: an installed seam first, then LoggedDialogs when a
// log path is set, else QtDialogs. Text is treated as UTF-8 on the way into Qt and on the way
// back.
QString qt(const std::string& s) { return QString::fromUtf8(s.c_str()); }

// Builds Qt's filter syntax, where patterns stand in parentheses separated by spaces and filters
// are joined by two semicolons. The pair "Text" and "*.txt;*.md" becomes "Text (*.txt *.md)".
QString filterText(const FileDialogRequest& request)
{
    QStringList parts;
    for (const auto& [description, patterns] : request.filters) {
        QString list = qt(patterns);
        list.replace(';', ' ');
        // The classic "*.*" means every file, with or without a dot.
        list.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        parts << qt(description) + QStringLiteral(" (") + list + QStringLiteral(")");
    }
    return parts.join(QStringLiteral(";;"));
}

class QtDialogs : public DialogSeam {
public:
    bool chooseFile(const FileDialogRequest& request, std::string& chosenPath) override
    {
        // Declared before the dialog because it supplies the parent widget; locals are destroyed
        // in reverse order, so the dialog is gone before run is.
        QtModalRun run(request.owner);
        QFileDialog dialog(run.parentWidget(), qt(request.title), qt(request.initialPath), filterText(request));
        dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // AnyFile accepts a name that does not exist yet, which saving needs.
        dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.overwritePrompt)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (run.exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        chosenPath = dialog.selectedFiles().constFirst().toUtf8().toStdString();
        return !chosenPath.empty();
    }

    bool chooseFolder(const FolderDialogRequest& request, std::string& chosenPath) override
    {
        QtModalRun run(request.owner);
        QFileDialog dialog(run.parentWidget(), qt(request.title), qt(request.initialPath));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (run.exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        chosenPath = dialog.selectedFiles().constFirst().toUtf8().toStdString();
        return !chosenPath.empty();
    }

    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override
    {
        QtModalRun run(owner);
        QMessageBox box(run.parentWidget());
        box.setWindowTitle(qt(caption));
        box.setText(qt(text));
        switch (type & MB_ICONMASK) {
        case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct Choice { QMessageBox::StandardButton button; int result; };
        std::vector<Choice> choices;
        // The order inside each list matters: entry 0 is the normal default button and entry 1 the
        // one MB_DEFBUTTON2 selects. LoggedDialogs::messageBox follows the same order, so change
        // both together.
        switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_ABORTRETRYIGNORE: choices = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}}; break;
        case MB_YESNOCANCEL: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
        case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
        case MB_RETRYCANCEL: choices = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
        default: choices = {{QMessageBox::Ok, IDOK}}; break;
        }
        QMessageBox::StandardButtons buttons;
        for (const Choice& c : choices)
            buttons |= c.button;
        box.setStandardButtons(buttons);
        std::size_t defaultIndex = (type & MB_DEFBUTTON2) ? 1 : 0;
        if (defaultIndex < choices.size())
            box.setDefaultButton(choices[defaultIndex].button);
        // The default button also has the focus, so Return answers with it.
        run.exec(box, box.defaultButton());
        // A run ended by quit counts as no click. NoButton matches no entry below, so control
        // falls to the last return.
        const QMessageBox::StandardButton clicked = run.endedByQuit() ? QMessageBox::NoButton : box.standardButton(box.clickedButton());
        for (const Choice& c : choices)
            if (c.button == clicked)
                return c.result;
        // Reached when no listed button was clicked. A plain OK box still reports IDOK; the others
        // report IDCANCEL, even MB_YESNO, which shows no Cancel button, so callers must expect
        // that value.
        return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    }
};

// With PLATFORM_DIALOG_LOG set, nobody is there to answer a dialog (a
// black-box test, a machine without a display): message boxes are written
// to that file ("-" for standard error) and answered with their default
// button, and file dialogs are cancelled.
class LoggedDialogs : public DialogSeam {
public:
    explicit LoggedDialogs(std::string path) : m_path(std::move(path)) {}

    bool chooseFile(const FileDialogRequest& request, std::string&) override
    {
        write(std::string(request.save ? "save-file-dialog: " : "open-file-dialog: ") + request.title);
        return false;
    }

    bool chooseFolder(const FolderDialogRequest& request, std::string&) override
    {
        write("folder-dialog: " + request.title);
        return false;
    }

    int messageBox(HWND, const std::string& text, const std::string& caption, UINT type) override
    {
        write("message-box: " + caption + ": " + text);
        bool second = (type & MB_DEFBUTTON2) != 0;
        switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
        case MB_ABORTRETRYIGNORE: return second ? IDRETRY : IDABORT;
        case MB_YESNOCANCEL: return second ? IDNO : IDYES;
        case MB_YESNO: return second ? IDNO : IDYES;
        case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
        default: return IDOK;
        }
    }

private:
    void write(const std::string& line)
    {
        // The file is opened for appending and closed again for each line, so earlier lines stay
        // and each one is flushed at once. If it cannot be opened the line is dropped, but the
        // dialog's answer stays the same.
        FILE* out = m_path == "-" ? stderr : std::fopen(m_path.c_str(), "a");
        if (!out)
            return;
        std::fprintf(out, "%s\n", line.c_str());
        if (out != stderr)
            std::fclose(out);
    }

    std::string m_path;
};

DialogSeam* g_seam = nullptr;

// Splits the classic filter list: pairs of NUL-terminated strings ending in
// an empty string.
std::vector<std::pair<std::string, std::string>> parseFilter(LPCSTR filter)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!filter)
        return pairs;
    while (*filter) {
        std::string description = filter;
        filter += description.size() + 1;
        // A description with no pattern string after it ends the list and is dropped:
        // "Text\0*.txt\0All\0\0" yields only the Text pair.
        if (!*filter)
            break;
        std::string patterns = filter;
        filter += patterns.size() + 1;
        pairs.emplace_back(description, patterns);
    }
    return pairs;
}

// Returns FALSE for a missing or zero-length path buffer, for a cancel and for a path that does
// not fit; in these cases the OPENFILENAME and its buffers are left unchanged.
BOOL runFileDialog(OPENFILENAME* ofn, bool save)
{
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return FALSE;
    FileDialogRequest request;
    request.owner = ofn->hwndOwner;
    request.save = save;
    request.title = ofn->lpstrTitle ? ofn->lpstrTitle : "";
    // lpstrFile is input as well as output: a name already in it wins over lpstrInitialDir. A
    // caller with no name to offer must therefore start the buffer with a NUL.
    request.initialPath = ofn->lpstrFile[0] ? ofn->lpstrFile : (ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "");
    request.filters = parseFilter(ofn->lpstrFilter);
    request.defaultExtension = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    request.fileMustExist = (ofn->Flags & OFN_FILEMUSTEXIST) != 0;
    request.overwritePrompt = (ofn->Flags & OFN_OVERWRITEPROMPT) != 0;
    std::string chosen;
    if (!dialogSeam().chooseFile(request, chosen))
        return FALSE;
    // The terminating NUL needs room too: with nMaxFile 260, a path of 259 bytes fits and one of
    // 260 fails.
    if (chosen.size() + 1 > ofn->nMaxFile)
        return FALSE;
    std::memcpy(ofn->lpstrFile, chosen.c_str(), chosen.size() + 1);
    // Offsets count bytes from the start of the path. For "/home/a/notes.txt" nameStart is 8, the
    // dot is at 13 and nFileExtension becomes 14.
    std::size_t slash = chosen.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    ofn->nFileOffset = WORD(nameStart);
    std::size_t dot = chosen.rfind('.');
    // The dot must come after the name's first character, so neither a dot in a folder name nor
    // the leading one of ".profile" starts an extension. Without an extension the offset points at
    // the terminating NUL.
    ofn->nFileExtension = WORD(dot != std::string::npos && dot > nameStart ? dot + 1 : chosen.size());
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string title = chosen.substr(nameStart);
        // Unlike the path, a title that is too long is cut to fit, with one byte kept for the NUL.
        std::size_t n = std::min<std::size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.data(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

}  // namespace

bool DialogSeam::chooseFolder(const FolderDialogRequest&, std::string&) { return false; }

bool chooseFolder(const FolderDialogRequest& request, std::string& chosenPath)
{
    return dialogSeam().chooseFolder(request, chosenPath);
}

DialogSeam* setDialogSeam(DialogSeam* seam) { return std::exchange(g_seam, seam); }

// The log path is read from the environment once, on the first call, so later changes to the
// variable have no effect. g_seam is tested on each call, so a seam can be swapped at run time. An
// empty variable counts as unset.
DialogSeam& dialogSeam()
{
    static QtDialogs qtDialogs;
    static const char* logPath = std::getenv("PLATFORM_DIALOG_LOG");
    static LoggedDialogs logged(logPath ? logPath : "");
    if (g_seam)
        return *g_seam;
    return logPath && *logPath ? static_cast<DialogSeam&>(logged) : qtDialogs;
}

}  // namespace win

BOOL GetOpenFileName(OPENFILENAME* ofn) { return win::runFileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return win::runFileDialog(ofn, true); }

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    return win::dialogSeam().messageBox(owner, text ? text : "", caption ? caption : "Error", type);
}
