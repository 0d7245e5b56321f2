// The application's list of document templates and the commands that pick
// one: File New, File Open (with the file dialog), opening a path.
#pragma once

#include "framework/CObject.h"
#include "framework/CString.h"

#include <vector>

class CDocTemplate;
class CDocument;

class CDocManager : public CObject {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager() = default;
    // Deletes the templates (which close their documents first).
    ~CDocManager() override;

    virtual void AddDocTemplate(CDocTemplate* docTemplate);
    int GetDocTemplateCount() const { return int(m_templateList.size()); }
    CDocTemplate* GetDocTemplate(int index) const { return m_templateList[std::size_t(index)]; }
    int GetOpenDocumentCount() const;

    virtual void OnFileNew();
    virtual void OnFileOpen();
    // The file dialog: fileName holds the initial and then the chosen path.
    // 'openFile' chooses between the Open and the Save As dialog; FALSE on cancel.
    virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFile,
                                  CDocTemplate* docTemplate);
    virtual CDocument* OpenDocumentFile(LPCTSTR fileName);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

    std::vector<CDocTemplate*> m_templateList;
};
