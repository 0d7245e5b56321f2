// A document: the data a template's frame and views show, with its title,
// path, modified flag and views. Opening and saving go through CFile and
// CArchive to Serialize; saving writes a temporary file beside the target
// and renames it over the target, so a failed save leaves the old file whole.
#pragma once

#include "framework/CCmdTarget.h"
#include "framework/CString.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

// An iteration position in a list of views, as the classic lists hand out.
using POSITION = const void*;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    // --- Title and path ---
    const CString& GetTitle() const { return m_strTitle; }
    // Also renames the frames that show the document.
    virtual void SetTitle(LPCTSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // The title becomes the file name; the path enters the recent-file list.
    virtual void SetPathName(LPCTSTR pathName, BOOL addToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // --- Views ---
    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& position) const;
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    virtual void OnChangedViewList();

    // --- Life cycle ---
    virtual void DeleteContents() {}
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR pathName);
    virtual BOOL OnSaveDocument(LPCTSTR pathName);
    virtual void OnCloseDocument();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    // Asks to save a modified document: Yes saves, No discards, Cancel
    // keeps it open (FALSE).
    virtual BOOL SaveModified();
    virtual void Serialize(CArchive& archive);
    virtual void ReportSaveLoadException(LPCTSTR pathName, CException* error, BOOL saving, UINT defaultPromptId);
    virtual CFile* GetFile(LPCTSTR fileName, UINT openFlags, CFileException* error);
    virtual void ReleaseFile(CFile* file, BOOL abort);

    // Saves under 'pathName', or asks for a name when it is null (Save As).
    // 'replace' makes the new name the document's.
    virtual BOOL DoSave(LPCTSTR pathName, BOOL replace = TRUE);
    virtual BOOL DoFileSave();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

protected:
    DECLARE_MESSAGE_MAP()
};
