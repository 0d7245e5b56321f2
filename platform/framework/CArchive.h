// A buffered binary stream over a CFile, for a document's Serialize. Values
// are written little-endian at their Win32 widths; a string carries the
// classic length prefix (a byte; 0xFF then a WORD; 0xFFFF then a DWORD).
// Reading past the end throws a CArchiveException* (endOfFile).
#pragma once

#include "framework/CArchiveException.h"
#include "framework/CFile.h"
#include "framework/CString.h"

class CDocument;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    // 'buffer' may supply the archive's buffer of 'bufferSize' bytes;
    // null lets the archive allocate its own.
    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    // Closes (flushing a storing archive) unless Close or Abort already ran.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsBufferEmpty() const { return m_pos == m_end; }
    CFile* GetFile() const { return m_pFile; }

    // Raw bytes; Read returns how many it got, short only at the end.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Storing: writes the buffer out. Loading: gives unread buffered bytes
    // back to the file, so the file stands where the archive's reader does.
    void Flush();
    void Close();
    void Abort();

    // Text lines: WriteString writes the text as it is (add "\n" yourself);
    // ReadString reads up to a line feed, drops it and a CR before it, and
    // returns FALSE at the end of the file.
    void WriteString(LPCTSTR text);
    BOOL ReadString(CString& line);

    // The count prefix of collections: a WORD, or 0xFFFF and a DWORD.
    void WriteCount(DWORD count);
    DWORD ReadCount();

    CArchive& operator<<(BYTE value);
    CArchive& operator<<(char value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(SHORT value);
    CArchive& operator<<(LONG value);  // also int
    CArchive& operator<<(DWORD value); // also UINT
    CArchive& operator<<(float value);
    CArchive& operator<<(double value);
    CArchive& operator<<(const CString& value);

    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(char& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(SHORT& value);
    CArchive& operator>>(LONG& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(float& value);
    CArchive& operator>>(double& value);
    CArchive& operator>>(CString& value);

    CDocument* m_pDocument = nullptr;

protected:
    UINT m_nMode;
    CFile* m_pFile;

private:
    void fillBuffer();
    void readExactly(void* buffer, UINT count);
    void writeLittleEndian(std::uint64_t value, int bytes);
    std::uint64_t readLittleEndian(int bytes);

    BYTE* m_buffer;
    bool m_ownsBuffer;
    UINT m_bufferSize;
    UINT m_pos = 0;  // next byte to read or write
    UINT m_end = 0;  // loading: end of the valid bytes
};
