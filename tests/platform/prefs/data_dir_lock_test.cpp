// SPDX-License-Identifier: MIT
// One game per data folder: the lock is held while a game runs, a second taker is told who holds
// it, and a holder that dies (even killed) leaves the folder free.

#include "platform/prefs/data_dir_lock.h"

#include "tests/platform/prefs/scratch_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <fstream>
#include <unistd.h>

namespace pw {
namespace {

// Both acquires run in one process, so the lock has to conflict even between two takers with the
// same pid. Classic POSIX record locks would let the second one through.
TEST(DataDirLock, ASecondTakerIsToldTheFolderIsTakenAndByWhom) {
    test::ScratchDir dir;
    DataDirLock first = DataDirLock::acquire(dir.path());
    ASSERT_EQ(first.state(), DataDirLock::State::Held) << first.reason();
    DataDirLock second = DataDirLock::acquire(dir.path());
    EXPECT_EQ(second.state(), DataDirLock::State::Taken);
    EXPECT_EQ(second.holder(), long(getpid()));
}

TEST(DataDirLock, AHolderKilledLeavesTheFolderFree) {
    test::ScratchDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirLock held = DataDirLock::acquire(dir.path());
        // The byte is sent only after acquire has returned, and the parent blocks in read until it
        // comes, so the parent's own attempt cannot run before the child's.
        char c = held.state() == DataDirLock::State::Held ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        // Keeps held in scope, so its destructor never runs and only the kill can end the lock.
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    DataDirLock whileRunning = DataDirLock::acquire(dir.path());
    EXPECT_EQ(whileRunning.state(), DataDirLock::State::Taken);
    EXPECT_EQ(whileRunning.holder(), long(child));
    kill(child, SIGKILL);
    // kill only sends the signal. Waiting for the child makes sure it has ended before the folder
    // is tried again.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(DataDirLock::acquire(dir.path()).state(), DataDirLock::State::Held);
}

TEST(DataDirLock, ALinkPlantedAsTheLockFileIsNotFollowed) {
    test::ScratchDir dir;
    std::filesystem::path target = dir.path() / "elsewhere";
    { std::ofstream(target) << "keep me"; }
    // The target already holds text, so opening the link for writing with truncation would show as
    // a lost line.
    std::filesystem::create_symlink(target, dir.path() / kLockFileName);
    DataDirLock lock = DataDirLock::acquire(dir.path());
    EXPECT_EQ(lock.state(), DataDirLock::State::NotLocked);
    std::ifstream in(target);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}

} // namespace
} // namespace pw
