// The single-document template.
#pragma once

#include "framework/CDocTemplate.h"

// The template of a program with one document at a time: File New and
// File Open reuse the document and its frame and view.
class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
    ~CSingleDocTemplate() override;

    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& position) const override;
    void AddDocument(CDocument* doc) override;
    void RemoveDocument(CDocument* doc) override;
    void SetDefaultTitle(CDocument* doc) override;
    // Null opens a new (untitled) document.
    CDocument* OpenDocumentFile(LPCTSTR pathName, BOOL makeVisible = TRUE) override;

    CDocument* m_pOnlyDoc = nullptr;
};
