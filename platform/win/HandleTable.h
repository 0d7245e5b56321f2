// A table of objects reached through opaque handles. A handle packs a slot
// index with the slot's generation, so a handle to a freed object is
// recognised as stale instead of reaching whatever took the slot next.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace win {

template <typename Object, typename Handle>
class HandleTable {
public:
    // A table whose handles must not be taken for another table's (the
    // items of two tree views) gives each table its own tag, kept in the
    // handle's high bits; 0 leaves them clear.
    explicit HandleTable(std::uint32_t tag = 0) : m_tag(tag & 0xFFFF) {}

    // Takes ownership of the object and returns its new handle.
    Handle add(std::unique_ptr<Object> object)
    {
        std::uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = std::uint32_t(m_slots.size());
            m_slots.push_back({});
        }
        Slot& slot = m_slots[index];
        slot.object = std::move(object);
        return makeHandle(index, slot.generation);
    }

    // The object behind a live handle, or null for null, stale or foreign handles.
    Object* get(Handle handle) const
    {
        const Slot* slot = find(handle);
        return slot ? slot->object.get() : nullptr;
    }

    bool contains(Handle handle) const { return get(handle) != nullptr; }

    // Frees the object; the handle and every copy of it become stale.
    std::unique_ptr<Object> remove(Handle handle)
    {
        Slot* slot = const_cast<Slot*>(find(handle));
        if (!slot)
            return nullptr;
        std::unique_ptr<Object> object = std::move(slot->object);
        ++slot->generation;
        if (slot->generation == 0)
            slot->generation = 1;
        m_free.push_back(std::uint32_t(slot - m_slots.data()));
        return object;
    }

    // Calls fn(handle, object) for every live object, in slot order.
    template <typename Fn>
    void forEach(Fn fn) const
    {
        for (std::uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].object)
                fn(makeHandle(i, m_slots[i].generation), m_slots[i].object.get());
    }

    std::size_t size() const { return m_slots.size() - m_free.size(); }

private:
    struct Slot {
        std::unique_ptr<Object> object;  // null while the slot is free
        std::uint32_t generation = 1;    // bumped each time the slot is freed
    };

    // Index in the low 20 bits, generation above; bit 0 of the value is set so
    // no handle ever equals a small integer such as an HWND_ constant.
    Handle makeHandle(std::uint32_t index, std::uint32_t generation) const
    {
        std::uintptr_t value = (std::uintptr_t(generation & 0xFFFFF) << 21) | (std::uintptr_t(index) << 1) | 1;
        return reinterpret_cast<Handle>(value | tagBits());
    }

    // Index and generation take the low 41 bits (all of a 32-bit handle,
    // which has no room for a tag).
    static constexpr std::uintptr_t kLowBits =
        sizeof(std::uintptr_t) > 4 ? (std::uintptr_t(1) << (41 % (8 * sizeof(std::uintptr_t)))) - 1 : ~std::uintptr_t(0);

    std::uintptr_t tagBits() const
    {
        if constexpr (sizeof(std::uintptr_t) > 4)
            return std::uintptr_t(m_tag) << (41 % (8 * sizeof(std::uintptr_t)));
        else
            return 0;
    }

    const Slot* find(Handle handle) const
    {
        auto value = reinterpret_cast<std::uintptr_t>(handle);
        if ((value & 1) == 0 || (value & ~kLowBits) != tagBits())
            return nullptr;
        std::uint32_t index = std::uint32_t((value >> 1) & 0xFFFFF);
        std::uint32_t generation = std::uint32_t((value >> 21) & 0xFFFFF);
        if (index >= m_slots.size())
            return nullptr;
        const Slot& slot = m_slots[index];
        if (!slot.object || (slot.generation & 0xFFFFF) != generation)
            return nullptr;
        return &slot;
    }

    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_free;
    std::uint32_t m_tag;
};

}  // namespace win
