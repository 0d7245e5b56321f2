// A view whose window is a list-view control. GetListCtrl gives the same
// window through the list-control wrapper.
#pragma once

#include "framework/CCtrlView.h"
#include "framework/CListCtrl.h"

class CListView : public CCtrlView {
    DECLARE_DYNCREATE(CListView)
public:
    CListView();
    ~CListView() override;

    CListCtrl& GetListCtrl() const;

protected:
    void OnNcDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // A wrapper of the view's own window, never attached: the view stays
    // the window's object.
    mutable CListCtrl m_listCtrl;
};
