// A test that hangs must still die when the test runner sends it SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/harness.h"

namespace {

// Run only by the test below, in a child process: the runtime is up and nothing ever ends.
TEST(HarnessSignals, DISABLED_StuckAfterStart) {
    plat::test::Harness h;
    h.room<>();
    ASSERT_TRUE(h.run(1));
    (void)!write(1, "up\n", 3);
    for (;;) pause();  // a handled signal returns here, and the test stays stuck
}

TEST(HarnessSignals, SigtermEndsAStuckTest) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl("/proc/self/exe", "test_platform", "--gtest_also_run_disabled_tests",
              "--gtest_filter=HarnessSignals.DISABLED_StuckAfterStart", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    // Wait until the child's runtime has started (its SDL is up), reading its output up to "up".
    std::string seen;
    char buf[256];
    while (seen.find("up\n") == std::string::npos) {
        ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    ASSERT_NE(seen.find("up\n"), std::string::npos) << "the child never started:\n" << seen;

    ASSERT_EQ(kill(child, SIGTERM), 0);
    int status = 0;
    pid_t got = 0;
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((got = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (got == 0) {  // still running: the signal was caught and turned into nothing
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "SIGTERM did not end the stuck test";
    }
    ASSERT_EQ(got, child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

}  // namespace
