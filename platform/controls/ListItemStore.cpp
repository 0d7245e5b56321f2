/*
 * Keeps a list's items in order in blocks of at most 512, so that an insert or removal shifts
 * items inside one block. m_tree, a binary indexed tree over the block sizes, turns an item index
 * into a block and an offset, and a hint remembers the block used last. Code that adds or drops
 * blocks must forget the hint and rebuild the tree. The selected and focused counts follow each
 * insert, removal and state change, and m_work adds up the steps and moves spent.
 */
#include "controls/ListItemStore.h"

#include "controls/CommCtrl.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <utility>

namespace win {
namespace {

// A block splits in two when it passes kMaxBlock items. Small enough that the
// shift inside a block stays cheap, large enough that the block tree is short
// and its rebuild after a split is paid for by the inserts that caused it.
constexpr std::size_t kMaxBlock = 512;

bool isSelected(UINT state) { return (state & LVIS_SELECTED) != 0; }
bool isFocused(UINT state) { return (state & LVIS_FOCUSED) != 0; }

}  // namespace

std::string_view ListItem::text(int subItem) const
{
    // Negative numbers are answered here, since the cast would turn them into huge slot numbers.
    return subItem < 0 ? std::string_view() : texts[std::size_t(subItem)];
}

ListItemStore::ListItemStore() = default;

std::pair<int, int> ListItemStore::locate(int index) const
{
    // Neighbouring indexes mostly fall in the remembered block and skip the tree.
    if (m_hintBlock >= 0 && index >= m_hintFirst &&
        index - m_hintFirst < int(m_blocks[std::size_t(m_hintBlock)].size()))
        return {m_hintBlock, index - m_hintFirst};
    int n = int(m_blocks.size());
    int step = 1;
    while (step * 2 <= n)
        step *= 2;
    int pos = 0;
    int rest = index;
    // Goes down the tree in halving steps, skipping whole blocks while their items fit in rest.
    // Blocks of 300, 200 and 400 give tree nodes 300, 500 and 400: index 620 passes 500, leaving
    // 120, stays short of the next 400, and ends as block 2, offset 120.
    for (; step > 0; step /= 2) {
        ++m_work;
        if (pos + step <= n && m_tree[std::size_t(pos + step)] <= rest) {
            pos += step;
            rest -= m_tree[std::size_t(pos)];
        }
    }
    // An index past the last item ends at pos == n, which is no block to remember.
    if (pos < n)
        rememberBlock(pos, index - rest);
    return {pos, rest};
}

void ListItemStore::rememberBlock(int block, int first) const
{
    m_hintBlock = block;
    m_hintFirst = first;
}

void ListItemStore::compactTextsIfWasteful()
{
    // Compacts once the dead bytes reach 1 MiB and at least equal the live ones: with 3 MiB used,
    // 1 MiB dead is not enough but 1.5 MiB is. The old arena is replaced, so a view got from
    // ListItem::text() must not be kept across a call that may come here.
    constexpr std::size_t kSmallWaste = 1 << 20;
    const std::size_t dead = m_arena.deadBytes();
    if (dead < kSmallWaste || dead < m_arena.usedBytes() - dead)
        return;
    ListTextArena fresh;
    for (Block& block : m_blocks)
        for (ListItem& it : block)
            if (it.texts.inArena())
                it.texts.moveTo(fresh);
    m_arena = std::move(fresh);
}

void ListItemStore::addToBlockSize(int block, int delta)
{
    // Adding the lowest set bit leads to the next node that covers the block: for block 0 of four
    // these are nodes 1, 2 and 4.
    for (int i = block + 1; i < int(m_tree.size()); i += i & -i) {
        ++m_work;
        m_tree[std::size_t(i)] += delta;
    }
}

void ListItemStore::rebuildSizes()
{
    std::size_t n = m_blocks.size();
    m_tree.assign(n + 1, 0);
    // Builds the tree in one pass: node i is complete when reached and passes its sum to its
    // parent, as 1 does to 2, and 2 and 3 do to 4. ~i + 1 is the unsigned form of -i.
    for (std::size_t i = 1; i <= n; ++i) {
        m_tree[i] += int(m_blocks[i - 1].size());
        std::size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            m_tree[parent] += m_tree[i];
    }
    m_work += n;
}

void ListItemStore::splitBlock(int block, int insertedAt)
{
    forgetBlock();
    Block& full = m_blocks[std::size_t(block)];
    // In half, or right after the item just inserted when that leaves
    // neither part small: inserts that keep coming at the same place (the
    // end of the folders) then land at a block's end and shift nothing.
    constexpr int kSmallPart = int(kMaxBlock / 8);
    // With 513 items, an insert at offset 99 splits after item 100. An append at offset 512 would
    // leave an empty tail, so that block is halved at 256.
    const int after = insertedAt + 1;
    const bool atInsert = after >= kSmallPart && int(full.size()) - after >= kSmallPart;
    std::size_t half = atInsert ? std::size_t(after) : full.size() / 2;
    Block tail;
    tail.reserve(kMaxBlock + 1);
    tail.insert(tail.end(), std::make_move_iterator(full.begin() + std::ptrdiff_t(half)),
                std::make_move_iterator(full.end()));
    full.erase(full.begin() + std::ptrdiff_t(half), full.end());
    m_work += tail.size();
    // full must not be used from here on, as the insert may move the blocks in memory.
    m_blocks.insert(m_blocks.begin() + block + 1, std::move(tail));
    rebuildSizes();
}

void ListItemStore::eraseBlock(int block)
{
    forgetBlock();
    m_blocks.erase(m_blocks.begin() + block);
    rebuildSizes();
}

int ListItemStore::insert(int position, ListItem item)
{
    // Positions out of range are clamped: a negative one inserts at the front, a large one
    // appends.
    position = std::clamp(position, 0, m_count);
    if (m_blocks.empty()) {
        m_blocks.emplace_back().reserve(kMaxBlock + 1);
        rebuildSizes();
    }
    int block;
    int offset;
    if (position == m_count) {
        // Appending bypasses locate(), which would give a block past the last one.
        block = int(m_blocks.size()) - 1;
        offset = int(m_blocks.back().size());
    } else {
        std::tie(block, offset) = locate(position);
        // The start of a block is also the end of the one before: an insert
        // there goes on that end and moves nothing.
        if (offset == 0 && block > 0) {
            --block;
            offset = int(m_blocks[std::size_t(block)].size());
        }
    }
    // Counted before the item is moved into its block.
    m_selectedCount += int(isSelected(item.state));
    m_focusedCount += int(isFocused(item.state));
    Block& target = m_blocks[std::size_t(block)];
    m_work += target.size() - std::size_t(offset) + 1;
    target.insert(target.begin() + offset, std::move(item));
    ++m_count;
    addToBlockSize(block, 1);
    // The later blocks moved up by one: only this one's start is still known.
    rememberBlock(block, position - offset);
    // A split forgets the hint set just above, as the item may now be in the new block.
    if (target.size() > kMaxBlock)
        splitBlock(block, offset);
    return position;
}

bool ListItemStore::remove(int index)
{
    if (index < 0 || index >= m_count)
        return false;
    auto [block, offset] = locate(index);
    Block& target = m_blocks[std::size_t(block)];
    ListItem& gone = target[std::size_t(offset)];
    m_selectedCount -= int(isSelected(gone.state));
    m_focusedCount -= int(isFocused(gone.state));
    // Released while the item still exists; the erase below overwrites or destroys it.
    gone.texts.release(&m_arena);
    m_work += target.size() - std::size_t(offset);
    target.erase(target.begin() + offset);
    --m_count;
    // The last remaining block stays even when empty, so insert() finds a block to append to.
    // Otherwise no empty block is kept.
    if (target.empty() && m_blocks.size() > 1) {
        eraseBlock(block);
    } else {
        addToBlockSize(block, -1);
        rememberBlock(block, index - offset);
    }
    compactTextsIfWasteful();
    return true;
}

void ListItemStore::clear()
{
    // The columns stay; this drops the items and their texts.
    m_work += std::size_t(m_count);
    forgetBlock();
    m_blocks.clear();
    m_tree.clear();
    m_arena.clear();
    m_count = 0;
    m_selectedCount = 0;
    m_focusedCount = 0;
}

const ListItem* ListItemStore::item(int index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    auto [block, offset] = locate(index);
    return &m_blocks[std::size_t(block)][std::size_t(offset)];
}

// A change of state through this pointer must adjust the two counts as well, as setState() does.
ListItem* ListItemStore::mutableItem(int index) { return const_cast<ListItem*>(item(index)); }

bool ListItemStore::setText(int index, int subItem, std::string_view text)
{
    ListItem* it = mutableItem(index);
    if (!it || subItem < 0)
        return false;
    // Clearing a slot the item does not have succeeds without making one.
    if (std::size_t(subItem) >= it->texts.size() && text.empty())
        return true;
    it->texts.set(std::size_t(subItem), text, &m_arena);
    compactTextsIfWasteful();
    return true;
}

bool ListItemStore::setImage(int index, int image)
{
    ListItem* it = mutableItem(index);
    if (!it)
        return false;
    it->image = image;
    return true;
}

bool ListItemStore::setParam(int index, LPARAM param)
{
    ListItem* it = mutableItem(index);
    if (!it)
        return false;
    it->param = param;
    return true;
}

bool ListItemStore::setIndent(int index, int indent)
{
    ListItem* it = mutableItem(index);
    if (!it)
        return false;
    it->indent = indent;
    return true;
}

bool ListItemStore::setState(int index, UINT state, UINT mask, UINT* oldState)
{
    ListItem* it = mutableItem(index);
    if (!it)
        return false;
    UINT before = it->state;
    // Bits outside mask keep their value: with LVIS_SELECTED as mask and 0 as state, a selected
    // and focused item stays focused, and the selected count falls by one.
    UINT after = (before & ~mask) | (state & mask);
    m_selectedCount += int(isSelected(after)) - int(isSelected(before));
    m_focusedCount += int(isFocused(after)) - int(isFocused(before));
    it->state = after;
    if (oldState)
        *oldState = before;
    return true;
}

// Stops at the first false from fn. fn must not insert or remove items, because the loops hold
// iterators into the blocks.
void ListItemStore::forEach(const std::function<bool(int, const ListItem&)>& fn) const
{
    int index = 0;
    for (const Block& block : m_blocks)
        for (const ListItem& it : block)
            if (!fn(index++, it))
                return;
}

int ListItemStore::findFrom(int start, const std::function<bool(const ListItem&)>& match) const
{
    // A negative start means the first item. The search runs to the end and does not wrap round.
    if (start < 0)
        start = 0;
    if (start >= m_count)
        return -1;
    auto [block, offset] = locate(start);
    int index = start;
    for (std::size_t b = std::size_t(block); b < m_blocks.size(); ++b) {
        const Block& items = m_blocks[b];
        // The offset applies to the first block; the later ones are searched from their start.
        for (std::size_t i = (b == std::size_t(block) ? std::size_t(offset) : 0); i < items.size(); ++i, ++index)
            if (match(items[i]))
                return index;
    }
    return -1;
}

void ListItemStore::sort(const std::function<bool(const ListItem&, const ListItem&)>& less)
{
    // The blocks hold moved-from items until they are refilled, so less must not read the store.
    std::vector<ListItem> all;
    all.reserve(std::size_t(m_count));
    for (Block& block : m_blocks)
        std::move(block.begin(), block.end(), std::back_inserter(all));
    // Stable, so items that compare equal keep their present order.
    std::stable_sort(all.begin(), all.end(), less);
    forgetBlock();
    m_blocks.clear();
    // Blocks are refilled half full, 600 items as 256, 256 and 88, which leaves room for inserts
    // before the next split.
    for (std::size_t i = 0; i < all.size(); i += kMaxBlock / 2) {
        Block& block = m_blocks.emplace_back();
        block.reserve(kMaxBlock + 1);
        std::size_t end = std::min(all.size(), i + kMaxBlock / 2);
        std::move(all.begin() + std::ptrdiff_t(i), all.begin() + std::ptrdiff_t(end), std::back_inserter(block));
    }
    m_work += all.size();
    rebuildSizes();
}

const ListColumn* ListItemStore::column(int index) const
{
    if (index < 0 || index >= columnCount())
        return nullptr;
    return &m_columns[std::size_t(index)];
}

// as_const picks the const overload; without it this would call itself without end.
ListColumn* ListItemStore::column(int index) { return const_cast<ListColumn*>(std::as_const(*this).column(index)); }

int ListItemStore::insertColumn(int position, ListColumn column)
{
    position = std::clamp(position, 0, columnCount());
    m_columns.insert(m_columns.begin() + position, std::move(column));
    // Column 0 always holds the item's own text; a later column takes over
    // the sub-item slot at its position and shifts the following ones.
    if (position > 0)
        for (Block& block : m_blocks)
            for (ListItem& it : block)
                it.texts.insertEmpty(std::size_t(position), &m_arena);
    compactTextsIfWasteful();
    return position;
}

bool ListItemStore::removeColumn(int index)
{
    if (index < 0 || index >= columnCount())
        return false;
    m_columns.erase(m_columns.begin() + index);
    // Removing column 0 takes no text away, since slot 0 is the item's own text; a later column
    // takes its slot with it and the following slots move down.
    if (index > 0)
        for (Block& block : m_blocks)
            for (ListItem& it : block)
                it.texts.erase(std::size_t(index), &m_arena);
    compactTextsIfWasteful();
    return true;
}

}  // namespace win
