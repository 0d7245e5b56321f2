// Permission checks for tests that may run as root, where the kernel grants
// every access: the check then runs in a child process as user "nobody".
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace testsupport {

constexpr uid_t nobodyId = 65534;

// 'check' returns true on success. As root, a re-executed child drops to
// "nobody" first; what it touches must be reachable by that user.
template <typename Check>
void expectAsUnprivilegedUser(Check check)
{
    if (::geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (::setgid(nobodyId) != 0 || ::setuid(nobodyId) != 0)
                std::_Exit(2);
            std::_Exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace testsupport
