// The docking "All Folders" bar. It will hold the shell's folder tree.
#pragma once

#include "app/StdAfx.h"

class CFileViewBar : public CTarnExplorerBar {
    DECLARE_DYNAMIC(CFileViewBar)

public:
    CFileViewBar();
    ~CFileViewBar() override;
};
