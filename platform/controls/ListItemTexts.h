// The texts of one list item's sub-items, packed in one block of memory:
// the end offset of each text, then the bytes of every text in order. A
// folder listing holds one of these per row, so a row costs one heap block
// for all its texts instead of a vector and a string per long text.
// Missing texts read as empty; the bytes are kept as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace win {

class ListItemTexts {
public:
    ListItemTexts() = default;
    ListItemTexts(const ListItemTexts& other);
    ListItemTexts(ListItemTexts&& other) noexcept;
    ListItemTexts& operator=(const ListItemTexts& other);
    ListItemTexts& operator=(ListItemTexts&& other) noexcept;
    ~ListItemTexts();

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // Text i, or an empty text past the end. Valid until the next change.
    std::string_view operator[](std::size_t i) const;

    // Sets text i; texts between the old end and i become empty.
    void set(std::size_t i, std::string_view text);
    void push_back(std::string_view text) { set(m_count, text); }
    // An empty text before text i (nothing when i is past the end).
    void insertEmpty(std::size_t i);
    // Drops text i; the later texts move down by one.
    void erase(std::size_t i);

private:
    std::uint32_t endOf(std::size_t i) const;
    std::uint32_t startOf(std::size_t i) const { return i == 0 ? 0 : endOf(i - 1); }
    const char* bytes() const;
    // Rebuilds the block with count texts, text i replaced by 'text' (or
    // dropped, or inserted empty), the rest as they were.
    void rebuild(std::size_t count, std::size_t i, std::string_view text, int change);

    char* m_block = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_bytes = 0;  // of all texts together
};

}  // namespace win
