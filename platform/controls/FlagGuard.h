// Sets a flag for the lifetime of the guard and restores it after: the
// views set their "syncing" flag this way while they align Qt's selection
// with the control's, so Qt's signals from that work are not taken as the
// user's.
#pragma once

namespace win {

class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_old; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

}  // namespace win
