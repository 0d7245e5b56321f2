/*
 * Moves bytes between a CFile and one buffer whose meaning depends on the mode. While storing, the
 * bytes before m_pos wait to be written; while loading, those from m_pos to m_end have been read
 * from the file but not yet taken. Values, counts, strings and text lines go through Read and
 * Write, so they can be mixed freely and keep their order, but must be loaded in the sequence they
 * were stored. Close and Abort drop the file pointer, after which Read and Write throw. The CFile
 * has to outlive that moment, because the destructor may still flush to it.
 */
#include "framework/CArchive.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr UINT minimumBufferSize = 128;

// String length prefixes: a byte below 0xFF; else 0xFF and a WORD below
// 0xFFFE; else 0xFF, 0xFFFF and a DWORD. A WORD of 0xFFFE marks a wide
// string, which this archive does not read.
constexpr BYTE byteEscape = 0xFF;
// Because this value is reserved, a string of exactly 0xFFFE bytes must take the DWORD form.
constexpr WORD wideMarker = 0xFFFE;
constexpr WORD wordEscape = 0xFFFF;

}  // namespace

CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void* buffer)
    : m_nMode(mode), m_pFile(file)
{
    m_bufferSize = std::max(UINT(bufferSize > 0 ? bufferSize : 0), minimumBufferSize);
    // A supplied buffer below the minimum is ignored and one is allocated instead, so a 64-byte
    // buffer leads to an owned one of 128 bytes. Only an owned buffer is deleted by the
    // destructor.
    m_ownsBuffer = buffer == nullptr || bufferSize < int(minimumBufferSize);
    m_buffer = m_ownsBuffer ? new BYTE[m_bufferSize] : static_cast<BYTE*>(buffer);
}

CArchive::~CArchive()
{
    // With bNoFlushOnDelete, bytes still pending in a storing archive are dropped unless Close ran
    // earlier.
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (CException* e) {
            // A destructor must not throw; the data that failed is lost.
            e->Delete();
        }
    }
    if (m_ownsBuffer)
        delete[] m_buffer;
}

void CArchive::fillBuffer()
{
    m_pos = 0;
    m_end = m_pFile->Read(m_buffer, m_bufferSize);
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::generic);
    if (IsStoring())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_pFile->GetFilePath());
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        // Buffered bytes are used up before the file is touched again, which keeps the order. With
        // a 4096-byte buffer holding 10 unread bytes, a request for 5000 copies those 10 and reads
        // the other 4990 straight into the caller's memory.
        if (m_pos == m_end) {
            // Large reads skip the buffer.
            if (count - done >= m_bufferSize) {
                done += m_pFile->Read(out + done, count - done);
                break;
            }
            fillBuffer();
            if (m_end == 0)
                break;
        }
        UINT n = std::min(count - done, m_end - m_pos);
        std::memcpy(out + done, m_buffer + m_pos, n);
        m_pos += n;
        done += n;
    }
    return done;
}

void CArchive::readExactly(void* buffer, UINT count)
{
    // The bytes before the end have already been consumed when this throws, so a failed read
    // cannot simply be repeated.
    if (Read(buffer, count) != count)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_pFile->GetFilePath());
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (!m_pFile)
        AfxThrowArchiveException(CArchiveException::generic);
    if (IsLoading())
        AfxThrowArchiveException(CArchiveException::readOnly, m_pFile->GetFilePath());
    const auto* in = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        if (m_pos == m_bufferSize)
            Flush();
        // Writing past the buffer is allowed only when nothing is pending, or the new bytes would
        // overtake older ones. With 100 of 4096 bytes pending, a write of 5000 fills the buffer
        // with 3996, flushes, and buffers the last 1004.
        if (m_pos == 0 && count >= m_bufferSize) {
            m_pFile->Write(in, count);
            return;
        }
        UINT n = std::min(count, m_bufferSize - m_pos);
        std::memcpy(m_buffer + m_pos, in, n);
        m_pos += n;
        in += n;
        count -= n;
    }
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        if (m_pos > 0)
            m_pFile->Write(m_buffer, m_pos);
        m_pos = 0;
    } else {
        // The file is ahead of the reader by the unread bytes: after a fill of 4096 with 100
        // taken, it seeks back 3996.
        if (m_end > m_pos)
            m_pFile->Seek(-LONG(m_end - m_pos), CFile::current);
        m_pos = m_end = 0;
    }
}

void CArchive::Close()
{
    // Flush needs the file pointer, so it comes first. A second Close finds null and does nothing;
    // the CFile itself stays open.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    // Pending bytes are discarded rather than written, and a loading archive leaves the file
    // position where it is.
    m_pos = m_end = 0;
    m_pFile = nullptr;
}

void CArchive::WriteString(LPCTSTR text)
{
    if (text)
        Write(text, UINT(std::strlen(text)));
}

BOOL CArchive::ReadString(CString& line)
{
    std::string text;
    // Tells an empty line from the end of the file: a lone line feed gives an empty line and TRUE.
    // A last line without a line feed is also returned with TRUE.
    bool any = false;
    char c;
    while (Read(&c, 1) == 1) {
        any = true;
        if (c == '\n')
            break;
        text += c;
    }
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    line = CString(std::move(text));
    return any;
}

void CArchive::WriteCount(DWORD count)
{
    // 65534 still fits the WORD; 65535 equals the escape, so it is stored as FF FF followed by FF
    // FF 00 00.
    if (count < wordEscape) {
        *this << WORD(count);
    } else {
        *this << wordEscape;
        *this << count;
    }
}

DWORD CArchive::ReadCount()
{
    WORD small;
    *this >> small;
    if (small != wordEscape)
        return small;
    DWORD count;
    *this >> count;
    return count;
}

void CArchive::writeLittleEndian(std::uint64_t value, int bytes)
{
    BYTE data[8];
    // Shifting makes the layout independent of the host's byte order: 0x1234 in two bytes becomes
    // 34 12. The local array limits bytes to 8.
    for (int i = 0; i < bytes; ++i)
        data[i] = BYTE(value >> (8 * i));
    Write(data, UINT(bytes));
}

std::uint64_t CArchive::readLittleEndian(int bytes)
{
    BYTE data[8];
    readExactly(data, UINT(bytes));
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(data[i]) << (8 * i);
    return value;
}

CArchive& CArchive::operator<<(BYTE value) { writeLittleEndian(value, 1); return *this; }
CArchive& CArchive::operator<<(char value) { writeLittleEndian(BYTE(value), 1); return *this; }
CArchive& CArchive::operator<<(WORD value) { writeLittleEndian(value, 2); return *this; }
CArchive& CArchive::operator<<(SHORT value) { writeLittleEndian(WORD(value), 2); return *this; }
CArchive& CArchive::operator<<(LONG value) { writeLittleEndian(DWORD(value), 4); return *this; }
CArchive& CArchive::operator<<(DWORD value) { writeLittleEndian(value, 4); return *this; }
CArchive& CArchive::operator<<(float value) { writeLittleEndian(std::bit_cast<DWORD>(value), 4); return *this; }
CArchive& CArchive::operator<<(double value) { writeLittleEndian(std::bit_cast<std::uint64_t>(value), 8); return *this; }

CArchive& CArchive::operator<<(const CString& value)
{
    DWORD length = DWORD(value.GetLength());
    // A length of 254 takes one byte, 255 becomes FF FF 00, and 65534 becomes FF FF FF FE FF 00
    // 00.
    if (length < byteEscape) {
        *this << BYTE(length);
    } else if (length < wideMarker) {
        *this << byteEscape << WORD(length);
    } else {
        *this << byteEscape << wordEscape << length;
    }
    Write(value.str().data(), length);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& value) { value = BYTE(readLittleEndian(1)); return *this; }
CArchive& CArchive::operator>>(char& value) { value = char(readLittleEndian(1)); return *this; }
CArchive& CArchive::operator>>(WORD& value) { value = WORD(readLittleEndian(2)); return *this; }
CArchive& CArchive::operator>>(SHORT& value) { value = SHORT(WORD(readLittleEndian(2))); return *this; }
CArchive& CArchive::operator>>(LONG& value) { value = LONG(DWORD(readLittleEndian(4))); return *this; }
CArchive& CArchive::operator>>(DWORD& value) { value = DWORD(readLittleEndian(4)); return *this; }
CArchive& CArchive::operator>>(float& value) { value = std::bit_cast<float>(DWORD(readLittleEndian(4))); return *this; }
CArchive& CArchive::operator>>(double& value) { value = std::bit_cast<double>(readLittleEndian(8)); return *this; }

CArchive& CArchive::operator>>(CString& value)
{
    BYTE shortLength;
    *this >> shortLength;
    DWORD length = shortLength;
    if (shortLength == byteEscape) {
        WORD wordLength;
        *this >> wordLength;
        // Must be tested before the WORD is taken as a length, since the text that follows a wide
        // marker is not in a form this reader knows.
        if (wordLength == wideMarker)
            AfxThrowArchiveException(CArchiveException::badSchema, m_pFile->GetFilePath());
        length = wordLength;
        if (wordLength == wordEscape)
            *this >> length;
    }
    // Read in pieces so a damaged length cannot demand a huge allocation
    // before the data runs out.
    std::string text;
    constexpr DWORD chunk = 64 * 1024;
    while (text.size() < length) {
        std::size_t n = std::min<std::size_t>(chunk, length - text.size());
        std::size_t at = text.size();
        text.resize(at + n);
        readExactly(text.data() + at, UINT(n));
    }
    // Assigned only once the whole text has arrived, so a read that throws leaves the caller's
    // string unchanged.
    value = CString(std::move(text));
    return *this;
}
