// The texts of one list item's sub-items, packed in one block of memory:
// the end offset of each text, then the bytes of every text in order. A
// folder listing holds one of these per row, so a row costs one block for
// all its texts instead of a vector and a string per long text. The block
// comes from the heap, or from an arena when the changes pass one (the
// list's store does): an arena's block is never freed one by one, it goes
// with the arena. Copies always live on the heap.
// Missing texts read as empty; the bytes are kept as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace win {

class ListTextArena;

class ListItemTexts {
public:
    ListItemTexts() = default;
    ListItemTexts(const ListItemTexts& other);
    ListItemTexts(ListItemTexts&& other) noexcept;
    ListItemTexts& operator=(const ListItemTexts& other);
    ListItemTexts& operator=(ListItemTexts&& other) noexcept;
    ~ListItemTexts();

    std::size_t size() const { return count(); }
    bool empty() const { return count() == 0; }
    // Text i, or an empty text past the end. Valid until the next change.
    std::string_view operator[](std::size_t i) const;

    // The changes take their new block from arena, or from the heap when it
    // is null. A block from an arena must only meet that same arena.

    // Sets text i; texts between the old end and i become empty.
    void set(std::size_t i, std::string_view text, ListTextArena* arena = nullptr);
    void push_back(std::string_view text, ListTextArena* arena = nullptr) { set(count(), text, arena); }
    // An empty text before text i (nothing when i is past the end).
    void insertEmpty(std::size_t i, ListTextArena* arena = nullptr);
    // Drops text i; the later texts move down by one.
    void erase(std::size_t i, ListTextArena* arena = nullptr);
    // Moves the texts into a block of arena (a compaction's new arena); the
    // old block is left to its own arena or freed.
    void moveTo(ListTextArena& arena);
    // Gives the block back (to arena when it came from there) and empties.
    void release(ListTextArena* arena);
    bool inArena() const { return (m_countAndArena & kArenaBit) != 0; }

private:
    std::uint32_t endOf(std::size_t i) const;
    std::uint32_t startOf(std::size_t i) const { return i == 0 ? 0 : endOf(i - 1); }
    const char* bytes() const;
    static constexpr std::uint32_t kArenaBit = 0x80000000u;
    std::uint32_t count() const { return m_countAndArena & ~kArenaBit; }
    void setCount(std::size_t count) { m_countAndArena = std::uint32_t(count) | (m_countAndArena & kArenaBit); }
    void setInArena(bool inArena) { m_countAndArena = count() | (inArena ? kArenaBit : 0); }
    std::size_t blockSize() const { return count() * sizeof(std::uint32_t) + m_bytes; }
    // Rebuilds the block with count texts, text i replaced by 'text' (or
    // dropped, or inserted empty), the rest as they were.
    void rebuild(std::size_t count, std::size_t i, std::string_view text, int change, ListTextArena* arena);
    // The old block given back after a rebuild moved the texts elsewhere.
    void dropBlock(ListTextArena* arena);

    // Plain words, so that moving an item (which a block shift does for
    // hundreds at a time) is a few stores.
    char* m_block = nullptr;
    std::uint32_t m_countAndArena = 0;  // the text count; kArenaBit: the block is an arena's
    std::uint32_t m_bytes = 0;          // of all texts together
};

}  // namespace win
