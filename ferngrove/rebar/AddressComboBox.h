// The address box in the rebar's third band: an editable drop-down list of
// the folders selected so far, most recent first. The folder bar fills it;
// choosing an entry takes the folder tree, and with it the file list, to
// that folder. Typed text does nothing by itself.
#pragma once

#include "app/StdAfx.h"

class CAddressComboBox : public CComboBox {
public:
    CAddressComboBox();
    ~CAddressComboBox() override;

protected:
    // The list is about to drop: the box makes room for it below the field.
    void OnDropDown();
    // An entry was chosen: the tree goes to its folder.
    void OnSelEndOk();

    DECLARE_MESSAGE_MAP()
};
