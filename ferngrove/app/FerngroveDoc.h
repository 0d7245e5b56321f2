// The document: it holds no data. It exists because the framework's
// document/view machinery creates and owns the frame and the view through it.
#pragma once

#include "app/StdAfx.h"

class CFerngroveDoc : public CDocument {
    DECLARE_DYNCREATE(CFerngroveDoc)

public:
    CFerngroveDoc();
    ~CFerngroveDoc() override;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    DECLARE_MESSAGE_MAP()
};
