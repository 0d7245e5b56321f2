// CSize lives beside CPoint, since each converts to the other.
#pragma once

#include "framework/CPoint.h"
