// A list control whose column header is drawn flat: no raised buttons,
// one thin separator line between the columns, and a sunken face while a
// column is pressed. Everything else is the list control's own.
#pragma once

#include "framework/CListCtrl.h"

class CTarnListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CTarnListCtrl)
public:
    CTarnListCtrl();
    ~CTarnListCtrl() override;

    // The header has the flat look (after the window is attached or made).
    BOOL IsHeaderFlat() const;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs);

    DECLARE_MESSAGE_MAP()

private:
    void flattenHeader();
};
