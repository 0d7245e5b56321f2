// Maps a handle to the framework object that wraps it. Permanent entries
// belong to objects that attached the handle themselves; asking for a handle
// nobody attached makes a temporary wrapper, which lives until the idle
// processing deletes the temporaries (so callers never keep one).
#pragma once

#include <memory>
#include <unordered_map>

template <class Object, class Handle, Handle Object::*HandleMember>
class CHandleMap {
public:
    Object* lookupPermanent(Handle handle) const
    {
        auto it = m_permanent.find(handle);
        return it == m_permanent.end() ? nullptr : it->second;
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

    void setPermanent(Handle handle, Object* object) { m_permanent[handle] = object; }
    void removeHandle(Handle handle) { m_permanent.erase(handle); }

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
    std::unordered_map<Handle, Object*> m_permanent;
    std::unordered_map<Handle, std::unique_ptr<Object>> m_temporary;
};
