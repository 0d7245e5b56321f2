// Maps a handle to the framework object that wraps it. Permanent entries
// belong to objects that attached the handle themselves; asking for a handle
// nobody attached makes a temporary wrapper, which lives until the idle
// processing deletes the temporaries (so callers never keep one).
// Permanent look-ups, which the framework's procedure makes for every
// message, first try a small table of recent answers (kept right by
// setPermanent and removeHandle), so a run of messages between a few
// windows costs no hashing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

template <class Object, class Handle, Handle Object::*HandleMember>
class CHandleMap {
public:
    Object* lookupPermanent(Handle handle) const
    {
        Recent& recent = m_recent[recentSlot(handle)];
        if (recent.handle == handle && recent.known)
            return recent.object;
        auto it = m_permanent.find(handle);
        Object* object = it == m_permanent.end() ? nullptr : it->second;
        recent = Recent{handle, object, true};
        return object;
    }

    Object* lookupTemporary(Handle handle) const
    {
        auto it = m_temporary.find(handle);
        return it == m_temporary.end() ? nullptr : it->second.get();
    }

    // The permanent object, else a temporary made on first use; null for a null handle.
    Object* fromHandle(Handle handle)
    {
        if (!handle)
            return nullptr;
        if (Object* object = lookupPermanent(handle))
            return object;
        auto& temporary = m_temporary[handle];
        if (!temporary) {
            temporary = std::make_unique<Object>();
            temporary.get()->*HandleMember = handle;
        }
        return temporary.get();
    }

    void setPermanent(Handle handle, Object* object)
    {
        m_permanent[handle] = object;
        m_recent[recentSlot(handle)] = Recent{handle, object, true};
    }
    void removeHandle(Handle handle)
    {
        m_permanent.erase(handle);
        if (Recent& recent = m_recent[recentSlot(handle)]; recent.handle == handle)
            recent = Recent{};
    }

    // Temporary wrappers give up their handles before they go, so their
    // destructors leave the underlying objects alone.
    void deleteTemporaries()
    {
        auto temporaries = std::move(m_temporary);
        m_temporary.clear();
        for (auto& entry : temporaries)
            entry.second.get()->*HandleMember = Handle{};
    }

private:
    struct Recent {
        Handle handle{};
        Object* object = nullptr;
        bool known = false;  // object is the answer for handle (null: no permanent object)
    };
    static constexpr std::size_t kRecentSlots = 16;  // a power of two

    static std::size_t recentSlot(Handle handle)
    {
        const std::size_t h = std::hash<Handle>{}(handle);
        return (h ^ (h >> 4) ^ (h >> 16)) & (kRecentSlots - 1);
    }

    mutable std::array<Recent, kRecentSlots> m_recent{};
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
};
