// The rebar along the top of the main window. Its three bands, each on a
// row of its own, hold the menu bar, the flat toolbar with its labels and
// drop-down arrows, and the address box; they are built while the rebar
// window is created.
#pragma once

#include "app/StdAfx.h"
#include "rebar/AddressComboBox.h"

class CMainRebar : public CCoolBar {
    DECLARE_DYNAMIC(CMainRebar)

public:
    CMainRebar();
    ~CMainRebar() override;

    CFlatToolBar m_wndToolBar;
    CMenuBar m_wndMenuBar;
    CAddressComboBox m_wndAddressBox;

protected:
    int BuildBands() override;
};
