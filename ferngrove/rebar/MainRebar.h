// The rebar along the top of the main window. Its bands (the menu bar, the
// flat toolbar and the address box) are built while the rebar is created.
#pragma once

#include "app/StdAfx.h"

class CMainRebar : public CCoolBar {
    DECLARE_DYNAMIC(CMainRebar)

public:
    CMainRebar();
    ~CMainRebar() override;

protected:
    int BuildBands() override;
};
