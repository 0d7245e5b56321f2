// Byte storage for a list control's item texts: large chunks handed out
// front to back, so a row's texts cost no heap block of their own and a
// clear frees a few chunks instead of a block per row. The block handed out
// last may grow in place, as a listing's row does column by column. Space
// given back is only counted; the owner compacts when much of it is dead.
#pragma once

#include <cstddef>
#include <vector>

namespace win {

class ListTextArena {
public:
    ListTextArena() = default;
    ListTextArena(const ListTextArena&) = delete;
    ListTextArena& operator=(const ListTextArena&) = delete;
    ListTextArena(ListTextArena&& other) noexcept;
    ListTextArena& operator=(ListTextArena&& other) noexcept;
    ~ListTextArena();

    // A block of size bytes (size > 0), valid until clear().
    char* allocate(std::size_t size);
    // The block (of oldSize bytes, handed out here, or null) with room for
    // newSize bytes and its first min(oldSize, newSize) bytes kept: the same
    // block when it was the last one handed out and its chunk has room.
    char* resize(char* block, std::size_t oldSize, std::size_t newSize);
    // Counts a block as dead; the last one handed out is taken back.
    void release(char* block, std::size_t size);
    // Frees every chunk: all blocks handed out become invalid.
    void clear();

    // Bytes in blocks handed out, dead ones included, and the dead ones.
    std::size_t usedBytes() const { return m_used; }
    std::size_t deadBytes() const { return m_dead; }

private:
    struct Chunk {
        char* data = nullptr;
        std::size_t size = 0;
        std::size_t top = 0;  // bytes handed out from the front
    };

    bool isLast(const char* block, std::size_t size) const;
    char* takeFromCurrent(std::size_t size);

    std::vector<Chunk> m_chunks;  // the last one hands out blocks
    std::size_t m_used = 0;
    std::size_t m_dead = 0;
};

}  // namespace win
