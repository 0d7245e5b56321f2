// The framework headers every Knobwell source includes.
#pragma once

#include "framework/afxwin.h"
#include "framework/afxext.h"
#include "framework/afxcmn.h"
#include "tarn/Tarnlib.h"

#include "resource.h"
