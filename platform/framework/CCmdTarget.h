// An object that takes commands through a message map. OnCmdMsg looks a
// command (or command-UI update, or notification) up in the map chain of
// the object's class and calls the handler it finds; classes that route
// commands further (frames, views, documents) override it.
#pragma once

#include "framework/AfxMsgMap.h"
#include "framework/CObject.h"

// Filled by OnCmdMsg instead of calling a handler, to ask whether one exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
    const AFX_MSGMAP_ENTRY* pEntry = nullptr;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // nCode is CN_COMMAND, CN_UPDATE_COMMAND_UI (pExtra: CCmdUI*), a control
    // code, or MAKELONG(code, WM_NOTIFY) and the reflected forms (pExtra:
    // AFX_NOTIFY* for notifications). With pHandlerInfo, only reports
    // whether a handler exists. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The first entry of a table that matches, or null.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP_ENTRY* entries, UINT message, UINT code, UINT id);
    // The first entry that matches along the chain from map to the root,
    // or null. Answers are kept in a small per-thread cache: maps are
    // static tables, so an answer never goes stale, and a message that is
    // routed past many maps (a notification per inserted row) costs one
    // look-up after the first.
    static const AFX_MSGMAP_ENTRY* FindEntryInChain(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

    void BeginWaitCursor() {}
    void EndWaitCursor() {}
    void RestoreWaitCursor() {}

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The next map up the chain, or null at the root.
    static const AFX_MSGMAP* BaseMap(const AFX_MSGMAP* map);
};
