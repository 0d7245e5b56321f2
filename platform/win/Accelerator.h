// Accelerator tables: lists of key-to-command entries behind an HACCEL,
// loaded from RT_ACCELERATOR resources or built from ACCEL arrays, and
// applied to keyboard messages by TranslateAccelerator.
#pragma once

#include "win/WinTypes.h"

#include <cstddef>
#include <vector>

namespace win {

// The entries behind a table; null for null or stale handles.
const std::vector<ACCEL>* acceleratorEntries(HACCEL table);

// Parses an RT_ACCELERATOR resource (8-byte entries, 0x80 in the flags of
// the last). Empty when the data is malformed.
std::vector<ACCEL> parseAcceleratorResource(const void* data, std::size_t size);

// The entry that a keyboard message matches, or null. Modifier state comes
// from GetKeyState; a WM_SYSKEYDOWN with the Alt bit set in lParam counts as Alt down.
const ACCEL* matchAccelerator(const std::vector<ACCEL>& entries, const MSG& msg);

}  // namespace win
