#include "framework/CCmdTarget.h"

#include "framework/CCmdUI.h"

#include <array>
#include <cstdint>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {AFX_MSGMAP_ENTRY{}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::BaseMap(const AFX_MSGMAP* map)
{
    return map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code, UINT id)
{
    for (const AFX_MSGMAP_ENTRY* e = entries; e->thunk; ++e)
        if (e->nMessage == message && e->nCode == code && id >= e->nID && id <= e->nLastID)
            return e;
    return nullptr;
}

namespace {

struct ChainLookup {
    const AFX_MSGMAP* map = nullptr;
    UINT message = 0;
    UINT code = 0;
    UINT id = 0;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
};

constexpr int kChainCacheBits = 10;
constexpr std::size_t kChainCacheSize = std::size_t(1) << kChainCacheBits;  // in pairs of slots

// Each look-up has a pair of slots (an even slot and the one after it),
// chosen by a multiplicative hash of the whole key, so that the few keys a
// burst of notifications needs (one per command target) stay side by side.
std::size_t chainPair(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(map)) * 0x9E3779B97F4A7C15ull;
    h ^= ((std::uint64_t(message) << 32) | code) * 0xC2B2AE3D27D4EB4Full;
    h ^= std::uint64_t(id) * 0x165667B19E3779F9ull;
    h *= 0x9E3779B97F4A7C15ull;
    return std::size_t(h >> (64 - kChainCacheBits)) & ~std::size_t(1);
}

bool sameKey(const ChainLookup& slot, const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    return slot.map == map && slot.message == message && slot.code == code && slot.id == id;
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntryInChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    thread_local std::array<ChainLookup, kChainCacheSize> cache{};
    const std::size_t pair = chainPair(map, message, code, id);
    ChainLookup& first = cache[pair];
    if (sameKey(first, map, message, code, id))
        return first.entry;
    ChainLookup& second = cache[pair + 1];
    if (sameKey(second, map, message, code, id))
        return second.entry;
    const AFX_MSGMAP_ENTRY* found = nullptr;
    for (const AFX_MSGMAP* m = map; m && !found; m = BaseMap(m))
        found = FindMessageEntry(m->lpEntries, message, code, id);
    // The newest answer goes first; the one it displaces keeps the second slot.
    second = first;
    first = ChainLookup{map, message, code, id, found};
    return found;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The message travels in the high word of nCode; zero means WM_COMMAND.
    UINT message = 0;
    UINT code = UINT(nCode);
    if (nCode != CN_UPDATE_COMMAND_UI) {
        message = HIWORD(code);
        code = LOWORD(code);
    }
    if (message == 0)
        message = WM_COMMAND;

    if (const AFX_MSGMAP_ENTRY* entry = FindEntryInChain(GetMessageMap(), message, code, nID)) {
        if (pHandlerInfo) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pEntry = entry;
            return TRUE;
        }
        AfxDispatch call;
        call.message = message;
        call.nID = nID;
        call.pExtra = pExtra;
        if (nCode != CN_UPDATE_COMMAND_UI)
            return entry->thunk(this, entry->pfn, call);
        // An update handler may pass the update on with ContinueRouting.
        auto* cmdUI = static_cast<CCmdUI*>(pExtra);
        cmdUI->m_bContinueRouting = FALSE;
        entry->thunk(this, entry->pfn, call);
        const BOOL handled = !cmdUI->m_bContinueRouting;
        cmdUI->m_bContinueRouting = FALSE;
        return handled;
    }
    return FALSE;
}
