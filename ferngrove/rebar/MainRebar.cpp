#include "rebar/MainRebar.h"

IMPLEMENT_DYNAMIC(CMainRebar, CCoolBar)

CMainRebar::CMainRebar() = default;

CMainRebar::~CMainRebar() = default;

// The bands are not built yet; an empty rebar is complete.
int CMainRebar::BuildBands()
{
    return 1;
}
