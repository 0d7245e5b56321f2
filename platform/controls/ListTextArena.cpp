#include "controls/ListTextArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace win {
namespace {

// Large enough that a fill of a million rows needs about a thousand
// chunks, small enough that a short list wastes little.
constexpr std::size_t kChunkSize = 64 * 1024;
// A block larger than this gets a chunk of its own, so that it does not
// leave most of a shared chunk unused.
constexpr std::size_t kOwnChunkSize = kChunkSize / 4;

char* allocateChunk(std::size_t size)
{
    void* data = std::malloc(size);
    if (!data)
        throw std::bad_alloc();
    return static_cast<char*>(data);
}

}  // namespace

ListTextArena::ListTextArena(ListTextArena&& other) noexcept
    : m_chunks(std::move(other.m_chunks)),
      m_used(std::exchange(other.m_used, 0)),
      m_dead(std::exchange(other.m_dead, 0))
{
    other.m_chunks.clear();
}

ListTextArena& ListTextArena::operator=(ListTextArena&& other) noexcept
{
    if (this != &other) {
        clear();
        m_chunks = std::move(other.m_chunks);
        other.m_chunks.clear();
        m_used = std::exchange(other.m_used, 0);
        m_dead = std::exchange(other.m_dead, 0);
    }
    return *this;
}

ListTextArena::~ListTextArena() { clear(); }

void ListTextArena::clear()
{
    for (Chunk& chunk : m_chunks)
        std::free(chunk.data);
    m_chunks.clear();
    m_used = 0;
    m_dead = 0;
}

bool ListTextArena::isLast(const char* block, std::size_t size) const
{
    if (m_chunks.empty() || !block)
        return false;
    const Chunk& current = m_chunks.back();
    return block + size == current.data + current.top && block >= current.data;
}

char* ListTextArena::takeFromCurrent(std::size_t size)
{
    if (size > kOwnChunkSize) {
        // Kept before the current chunk, which goes on handing out blocks.
        Chunk own{allocateChunk(size), size, size};
        m_chunks.insert(m_chunks.empty() ? m_chunks.end() : m_chunks.end() - 1, own);
        return own.data;
    }
    if (m_chunks.empty() || m_chunks.back().size - m_chunks.back().top < size)
        m_chunks.push_back(Chunk{allocateChunk(kChunkSize), kChunkSize, 0});
    Chunk& current = m_chunks.back();
    char* block = current.data + current.top;
    current.top += size;
    return block;
}

char* ListTextArena::allocate(std::size_t size)
{
    m_used += size;
    return takeFromCurrent(size);
}

char* ListTextArena::resize(char* block, std::size_t oldSize, std::size_t newSize)
{
    if (isLast(block, oldSize)) {
        Chunk& current = m_chunks.back();
        const std::size_t start = std::size_t(block - current.data);
        if (newSize <= current.size - start && (newSize <= kOwnChunkSize || newSize <= oldSize)) {
            current.top = start + newSize;
            m_used = m_used - oldSize + newSize;
            return block;
        }
    }
    char* grown = allocate(newSize);
    if (block && oldSize)
        std::memcpy(grown, block, std::min(oldSize, newSize));
    release(block, oldSize);
    return grown;
}

void ListTextArena::release(char* block, std::size_t size)
{
    if (!block || size == 0)
        return;
    if (isLast(block, size)) {
        m_chunks.back().top -= size;
        m_used -= size;
        return;
    }
    m_dead += size;
}

}  // namespace win
