// The framework's extensions for programs (control bars and friends join
// here as they arrive).
#pragma once

#include "framework/afxwin.h"
