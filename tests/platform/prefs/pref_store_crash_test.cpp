// SPDX-License-Identifier: MIT
// A process killed at any moment must leave the store as it was after some whole flush, and
// never lose a flush that had returned. A child flushes numbered generations in a loop and
// reports each one that returned; the test kills it at random moments and checks the file.

#include "platform/prefs/pref_store.h"

#include "tests/platform/prefs/scratch_dir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace pw {
namespace {

constexpr int kCounters = 40;

// Every key of one generation carries its number, so a half-written flush shows as a mix.
std::string blobFor(int gen) { return std::string(24 * 1024, char('a' + gen % 26)) + std::to_string(gen); }

void writeGeneration(PrefStore& store, int gen) {
    for (int k = 0; k < kCounters; ++k) store.setInt("Counter" + std::to_string(k), gen);
    store.setString("Blob", blobFor(gen));
    store.setFloat("Half", float(gen) / 2);
    if (gen % 2) store.setInt("OddOnly", gen);
    else store.remove("OddOnly");
    store.setInt("Generation", gen);
}

[[noreturn]] void childLoop(const std::filesystem::path& file, int ackFd) {
    auto store = PrefStore::open(file);
    if (!store) _exit(3);
    for (int gen = store->getInt("Generation", 0) + 1;; ++gen) {
        writeGeneration(*store, gen);
        if (!store->flush()) _exit(4);
        if (write(ackFd, &gen, sizeof gen) != sizeof gen) _exit(5);
    }
}

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return result;
}

// Reads acknowledgements until `until` passes or the pipe ends; returns the last one.
int drainAcks(int fd, int last, std::chrono::steady_clock::time_point until, bool stopAtFirst) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(std::max<long long>(0, left.count()))) <= 0) return last;
        int gen;
        ssize_t n = read(fd, &gen, sizeof gen);
        if (n != sizeof gen) return last; // end of pipe: the child is gone
        last = gen;
        if (stopAtFirst) return last;
    }
}

// Kills the child if a check fails before the test does.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST(PrefStoreCrashTest, KilledMidFlushLosesNothingFlushedBefore) {
    test::ScratchDir dir;
    const auto file = dir / "prefs.sqlite";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    int stored = 0; // the generation the file held after the previous kill
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            childLoop(file, fds[1]);
        }
        close(fds[1]);
        ChildGuard guard{child};

        // Most rounds let some flushes through first; some kill during opening or the first flush.
        int acked = stored;
        const auto now = std::chrono::steady_clock::now();
        if (round % 4 != 3) {
            acked = drainAcks(fds[0], acked, now + std::chrono::seconds(20), true);
            ASSERT_GT(acked, stored) << "child made no progress";
        }
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 40000);
        acked = drainAcks(fds[0], acked, killAt, false);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        guard.pid = 0;
        // Reports written before the kill are still in the pipe.
        acked = drainAcks(fds[0], acked, std::chrono::steady_clock::now(), false);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended by itself, status " << status;

        ASSERT_EQ(integrityCheck(file), "ok");
        auto store = PrefStore::open(file);
        ASSERT_TRUE(store.ok()) << store.error();
        const int gen = store->getInt("Generation", 0);
        // The flush in progress when the kill came may or may not have landed; nothing earlier may be missing.
        EXPECT_GE(gen, acked);
        EXPECT_LE(gen, acked + 1);
        for (int k = 0; k < kCounters; ++k) {
            ASSERT_EQ(store->getInt("Counter" + std::to_string(k), -1), gen) << "key Counter" << k;
        }
        EXPECT_EQ(store->getString("Blob", ""), gen ? blobFor(gen) : "");
        EXPECT_EQ(store->getFloat("Half", 0), float(gen) / 2);
        EXPECT_EQ(store->has("OddOnly"), gen % 2 == 1);
        stored = gen;
    }
    EXPECT_GT(stored, 0);
}

} // namespace
} // namespace pw
