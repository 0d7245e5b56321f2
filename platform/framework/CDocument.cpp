#include "framework/CDocument.h"

#include "framework/CArchive.h"
#include "framework/CDocTemplate.h"
#include "framework/CFile.h"
#include "framework/CFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/res/afxres.h"
#include "win/CommonDialogs.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

CString absolutePath(LPCTSTR path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
    return error ? CString(path) : CString(full.lexically_normal().string());
}

CString fileNamePart(const CString& path) { return path.Mid(path.ReverseFind('/') + 1); }

// The file a save replaces: a symbolic link is followed, so the link stays.
std::string saveTarget(const CString& pathName)
{
    std::error_code error;
    const std::filesystem::path path(pathName.str());
    if (std::filesystem::is_symlink(path, error)) {
        const auto target = std::filesystem::canonical(path, error);
        if (!error)
            return target.string();
    }
    return pathName.str();
}

// A document is a regular file. Anything else (a FIFO, socket, device or
// folder) is refused without reading or writing it.
bool isRegularFile(const CFile& file)
{
    struct stat info {};
    return ::fstat(file.m_hFile, &info) == 0 && S_ISREG(info.st_mode);
}

// What stands at the save target must be a regular file, or nothing (a new
// file): the rename would replace a FIFO, socket or device node with a
// regular file, and a link that leads nowhere with a file in its place.
// errno-style cause, 0 when the target may be replaced.
int refusedSaveTarget(const std::string& target)
{
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISREG(info.st_mode))
        return 0;
    return S_ISDIR(info.st_mode) ? EISDIR : EACCES;
}

// Creates an empty temporary file beside the target; empty on failure.
std::string createTemporaryBeside(const std::string& target)
{
    const std::filesystem::path path(target);
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return {};
    // The new file keeps the old one's permissions; a new one gets the
    // usual rw for everyone the umask allows.
    struct stat old {};
    mode_t mode = 0666;
    if (::stat(target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    return pattern;
}

}  // namespace

CDocument::~CDocument()
{
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    m_viewList.clear();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

// --- Title and path ---

void CDocument::SetTitle(LPCTSTR title)
{
    m_strTitle = title;
    for (CView* view : m_viewList)
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCTSTR pathName, BOOL addToMRU)
{
    m_strPathName = absolutePath(pathName);
    m_bEmbedded = FALSE;
    SetTitle(fileNamePart(m_strPathName));
    if (addToMRU)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
}

// --- Views ---

void CDocument::AddView(CView* view)
{
    m_viewList.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    for (auto it = m_viewList.begin(); it != m_viewList.end(); ++it) {
        if (*it == view) {
            m_viewList.erase(it);
            view->m_pDocument = nullptr;
            OnChangedViewList();
            return;
        }
    }
}

// A position is the index of the next view plus one; null ends the list.
POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t(1));
}

CView* CDocument::GetNextView(POSITION& position) const
{
    const std::size_t index = std::size_t(reinterpret_cast<std::uintptr_t>(position)) - 1;
    if (index >= m_viewList.size()) {
        position = nullptr;
        return nullptr;
    }
    position = index + 1 < m_viewList.size() ? reinterpret_cast<POSITION>(std::uintptr_t(index + 2)) : nullptr;
    return m_viewList[index];
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

void CDocument::OnChangedViewList()
{
    // A document whose last view went away closes.
    if (m_bAutoDelete && m_viewList.empty())
        OnCloseDocument();
}

// --- Life cycle ---

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CFile* CDocument::GetFile(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    auto* file = new CFile;
    if (!file->Open(fileName, openFlags, error)) {
        delete file;
        return nullptr;
    }
    return file;
}

void CDocument::ReleaseFile(CFile* file, BOOL abort)
{
    if (abort)
        file->Abort();
    else
        file->Close();
    delete file;
}

void CDocument::ReportSaveLoadException(LPCTSTR, CException*, BOOL, UINT defaultPromptId)
{
    AfxMessageBox(defaultPromptId, MB_ICONEXCLAMATION);
}

BOOL CDocument::OnOpenDocument(LPCTSTR pathName)
{
    CFileException fileError;
    CFile* file = GetFile(pathName, CFile::modeRead | CFile::shareDenyWrite, &fileError);
    if (!file) {
        ReportSaveLoadException(pathName, &fileError, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    if (!isRegularFile(*file)) {
        ReleaseFile(file, TRUE);
        CFileException notAFile(CFileException::accessDenied, EINVAL, pathName);
        ReportSaveLoadException(pathName, &notAFile, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag();  // dirty while loading
    try {
        CArchive archive(file, CArchive::load | CArchive::bNoFlushOnDelete);
        archive.m_pDocument = this;
        if (file->GetLength() != 0)
            Serialize(archive);
        archive.Close();
    } catch (CException* error) {
        ReleaseFile(file, TRUE);
        DeleteContents();
        ReportSaveLoadException(pathName, error, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        error->Delete();
        return FALSE;
    }
    ReleaseFile(file, FALSE);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR pathName)
{
    // Everything is written to a temporary file first; only a complete
    // write replaces the target, by a rename, so a failure anywhere
    // leaves the old file as it was.
    const std::string target = saveTarget(CString(pathName));
    if (const int refused = refusedSaveTarget(target)) {
        CFileException refusal(CFileException::ErrnoToException(refused), refused, pathName);
        ReportSaveLoadException(pathName, &refusal, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    const std::string temporary = createTemporaryBeside(target);
    CFileException fileError(CFileException::generic, errno, pathName);
    CFile* file = temporary.empty()
                      ? nullptr
                      : GetFile(temporary.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fileError);
    if (!file) {
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        ReportSaveLoadException(pathName, &fileError, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        CArchive archive(file, CArchive::store | CArchive::bNoFlushOnDelete);
        archive.m_pDocument = this;
        Serialize(archive);
        archive.Close();
        file->Flush();
    } catch (CException* error) {
        ReleaseFile(file, TRUE);
        ::unlink(temporary.c_str());
        ReportSaveLoadException(pathName, error, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        error->Delete();
        return FALSE;
    }
    ReleaseFile(file, FALSE);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        CFileException renameError(CFileException::ErrnoToException(errno), errno, pathName);
        ReportSaveLoadException(pathName, &renameError, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Closing the frames destroys the views, which must not delete the
    // document on the way.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        else if (view->m_hWnd)
            view->DestroyWindow();
        // A view without a window leaves the list by hand.
        if (!m_viewList.empty() && m_viewList.front() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : fileNamePart(m_strPathName);
    if (name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

void CDocument::Serialize(CArchive&) {}

BOOL CDocument::DoSave(LPCTSTR pathName, BOOL replace)
{
    CString newName = pathName ? CString(pathName) : CString();
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (replace && newName.IsEmpty()) {
            // A name from the title, cut at characters a file name should not hold.
            newName = m_strTitle;
            const int bad = newName.FindOneOf(" #%;/\\");
            if (bad != -1)
                newName = newName.Left(bad);
            CString extension;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(extension, CDocTemplate::filterExt) &&
                !extension.IsEmpty())
                newName += extension;
        }
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY,
                                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, m_pDocTemplate))
            return FALSE;
    }
    // A failed save wrote nothing over the target, so there is nothing to remove.
    if (!OnSaveDocument(newName))
        return FALSE;
    if (replace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    // Without a writable file of its own, the document asks for a name.
    if (m_strPathName.IsEmpty() || ::access(m_strPathName, W_OK) != 0)
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
