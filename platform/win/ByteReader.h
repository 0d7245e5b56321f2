// A bounds-checked little-endian cursor over resource bytes. Every read past
// the end fails and latches the reader into a failed state, so a parser can
// read a whole record and test ok() once instead of checking each field.
#pragma once

#include "win/WinTypes.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace win {

class ByteReader {
public:
    ByteReader(const void* data, std::size_t size)
        : m_data(static_cast<const BYTE*>(data)), m_size(data ? size : 0)
    {
    }

    bool ok() const { return !m_failed; }
    void fail() { m_failed = true; }
    std::size_t offset() const { return m_offset; }
    std::size_t size() const { return m_size; }
    std::size_t remaining() const { return m_failed ? 0 : m_size - m_offset; }
    bool atEnd() const { return remaining() == 0; }
    const BYTE* data() const { return m_data; }
    const BYTE* current() const { return m_data + m_offset; }

    BYTE byte() { return BYTE(readLittleEndian(1)); }
    WORD word() { return WORD(readLittleEndian(2)); }
    DWORD dword() { return DWORD(readLittleEndian(4)); }
    SHORT shortValue() { return SHORT(word()); }

    // Moves the cursor; a target outside the data fails the reader.
    void seek(std::size_t offset)
    {
        if (offset > m_size)
            m_failed = true;
        else if (!m_failed)
            m_offset = offset;
    }
    void skip(std::size_t count) { seek(m_offset + count); }

    // Pads like align() but stops at the end instead of failing: some
    // formats leave out the padding after their last record.
    void alignWithin(std::size_t alignment)
    {
        std::size_t rest = m_offset % alignment;
        if (rest != 0 && !m_failed)
            m_offset = std::min(m_size, m_offset + alignment - rest);
    }

    // Pads to the next multiple of alignment, relative to the data's start.
    void align(std::size_t alignment)
    {
        std::size_t rest = m_offset % alignment;
        if (rest != 0)
            skip(alignment - rest);
    }

    // Reads a NUL-terminated UTF-16 string and returns it as UTF-8. A string
    // that runs off the end fails the reader.
    std::string utf16z()
    {
        std::u16string text;
        for (;;) {
            WORD unit = word();
            if (!ok() || unit == 0)
                break;
            text.push_back(char16_t(unit));
        }
        return toUtf8(text);
    }

    // Reads count UTF-16 units (no terminator) and returns them as UTF-8.
    std::string utf16(std::size_t count)
    {
        if (count > remaining() / 2) {
            m_failed = true;
            return {};
        }
        std::u16string text;
        text.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            text.push_back(char16_t(word()));
        return toUtf8(text);
    }

    // UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
    static std::string toUtf8(const std::u16string& text)
    {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t code = text[i];
            if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
                && text[i + 1] <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else if (code >= 0xD800 && code <= 0xDFFF) {
                code = 0xFFFD;
            }
            appendUtf8(out, code);
        }
        return out;
    }

private:
    static void appendUtf8(std::string& out, char32_t code)
    {
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (code >> 18)));
            out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }

    std::uint32_t readLittleEndian(std::size_t width)
    {
        if (m_failed || m_size - m_offset < width) {
            m_failed = true;
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value |= std::uint32_t(m_data[m_offset + i]) << (8 * i);
        m_offset += width;
        return value;
    }

    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
    bool m_failed = false;
};

}  // namespace win
