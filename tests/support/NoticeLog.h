// A parent window's log of the notifications (WM_NOTIFY) it was sent, in
// order, each copied while it was alive into the test's own record of the
// fields that matter. The record has the notification's `code`. The
// MessageRecorder keeps the messages; this keeps what they carried.
#pragma once

#include "win/WinTypes.h"

#include <initializer_list>
#include <vector>

namespace testing_support {

template <class Notice>
struct NoticeLog {
    std::vector<Notice> notices;

    // The notices of one code, in order.
    std::vector<Notice> withCode(UINT code) const
    {
        std::vector<Notice> out;
        for (const Notice& n : notices)
            if (n.code == code)
                out.push_back(n);
        return out;
    }
    // Every notice's code, in order.
    std::vector<UINT> codes() const
    {
        std::vector<UINT> out;
        for (const Notice& n : notices)
            out.push_back(n.code);
        return out;
    }
    // The codes of these kinds only, in order.
    std::vector<UINT> codesAmong(std::initializer_list<UINT> kinds) const
    {
        std::vector<UINT> out;
        for (const Notice& n : notices)
            for (UINT kind : kinds)
                if (n.code == kind)
                    out.push_back(n.code);
        return out;
    }
};

}  // namespace testing_support
