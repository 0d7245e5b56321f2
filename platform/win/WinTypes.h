// The Win32 base types, handles and structures the programs are written
// against. Integer types keep their Win32 widths on every platform; handles
// are opaque values into generation-checked tables (see HandleTable.h).
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BOOL = int;
using BOOLEAN = BYTE;
using CHAR = char;
using WCHAR = char16_t;
using TCHAR = char;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = ULONG_PTR;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using HANDLE = void*;
using HRESULT = LONG;

// Many calls declared BOOL return other nonzero values, so test a result against zero rather than
// comparing it with TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Handles: a distinct pointer-sized type per kind so they do not mix.
#define DECLARE_WIN_HANDLE(name) \
    struct name##__ { int unused; }; \
    using name = name##__*
// Each use defines a separate struct and a pointer to it, so passing an HMENU where an HWND is
// expected fails to compile. HGDIOBJ is void* instead: fonts, pens and brushes convert to it
// implicitly, but the way back needs a cast.
DECLARE_WIN_HANDLE(HWND);
DECLARE_WIN_HANDLE(HMENU);
DECLARE_WIN_HANDLE(HICON);
DECLARE_WIN_HANDLE(HBITMAP);
DECLARE_WIN_HANDLE(HFONT);
DECLARE_WIN_HANDLE(HDC);
DECLARE_WIN_HANDLE(HBRUSH);
DECLARE_WIN_HANDLE(HPEN);
DECLARE_WIN_HANDLE(HRGN);
DECLARE_WIN_HANDLE(HACCEL);
DECLARE_WIN_HANDLE(HINSTANCE);
DECLARE_WIN_HANDLE(HRSRC);
DECLARE_WIN_HANDLE(HGLOBAL);
DECLARE_WIN_HANDLE(HKEY);
DECLARE_WIN_HANDLE(HPALETTE);
#undef DECLARE_WIN_HANDLE
using HCURSOR = HICON;
using HMODULE = HINSTANCE;
using HGDIOBJ = void*;
// Declared but not defined in this header, so the handle built on it can be passed around and
// compared here but not dereferenced.
struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;
struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// Word packing helpers as constexpr functions.
constexpr WORD LOWORD(DWORD_PTR v) { return WORD(v & 0xFFFF); }
// Takes bits 16 to 31, so the upper half of a 64-bit value is ignored.
constexpr WORD HIWORD(DWORD_PTR v) { return WORD((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return BYTE(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return BYTE((v >> 8) & 0xFF); }
// The high word is widened to DWORD before the shift, because a WORD would promote to signed int
// and could shift into its sign bit. The result may be negative: lo 5 and hi 0xFFFF give
// 0xFFFF0005, which is -65531.
constexpr LONG MAKELONG(WORD lo, WORD hi) { return LONG(DWORD(lo) | (DWORD(hi) << 16)); }
// Going through DWORD stops sign extension: on a 64-bit platform 0xFFFF0005 keeps zeros in its
// upper half. MAKELPARAM skips that step, so its upper half fills with ones. LOWORD and HIWORD
// read both alike.
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return WPARAM(DWORD(MAKELONG(lo, hi))); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(MAKELONG(lo, hi)); }
constexpr LRESULT MAKELRESULT(WORD lo, WORD hi) { return LRESULT(MAKELONG(lo, hi)); }
// The cast to SHORT restores the sign: a low word of 0xFFF6 gives -10, where LOWORD alone gives
// 65526. Coordinates left of or above the origin depend on this.
constexpr int GET_X_LPARAM(LPARAM lp) { return int(SHORT(LOWORD(DWORD_PTR(lp)))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return int(SHORT(HIWORD(DWORD_PTR(lp)))); }
// Red sits in the lowest byte, so RGB(255, 128, 0) is 0x000080FF. Each component keeps its low 8
// bits, so 256 becomes 0 rather than saturating.
constexpr COLORREF RGB(int r, int g, int b) { return COLORREF(BYTE(r) | (WORD(BYTE(g)) << 8) | (DWORD(BYTE(b)) << 16)); }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

// A numeric resource id disguised as a string pointer, and the test for it.
inline LPCSTR MAKEINTRESOURCE(UINT_PTR id) { return reinterpret_cast<LPCSTR>(id & 0xFFFF); }
// True when everything above the low 16 bits is zero, which includes a null pointer. Check for
// null separately where it has its own meaning, and run this test before reading the pointer as
// text.
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<UINT_PTR>(p) >> 16) == 0; }

struct POINT { LONG x; LONG y; };
struct SIZE { LONG cx; LONG cy; };
// Right and bottom lie just outside the area, so the width is right - left and the height bottom -
// top with no extra 1.
struct RECT { LONG left; LONG top; LONG right; LONG bottom; };
struct POINTS { SHORT x; SHORT y; };
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPSIZE = SIZE*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

// The size and position fields run cy, cx, y, x, the reverse of the CreateWindowEx arguments, so
// fill them by name. The style is signed here, so WS_POPUP, the top bit, makes it negative.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    // Extra bytes per window, reached through GetWindowLongPtr at offsets from 0. A slot for a
    // pointer needs sizeof(LONG_PTR) bytes, not 4.
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // May hold a system colour index plus one cast to HBRUSH instead of a real brush; the one
    // keeps colour index 0 distinct from null.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// WM_STYLECHANGING / WM_STYLECHANGED: the styles before and after.
struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};
using LPSTYLESTRUCT = STYLESTRUCT*;

struct NCCALCSIZE_PARAMS {
    // On entry the new window rectangle, the old window rectangle and the old client rectangle.
    // The handler writes the new client rectangle into the first.
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Notification structures begin with this header, so a handler reads the code first and then casts
// lParam to the larger type. Negative notification codes appear in the unsigned code field as
// large values.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct WINDOWPLACEMENT {
    // Set this to sizeof(WINDOWPLACEMENT) before handing the structure to either placement call.
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// Counts the terminator, so a face name has at most 31 characters.
constexpr int LF_FACESIZE = 32;
struct LOGFONT {
    // A negative height asks for the character height, a positive one for the cell height
    // including internal leading, and 0 for a default size.
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
using LPLOGFONT = LOGFONT*;

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// The ANSI non-client metrics block; callers size it by hand as 340 bytes.
struct NONCLIENTMETRICS {
    UINT cbSize;
    int iBorderWidth;
    int iScrollWidth;
    int iScrollHeight;
    int iCaptionWidth;
    int iCaptionHeight;
    LOGFONT lfCaptionFont;
    int iSmCaptionWidth;
    int iSmCaptionHeight;
    LOGFONT lfSmCaptionFont;
    int iMenuWidth;
    int iMenuHeight;
    LOGFONT lfMenuFont;
    LOGFONT lfStatusFont;
    LOGFONT lfMessageFont;
};
// The sum is 24 bytes for the first six fields, 5 * 60 for the fonts and 16 for the four int
// fields between them: 340. Changing LOGFONT or LF_FACESIZE breaks it.
static_assert(sizeof(NONCLIENTMETRICS) == 340, "NONCLIENTMETRICS keeps its classic size");

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    // GetIconInfo creates the mask and colour bitmaps for the caller, who must delete both. With
    // no colour bitmap, the mask is double height, with the AND half above the XOR half.
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

// One 64-bit count of 100-nanosecond steps since 1601, split in two. Join the halves before doing
// arithmetic, or a carry between them is lost.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};

// Callers size path buffers with this, terminator included. A single name in WIN32_FIND_DATA has
// its own smaller limit of 255 characters plus the terminator.
constexpr int MAX_PATH = 4096;

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    // The high half comes first. Widen it before shifting: high 1 and low 0 make 4294967296 bytes,
    // while a 32-bit shift by 32 is undefined.
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[256];
    CHAR cAlternateFileName[14];
};

// The attributes are bits that combine, so test them with a mask. FILE_ATTRIBUTE_NORMAL is the
// exception, meaningful when it stands alone.
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x0001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x0002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x0004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x0010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x0020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x0080;

// All bits set, not null, so a plain null check does not catch it. The reinterpret_cast is not
// allowed in a constant expression, which is why this is const and not constexpr.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(LONG_PTR(-1));
