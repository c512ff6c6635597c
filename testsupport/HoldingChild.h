#pragma once
// A forked child that takes something another process must see held (a lock
// file, a lock), tells the test it holds it, and keeps it until the test lets
// it go on. `take` returns false when it could not take it; `afterGo` runs
// once the child is let go (give the thing back, or nothing: ending while
// holding it is a crash). The child's exit status is checked in Finish.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace zttest {

class HoldingChild {
public:
    explicit HoldingChild(const std::function<bool()>& take, const std::function<void()>& afterGo = {}) {
        int ready[2], go[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(go), 0);
        m_Pid = fork();
        if (m_Pid == 0) {
            if (!take()) _exit(2);
            char c = 'x';
            if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(3);
            if (afterGo) afterGo();
            _exit(0);
        }
        close(ready[1]);
        close(go[0]);
        // The child closes its end on any early exit, so this never hangs.
        char c;
        EXPECT_EQ(read(ready[0], &c, 1), 1) << "the child could not take what it should hold";
        close(ready[0]);
        m_Go = go[1];
    }
    HoldingChild(const HoldingChild&) = delete;
    HoldingChild& operator=(const HoldingChild&) = delete;
    ~HoldingChild() {
        if (m_Go >= 0) Finish();
    }

    // Lets the child go on and waits for its end.
    void Finish() {
        char c = 'x';
        EXPECT_EQ(write(m_Go, &c, 1), 1);
        close(m_Go);
        m_Go = -1;
        int status = 0;
        waitpid(m_Pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

private:
    pid_t m_Pid = -1;
    int m_Go = -1;
};

}  // namespace zttest
