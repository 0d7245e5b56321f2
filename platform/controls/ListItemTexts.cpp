#include "controls/ListItemTexts.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace win {

namespace {

constexpr std::size_t endSize = sizeof(std::uint32_t);

char* allocate(std::size_t size)
{
    void* block = std::malloc(size);
    if (!block)
        throw std::bad_alloc();
    return static_cast<char*>(block);
}

}  // namespace

ListItemTexts::ListItemTexts(const ListItemTexts& other) : m_count(other.m_count), m_bytes(other.m_bytes)
{
    if (!other.m_block)
        return;
    const std::size_t size = m_count * endSize + m_bytes;
    m_block = allocate(size);
    std::memcpy(m_block, other.m_block, size);
}

ListItemTexts::ListItemTexts(ListItemTexts&& other) noexcept
    : m_block(std::exchange(other.m_block, nullptr)),
      m_count(std::exchange(other.m_count, 0)),
      m_bytes(std::exchange(other.m_bytes, 0))
{
}

ListItemTexts& ListItemTexts::operator=(const ListItemTexts& other)
{
    if (this != &other) {
        ListItemTexts copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// A swap: the source takes the old texts and frees them in its own time.
// Items move this way in bulk when an insert shifts a block.
ListItemTexts& ListItemTexts::operator=(ListItemTexts&& other) noexcept
{
    std::swap(m_block, other.m_block);
    std::swap(m_count, other.m_count);
    std::swap(m_bytes, other.m_bytes);
    return *this;
}

ListItemTexts::~ListItemTexts() { std::free(m_block); }

std::uint32_t ListItemTexts::endOf(std::size_t i) const
{
    std::uint32_t end;
    std::memcpy(&end, m_block + i * endSize, endSize);
    return end;
}

const char* ListItemTexts::bytes() const { return m_block + m_count * endSize; }

std::string_view ListItemTexts::operator[](std::size_t i) const
{
    if (i >= m_count)
        return {};
    const std::uint32_t start = startOf(i);
    return std::string_view(bytes() + start, endOf(i) - start);
}

void ListItemTexts::set(std::size_t i, std::string_view text)
{
    const std::size_t oldSize = m_count * endSize + m_bytes;
    const bool fromThisBlock = text.data() >= m_block && text.data() < m_block + oldSize;
    if (i == m_count && !fromThisBlock) {
        // Appending, as a listing does column by column: the block grows
        // in place where the heap allows, the texts move up by one end.
        void* grown = std::realloc(m_block, oldSize + endSize + text.size());
        if (!grown)
            throw std::bad_alloc();
        m_block = static_cast<char*>(grown);
        std::memmove(m_block + (m_count + 1) * endSize, m_block + m_count * endSize, m_bytes);
        const std::uint32_t end = m_bytes + std::uint32_t(text.size());
        std::memcpy(m_block + m_count * endSize, &end, endSize);
        ++m_count;
        if (!text.empty())
            std::memcpy(m_block + m_count * endSize + m_bytes, text.data(), text.size());
        m_bytes = end;
        return;
    }
    rebuild(i < m_count ? m_count : i + 1, i, text, 0);
}

void ListItemTexts::insertEmpty(std::size_t i)
{
    if (i < m_count)
        rebuild(m_count + 1, i, {}, +1);
}

void ListItemTexts::erase(std::size_t i)
{
    if (i < m_count)
        rebuild(m_count - 1, i, {}, -1);
}

void ListItemTexts::rebuild(std::size_t count, std::size_t i, std::string_view text, int change)
{
    // Which old text (or the new one) lands at position j.
    auto textAt = [&](std::size_t j) -> std::string_view {
        if (j == i && change >= 0)
            return change == 0 ? text : std::string_view();
        const std::size_t from = (change > 0 && j > i) ? j - 1 : (change < 0 && j >= i) ? j + 1 : j;
        return (*this)[from];
    };
    std::size_t total = 0;
    for (std::size_t j = 0; j < count; ++j)
        total += textAt(j).size();
    char* block = count ? allocate(count * endSize + total) : nullptr;
    std::uint32_t end = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const std::string_view piece = textAt(j);
        if (!piece.empty())
            std::memcpy(block + count * endSize + end, piece.data(), piece.size());
        end += std::uint32_t(piece.size());
        std::memcpy(block + j * endSize, &end, endSize);
    }
    std::free(m_block);
    m_block = block;
    m_count = std::uint32_t(count);
    m_bytes = end;
}

}  // namespace win
