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

constexpr std::size_t kChainCacheSize = 1024;  // a power of two

std::size_t chainSlot(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    std::size_t h = reinterpret_cast<std::uintptr_t>(map) >> 4;
    h = h * 31 + message;
    h = h * 31 + code;
    h = h * 31 + id;
    return (h ^ (h >> 11)) & (kChainCacheSize - 1);
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntryInChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    thread_local std::array<ChainLookup, kChainCacheSize> cache{};
    ChainLookup& slot = cache[chainSlot(map, message, code, id)];
    if (slot.map == map && slot.message == message && slot.code == code && slot.id == id)
        return slot.entry;
    const AFX_MSGMAP_ENTRY* found = nullptr;
    for (const AFX_MSGMAP* m = map; m && !found; m = BaseMap(m))
        found = FindMessageEntry(m->lpEntries, message, code, id);
    slot = ChainLookup{map, message, code, id, found};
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
