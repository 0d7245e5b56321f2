/*
 * Implements the string's operations on one std::string, m_str, with int lengths and indexes
 * outside. Null text arguments pass through orEmpty and count as empty text, and out-of-range
 * positions are clamped or refused rather than handed to std::string, which would throw. Most
 * editing calls change m_str in place, while Replace on text and FormatV build a separate result
 * and move it in. Lengths count bytes and may include embedded NULs, but calls that take an
 * LPCTSTR see its text only up to the first NUL.
 */
#include "framework/CString.h"

#include "win/Win32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char* whiteSpace = " \t\r\n\v\f";

// Plain range tests keep the result independent of the locale and leave the bytes of multi-byte
// UTF-8 characters alone.
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

const char* orEmpty(LPCTSTR text) { return text ? text : ""; }

// std::clamp needs a length of at least 0, which callers ensure by clamping the start before the
// remaining length is worked out.
int clampIndex(int index, int length) { return std::clamp(index, 0, length); }

}  // namespace

CString::CString(LPCTSTR text)
{
    // A resource id is a small integer in a pointer's place and must not be read as text. Null is
    // tested first because it would pass for an id too; a failed load leaves the string empty.
    if (text && IS_INTRESOURCE(text))
        LoadString(UINT(reinterpret_cast<UINT_PTR>(text)));
    else if (text)
        m_str = text;
}

// Copies exactly 'length' bytes without looking for a terminator, so the caller must have that
// many readable. Embedded NULs are kept.
CString::CString(LPCTSTR text, int length)
{
    if (text && length > 0)
        m_str.assign(text, std::size_t(length));
}

CString::CString(TCHAR ch, int repeat)
{
    if (repeat > 0)
        m_str.assign(std::size_t(repeat), ch);
}

CString::CString(const std::string& text) : m_str(text) {}

CString::CString(std::string&& text) noexcept : m_str(std::move(text)) {}

CString& CString::operator=(LPCTSTR text)
{
    // 'text' may point into this string, so build the copy first.
    m_str = std::string(orEmpty(text));
    return *this;
}

CString& CString::operator=(TCHAR ch)
{
    m_str.assign(1, ch);
    return *this;
}

TCHAR CString::GetAt(int index) const
{
    // Any index outside the text reads as '\0', including GetLength() itself, so scanning up to
    // the terminator works.
    return (index >= 0 && index < GetLength()) ? m_str[std::size_t(index)] : '\0';
}

void CString::SetAt(int index, TCHAR ch)
{
    if (index >= 0 && index < GetLength())
        m_str[std::size_t(index)] = ch;
}

CString& CString::operator+=(const CString& text)
{
    m_str += text.m_str;
    return *this;
}

CString& CString::operator+=(LPCTSTR text)
{
    // The temporary copy keeps the source intact while m_str grows, even when 'text' points into
    // this string.
    m_str += std::string(orEmpty(text));
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    m_str += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
CString operator+(const CString& a, LPCTSTR b) { return CString(a.m_str + orEmpty(b)); }
CString operator+(LPCTSTR a, const CString& b) { return CString(orEmpty(a) + b.m_str); }
CString operator+(const CString& a, TCHAR b) { return CString(a.m_str + b); }
CString operator+(TCHAR a, const CString& b) { return CString(a + b.m_str); }

int CString::Compare(LPCTSTR text) const
{
    // strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
    int result = std::strcmp(m_str.c_str(), orEmpty(text));
    return (result > 0) - (result < 0);
}

int CString::CompareNoCase(LPCTSTR text) const
{
    // Compares as unsigned bytes, as strcmp does, so bytes above 127 sort after ASCII. Letters are
    // lowered first, which puts "_" (95) before "A" (compared as 97), while Compare puts it after
    // (65).
    const auto* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const auto* b = reinterpret_cast<const unsigned char*>(orEmpty(text));
    for (;; ++a, ++b) {
        int ca = static_cast<unsigned char>(asciiLower(char(*a)));
        int cb = static_cast<unsigned char>(asciiLower(char(*b)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both bytes are equal here, so a zero means both strings ended together; if just one
        // ends, the test above has already returned.
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    // The start is clamped first because the count's limit depends on it. Mid(3, 10) of "hello"
    // keeps 3, cuts the count to 2 and gives "lo"; a negative start becomes 0 without shortening
    // the count.
    first = clampIndex(first, GetLength());
    count = clampIndex(count, GetLength() - first);
    return CString(m_str.substr(std::size_t(first), std::size_t(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const
{
    count = clampIndex(count, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCTSTR charSet) const
{
    // When every character is in the set, n is npos and substr returns the whole string. An empty
    // set gives an empty result.
    std::size_t n = m_str.find_first_not_of(orEmpty(charSet));
    return CString(m_str.substr(0, n));
}

CString CString::SpanExcluding(LPCTSTR charSet) const
{
    // The reverse of the case above: an empty set, or no match, returns the whole string.
    std::size_t n = m_str.find_first_of(orEmpty(charSet));
    return CString(m_str.substr(0, n));
}

int CString::Find(TCHAR ch) const { return Find(ch, 0); }

int CString::Find(TCHAR ch, int start) const
{
    // Starting at the end is refused here, since no character is left to find.
    if (start < 0 || start >= GetLength())
        return -1;
    std::size_t at = m_str.find(ch, std::size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::Find(LPCTSTR sub) const { return Find(sub, 0); }

int CString::Find(LPCTSTR sub, int start) const
{
    // Unlike the character search, a start equal to the length is allowed: empty text is found
    // there, and the result is the length.
    if (start < 0 || start > GetLength())
        return -1;
    std::size_t at = m_str.find(orEmpty(sub), std::size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::ReverseFind(TCHAR ch) const
{
    std::size_t at = m_str.rfind(ch);
    return at == std::string::npos ? -1 : int(at);
}

int CString::FindOneOf(LPCTSTR charSet) const
{
    std::size_t at = m_str.find_first_of(orEmpty(charSet));
    return at == std::string::npos ? -1 : int(at);
}

int CString::Replace(TCHAR oldCh, TCHAR newCh)
{
    int count = 0;
    for (char& c : m_str) {
        if (c == oldCh) {
            c = newCh;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCTSTR oldText, LPCTSTR newText)
{
    // Both arguments are copied because they may point into this string, whose buffer is replaced
    // below.
    const std::string from(orEmpty(oldText));
    const std::string to(orEmpty(newText));
    // Empty text matches at every position without moving 'pos' forward, so the loop would never
    // end.
    if (from.empty())
        return 0;
    std::string result;
    int count = 0;
    std::size_t pos = 0;
    // The search runs over the old text, so inserted text is not searched again: replacing "a" by
    // "aa" in "aaa" gives six letters and a count of 3.
    for (std::size_t at; (at = m_str.find(from, pos)) != std::string::npos; pos = at + from.size()) {
        result.append(m_str, pos, at - pos);
        result += to;
        ++count;
    }
    if (count > 0) {
        // Adds the text after the last match. With no match at all, m_str is left untouched.
        result.append(m_str, pos, std::string::npos);
        m_str = std::move(result);
    }
    return count;
}

int CString::Remove(TCHAR ch)
{
    std::size_t before = m_str.size();
    std::erase(m_str, ch);
    return int(before - m_str.size());
}

int CString::Insert(int index, TCHAR ch)
{
    m_str.insert(std::size_t(clampIndex(index, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCTSTR text)
{
    m_str.insert(std::size_t(clampIndex(index, GetLength())), std::string(orEmpty(text)));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A count past the end removes up to the end: Delete(4, 10) on "abcdef" leaves "abcd" and
    // returns 4. A bad index changes nothing.
    if (index >= 0 && index < GetLength() && count > 0)
        m_str.erase(std::size_t(index), std::size_t(count));
    return GetLength();
}

CString& CString::MakeUpper()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), asciiUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), asciiLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

CString& CString::TrimLeft() { return TrimLeft(whiteSpace); }

// The character becomes a one-letter set. '\0' makes that set empty, so nothing is trimmed.
CString& CString::TrimLeft(TCHAR ch) { return TrimLeft(std::string(1, ch).c_str()); }

CString& CString::TrimLeft(LPCTSTR chars)
{
    // If all characters are to be trimmed the search gives npos, which min turns into the full
    // size, emptying the string.
    m_str.erase(0, std::min(m_str.find_first_not_of(orEmpty(chars)), m_str.size()));
    return *this;
}

CString& CString::TrimRight() { return TrimRight(whiteSpace); }

CString& CString::TrimRight(TCHAR ch) { return TrimRight(std::string(1, ch).c_str()); }

CString& CString::TrimRight(LPCTSTR chars)
{
    std::size_t last = m_str.find_last_not_of(orEmpty(chars));
    // Cuts behind the last character to keep: for "ab  " that is index 1, so erasing starts at 2.
    // With nothing to keep it starts at 0.
    m_str.erase(last == std::string::npos ? 0 : last + 1);
    return *this;
}

void CString::Format(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::Format(UINT formatId, ...)
{
    CString format;
    // Without the resource the string keeps its old value.
    if (!format.LoadString(formatId))
        return;
    va_list args;
    va_start(args, formatId);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    FormatV(format, args);
#pragma GCC diagnostic pop
    va_end(args);
}

void CString::FormatV(LPCTSTR format, va_list args)
{
    va_list measure;
    // The measuring call uses up the argument list it is given, so it gets a copy and 'args' stays
    // fresh for the real one.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, orEmpty(format), measure);
    va_end(measure);
    // A negative length reports a formatting error; the string ends up empty.
    if (length < 0) {
        m_str.clear();
        return;
    }
    // vsnprintf also writes a terminator, so the buffer has one byte more, dropped again
    // afterwards: "42" needs 3 bytes and ends with length 2. Writing to a separate buffer lets an
    // argument point into this string.
    std::string result(std::size_t(length) + 1, '\0');
    std::vsnprintf(result.data(), result.size(), orEmpty(format), args);
    result.resize(std::size_t(length));
    m_str = std::move(result);
}

BOOL CString::LoadString(UINT id)
{
    // LoadString truncates to the buffer; grow until the text fits.
    std::vector<char> buffer(256);
    for (;;) {
        int length = ::LoadString(nullptr, id, buffer.data(), int(buffer.size()));
        // An empty resource string also returns 0, so it counts as missing.
        if (length <= 0)
            return FALSE;
        // A result that fills the buffer may have been cut short. With 256 bytes, 254 characters
        // are accepted, while 255 lead to another try with 512.
        if (length < int(buffer.size()) - 1) {
            m_str.assign(buffer.data(), std::size_t(length));
            return TRUE;
        }
        buffer.resize(buffer.size() * 2);
    }
}

LPTSTR CString::GetBuffer(int minLength)
{
    // Raises GetLength() to minLength until ReleaseBuffer sets the real length, so the two calls
    // belong together. The pointer holds only until the string is next changed.
    if (minLength > GetLength())
        m_str.resize(std::size_t(minLength), '\0');
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = int(std::strlen(m_str.c_str()));
    // Can only shorten the text; a length beyond the present one is cut to it.
    m_str.resize(std::size_t(std::min(newLength, GetLength())));
}

LPTSTR CString::GetBufferSetLength(int newLength)
{
    m_str.resize(std::size_t(std::max(newLength, 0)), '\0');
    return m_str.data();
}

// Compares all bytes, including any after an embedded NUL, and so agrees with the std::hash
// specialization. The other comparisons, apart from the matching !=, go through Compare and stop
// at the first NUL.
bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCTSTR b) { return !(a == b); }
bool operator!=(LPCTSTR a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCTSTR b) { return a.Compare(b) < 0; }
// With the plain text on the left, the operands are swapped and the test is mirrored: a < b is
// asked as b > a.
bool operator<(LPCTSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, LPCTSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCTSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator<=(const CString& a, LPCTSTR b) { return a.Compare(b) <= 0; }
bool operator<=(LPCTSTR a, const CString& b) { return b.Compare(a) >= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
bool operator>=(const CString& a, LPCTSTR b) { return a.Compare(b) >= 0; }
bool operator>=(LPCTSTR a, const CString& b) { return b.Compare(a) <= 0; }

BOOL AfxExtractSubString(CString& out, LPCTSTR full, int index, TCHAR separator)
{
    // Cleared before 'full' is read, so 'full' must not point into 'out'.
    out.Empty();
    if (!full || index < 0)
        return FALSE;
    const char* start = full;
    // Each pass skips one field and its separator. For "a\nb\nc" and index 1, start lands on "b"
    // and the next separator ends the field.
    for (; index > 0; --index) {
        start = std::strchr(start, separator);
        if (!start)
            return FALSE;
        ++start;
    }
    // The last field has no separator behind it and runs to the terminator. Text that ends in a
    // separator has an empty last field, which still returns TRUE.
    const char* stop = std::strchr(start, separator);
    out = CString(start, stop ? int(stop - start) : int(std::strlen(start)));
    return TRUE;
}
