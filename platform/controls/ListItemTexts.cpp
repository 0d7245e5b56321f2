/*
 * Packs a row's texts into one block, an end-offset table followed by the bytes, and edits that
 * block in place or by rebuilding it. Appending a text takes the short path in set, which grows
 * the block and shifts the bytes up by one table entry; other edits go through rebuild, which
 * writes a fresh block and then gives the old one back. The arena bit stored beside the count
 * travels with the block pointer and decides whether the block may be passed to free, so pointer,
 * count and byte total must change together.
 */
#include "controls/ListItemTexts.h"

#include "controls/ListTextArena.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace win {

namespace {

constexpr std::size_t endSize = sizeof(std::uint32_t);

// Heap blocks come from malloc because set grows them with realloc and the destructor frees them.
// A failed allocation throws before the caller has changed anything.
char* allocate(std::size_t size, ListTextArena* arena)
{
    if (arena)
        return arena->allocate(size);
    void* block = std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    return static_cast<char*>(block);
}

}  // namespace

// Taking count() and not the raw word drops the arena bit, so the copy owns a heap block even when
// the source sits in an arena. The count and byte total are set first because blockSize reads
// them.
ListItemTexts::ListItemTexts(const ListItemTexts& other) : m_countAndArena(other.count()), m_bytes(other.m_bytes)
{
    if (!other.m_block)
        return;
    const std::size_t size = blockSize();
    m_block = allocate(size, nullptr);
    std::memcpy(m_block, other.m_block, size);
}

ListItemTexts::ListItemTexts(ListItemTexts&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr)),
      m_countAndArena(std::exchange(other.m_countAndArena, 0)),
      m_bytes(std::exchange(other.m_bytes, 0))
{
}

// The copy is complete before the old texts are touched, so a failed allocation leaves them as
// they were.
ListItemTexts& ListItemTexts::operator=(const ListItemTexts& other)
{
    if (this != &other) {
        ListItemTexts copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Takes the other's texts and leaves it empty. Items move this way in bulk
// when an insert shifts a block, always into a moved-from item, so the
// release of the old block is rare.
ListItemTexts& ListItemTexts::operator=(ListItemTexts&& other) noexcept
{
    if (this != &other) {
        if (m_block && !inArena())
            std::free(m_block);
        m_block = std::exchange(other.m_block, nullptr);
        m_countAndArena = std::exchange(other.m_countAndArena, 0);
        m_bytes = std::exchange(other.m_bytes, 0);
    }
    return *this;
}

ListItemTexts::~ListItemTexts()
{
    if (!inArena())
        std::free(m_block);
}

// Read with memcpy because arena blocks are packed back to back without padding, so the table may
// start at an address unfit for a direct 32-bit read.
std::uint32_t ListItemTexts::endOf(std::size_t i) const
{
    std::uint32_t end;
    std::memcpy(&end, m_block + i * endSize, endSize);
    return end;
}

const char* ListItemTexts::bytes() const { return m_block + count() * endSize; }

// With "ab", "" and "cde" the ends are 2, 2 and 5: text 1 runs from 2 to 2 and is empty, text 2
// runs from 2 to 5.
std::string_view ListItemTexts::operator[](std::size_t i) const
{
    if (i >= count())
        return {};
    const std::uint32_t start = startOf(i);
    return std::string_view(bytes() + start, endOf(i) - start);
}

void ListItemTexts::set(std::size_t i, std::string_view text, ListTextArena* arena)
{
    const std::size_t oldSize = blockSize();
    const std::size_t n = count();
    // A text that points into this very block would dangle once the block is resized, so it takes
    // the rebuild path, which copies it before the old block goes.
    const bool fromThisBlock = text.data() >= m_block && text.data() < m_block + oldSize;
    if (i == n && !fromThisBlock) {
        // Appending, as a listing does column by column: the block grows
        // in place where the heap or the arena allows, the texts move up by
        // one end.
        const std::size_t newSize = oldSize + endSize + text.size();
        if (arena && (inArena() || !m_block)) {
            m_block = arena->resize(m_block, oldSize, newSize);
            setInArena(true);
        } else if (arena) {
            char* moved = arena->allocate(newSize);
            std::memcpy(moved, m_block, oldSize);
            std::free(m_block);
            m_block = moved;
            setInArena(true);
        } else {
            // Without an arena an arena's block is copied out, never freed.
            void* grown = inArena() ? std::malloc(newSize) : std::realloc(m_block, newSize);
            if (!grown)
                throw std::bad_alloc();
            if (inArena() && oldSize)
                std::memcpy(grown, m_block, oldSize);
            m_block = static_cast<char*>(grown);
            setInArena(false);
        }
        // The bytes must move before the new end is written, as that entry lies where they began.
        // Appending "cde" to "ab" moves "ab" from offset 4 to 8, then writes end 5 at offset 4.
        std::memmove(m_block + (n + 1) * endSize, m_block + n * endSize, m_bytes);
        const std::uint32_t end = m_bytes + std::uint32_t(text.size());
        std::memcpy(m_block + n * endSize, &end, endSize);
        setCount(n + 1);
        if (!text.empty())
            std::memcpy(m_block + (n + 1) * endSize + m_bytes, text.data(), text.size());
        m_bytes = end;
        return;
    }
    // Setting text 4 of a row with two texts gives five, with texts 2 and 3 empty.
    rebuild(i < n ? n : i + 1, i, text, 0, arena);
}

void ListItemTexts::insertEmpty(std::size_t i, ListTextArena* arena)
{
    if (i < count())
        rebuild(count() + 1, i, {}, +1, arena);
}

void ListItemTexts::erase(std::size_t i, ListTextArena* arena)
{
    if (i < count())
        rebuild(count() - 1, i, {}, -1, arena);
}

void ListItemTexts::moveTo(ListTextArena& arena)
{
    if (!m_block)
        return;
    const std::size_t size = blockSize();
    char* moved = arena.allocate(size);
    std::memcpy(moved, m_block, size);
    // Passing null leaves an old arena block uncounted, and a heap block is freed. The bytes were
    // copied just above.
    dropBlock(nullptr);
    m_block = moved;
    setInArena(true);
}

void ListItemTexts::release(ListTextArena* arena)
{
    dropBlock(arena);
    m_block = nullptr;
    m_countAndArena = 0;
    m_bytes = 0;
}

// Needs the old count and byte total still in place, because blockSize tells the arena how much is
// given back.
void ListItemTexts::dropBlock(ListTextArena* arena)
{
    if (!inArena())
        std::free(m_block);
    else if (arena)
        arena->release(m_block, blockSize());
}

void ListItemTexts::rebuild(std::size_t count, std::size_t i, std::string_view text, int change,
                            ListTextArena* arena)
{
    // Which old text (or the new one) lands at position j.
    auto textAt = [&](std::size_t j) -> std::string_view {
        // A change of 0 replaces text i, +1 inserts an empty one and -1 drops it. Inserting at 1
        // into a, b, c reads the old texts 0, none, 1, 2; erasing 1 reads 0, 2.
        if (j == i && change >= 0)
            return change == 0 ? text : std::string_view();
        const std::size_t from = (change > 0 && j > i) ? j - 1 : (change < 0 && j >= i) ? j + 1 : j;
        return (*this)[from];
    };
    std::size_t total = 0;
    for (std::size_t j = 0; j < count; ++j)
        total += textAt(j).size();
    char* block = count ? allocate(count * endSize + total, arena) : nullptr;
    std::uint32_t end = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const std::string_view piece = textAt(j);
        if (!piece.empty())
            std::memcpy(block + count * endSize + end, piece.data(), piece.size());
        end += std::uint32_t(piece.size());
        std::memcpy(block + j * endSize, &end, endSize);
    }
    // Only now may the old block go, since the pieces copied above, and perhaps the new text, were
    // views into it.
    dropBlock(arena);
    m_block = block;
    m_countAndArena = std::uint32_t(count) | (block && arena ? kArenaBit : 0);
    m_bytes = end;
}

}  // namespace win
