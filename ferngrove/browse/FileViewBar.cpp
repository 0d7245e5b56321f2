#include "browse/FileViewBar.h"

IMPLEMENT_DYNAMIC(CFileViewBar, CTarnExplorerBar)

CFileViewBar::CFileViewBar() = default;

CFileViewBar::~CFileViewBar() = default;
