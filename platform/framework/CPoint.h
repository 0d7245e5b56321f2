// The classic point value: a POINT with arithmetic. CSize and CRect
// complete the trio; all three are plain values over the Win32 structs.
#pragma once

#include "win/WinTypes.h"

class CSize;
class CRect;

// Adds no fields to POINT, so its address can be passed wherever Win32 wants a POINT pointer.
class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int initX, int initY) : POINT{initX, initY} {}
    CPoint(POINT p) : POINT(p) {}
    inline CPoint(SIZE s);
    // The classic packed form: x in the low word, y in the high word.
    explicit CPoint(LPARAM packed) : POINT{SHORT(LOWORD(DWORD_PTR(packed))), SHORT(HIWORD(DWORD_PTR(packed)))} {}

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT p) { Offset(p.x, p.y); }
    inline void Offset(SIZE s);
    void SetPoint(int newX, int newY) { x = newX; y = newY; }

    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    // The compound operators return nothing, so they cannot be chained or used inside a larger
    // expression.
    void operator+=(SIZE s) { x += s.cx; y += s.cy; }
    void operator-=(SIZE s) { x -= s.cx; y -= s.cy; }
    void operator+=(POINT p) { x += p.x; y += p.y; }
    void operator-=(POINT p) { x -= p.x; y -= p.y; }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // The difference of two points is a distance, hence a size. The body comes after CSize because
    // it returns one by value.
    inline CSize operator-(POINT p) const;
};

// Negative extents are allowed: nothing here clamps or normalises them, so a difference of points
// keeps its direction.
class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int initCX, int initCY) : SIZE{initCX, initCY} {}
    CSize(SIZE s) : SIZE(s) {}
    // Takes the point as its distance from the origin.
    CSize(POINT p) : SIZE{p.x, p.y} {}
    // Width is the low word and height the high word, both read as signed: 0xFFFE0003 gives 3 by
    // -2.
    explicit CSize(DWORD packed) : SIZE{SHORT(LOWORD(packed)), SHORT(HIWORD(packed))} {}

    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    void operator+=(SIZE s) { cx += s.cx; cy += s.cy; }
    void operator-=(SIZE s) { cx -= s.cx; cy -= s.cy; }
    void SetSize(int newCx, int newCy) { cx = newCx; cy = newCy; }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    // Lets the size stand on the left: CSize(2, 3) + CPoint(10, 10) is the point (12, 13).
    CPoint operator+(POINT p) const { return CPoint(cx + p.x, cy + p.y); }
    // Subtracts the point from the size, not the reverse: CSize(10, 10) - CPoint(3, 4) is (7, 6).
    CPoint operator-(POINT p) const { return CPoint(cx - p.x, cy - p.y); }
};

inline CPoint::CPoint(SIZE s) : POINT{s.cx, s.cy} {}
inline void CPoint::Offset(SIZE s) { Offset(s.cx, s.cy); }
inline CSize CPoint::operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
