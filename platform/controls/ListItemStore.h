// The item store behind every view of a list-view control: the items with
// their sub-item texts, image, state, data and indent, and the column list.
// Items live in a sequence of blocks with a Fenwick tree over the block
// sizes, so inserting or deleting at any position costs a block shift plus
// a logarithmic lookup instead of moving every later item.
#pragma once

#include "controls/ListItemTexts.h"
#include "controls/ListTextArena.h"
#include "win/WinTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

struct ListItem {
    ListItemTexts texts;             // by sub-item; a missing entry reads as empty
    int image = 0;
    UINT state = 0;                  // LVIS_* bits, state image and overlay included
    LPARAM param = 0;
    int indent = 0;

    std::string_view text(int subItem) const;
};

struct ListColumn {
    std::string text;
    int width = 0;
    int format = 0;  // LVCFMT_* bits
    int image = -1;
    int order = 0;
};

class ListItemStore {
public:
    ListItemStore();

    int count() const { return m_count; }

    // Inserts at position (clamped to [0, count]); returns the new index.
    int insert(int position, ListItem item);
    // Where the items' texts live: an item built to be inserted takes its
    // texts from here (ListItemTexts::set with this arena), and they go
    // when the store is cleared.
    ListTextArena& textArena() { return m_arena; }
    bool remove(int index);
    void clear();

    const ListItem* item(int index) const;

    // Setters keep the store's bookkeeping (the selected count) right.
    bool setText(int index, int subItem, std::string_view text);
    bool setImage(int index, int image);
    bool setParam(int index, LPARAM param);
    bool setIndent(int index, int indent);
    // Changes the bits of mask to those of state; returns the old state, or
    // nothing for a bad index.
    bool setState(int index, UINT state, UINT mask, UINT* oldState = nullptr);

    int selectedCount() const { return m_selectedCount; }
    int focusedCount() const { return m_focusedCount; }

    // Calls fn(index, item) for each item in order until fn returns false.
    void forEach(const std::function<bool(int, const ListItem&)>& fn) const;
    // The first index from start (inclusive) whose item matches; -1 for none.
    int findFrom(int start, const std::function<bool(const ListItem&)>& match) const;

    // Orders the items with less (a strict weak ordering), keeping equal
    // items in their current order.
    void sort(const std::function<bool(const ListItem&, const ListItem&)>& less);

    // Columns. Column i shows sub-item i, so inserting or deleting a column
    // moves the sub-item texts of the later columns with it.
    int columnCount() const { return int(m_columns.size()); }
    const ListColumn* column(int index) const;
    ListColumn* column(int index);
    int insertColumn(int position, ListColumn column);
    bool removeColumn(int index);

    // Element moves and tree steps done so far: a measure of the store's
    // work that tests use to check the cost of insertion without a clock.
    std::uint64_t work() const { return m_work; }

private:
    using Block = std::vector<ListItem>;

    // The block holding index and the offset inside it.
    std::pair<int, int> locate(int index) const;
    // The block last found and the index of its first item, so that a run
    // of calls on the same rows skips the tree; -1 when it is not known.
    void rememberBlock(int block, int first) const;
    void forgetBlock() const { m_hintBlock = -1; }
    // Copies the live texts into a fresh arena once the dead ones outweigh them.
    void compactTextsIfWasteful();
    void addToBlockSize(int block, int delta);
    void rebuildSizes();
    // Splits a block that has grown past the limit by the insert at insertedAt.
    void splitBlock(int block, int insertedAt);
    void eraseBlock(int block);
    ListItem* mutableItem(int index);

    std::vector<Block> m_blocks;
    std::vector<int> m_tree;  // Fenwick tree of block sizes, 1-based
    int m_count = 0;
    int m_selectedCount = 0;
    int m_focusedCount = 0;
    std::vector<ListColumn> m_columns;
    ListTextArena m_arena;
    mutable int m_hintBlock = -1;
    mutable int m_hintFirst = 0;
    mutable std::uint64_t m_work = 0;
};

}  // namespace win
