// SPDX-License-Identifier: MIT
// A scene saved and the game killed (SIGKILL) at once: the slot, its picture and the window's page
// are on disk, and the next start shows them.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/prefs/pref_store.h"
#include "storage/s_save_data.h"
#include "storage/scene_slots.h"
#include "storage/thumbnail.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Looks for the executable in the "app" folder beside the resource root. The test checks that it
// exists before forking, since a missing binary would otherwise show only as the child's exit
// status 127.
fs::path GameBinary() { return pwtest::resourceRoot().parent_path() / "app" / "pomwick"; }

// Returns the child's pid to the parent at once (-1 when fork fails) and leaves it to the caller
// to wait for it. The child replaces itself with the game; without --fresh the second start runs
// on the data the first one left.
pid_t StartGame(const fs::path& dataDir, const fs::path& script, bool fresh) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("POMWICK_RES", pwtest::resourceRoot().c_str(), 1);
    std::string bin = GameBinary().string(), data = dataDir.string(), s = script.string();
    if (fresh)
        execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", data.c_str(), "--fresh", "--script", s.c_str(), nullptr);
    else
        execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", data.c_str(), "--script", s.c_str(), nullptr);
    // Reached only when execl fails. Returning instead would let the child go on as a second copy
    // of the test runner.
    _exit(127);
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST(SaveKillTest, ASceneSavedRightBeforeAKillIsThereAfterARestart) {
    ASSERT_TRUE(fs::exists(GameBinary())) << GameBinary();
    pwtest::TempDir dir;
    const fs::path data = dir.path() / "data", marker = dir.path() / "saved.json";
    const fs::path save = dir.path() / "save.pws", look = dir.path() / "look.pws";
    // The dump comes after the save tap, so the marker file shows that the tap has been handled.
    // The long wait keeps the game running until the kill.
    std::ofstream(save) << "open-screen 04.Scene\nwait 0.5\ntap OnClickClose\nwait 0.6\n"
                           "tap OnClickCategory 2\nwait 0.2\ntap-item 1 C\n"
                           "tap OnClickMenu\nwait 0.3\ntap OnClickSaveLoad\nwait 0.5\n"
                           "tap OnClickSave 1\n"
                           "dump " << marker.string() << "\nwait 600\n";

    pid_t pid = StartGame(data, save, true);
    ASSERT_GT(pid, 0);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polling every 5 ms keeps the kill close behind the save.
    while (!fs::exists(marker) && std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) FAIL() << "the game ended before saving";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    int status = Wait(pid);
    ASSERT_TRUE(fs::exists(marker)) << "the save never happened";
    // Death by the signal shows that no orderly shutdown had a chance to write anything.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    {
        // The block closes this store before the second start opens the same file.
        auto store = pw::PrefStore::open(data / "prefs.sqlite");
        ASSERT_TRUE(store) << store.error();
        auto scene = SSaveDataFromBase64(store->getString(SceneDataKey(1), "empty"));
        ASSERT_TRUE(scene) << scene.error();
        EXPECT_EQ(scene->iCountPet, 1);
        EXPECT_TRUE(DecodeThumbnail(store->getString(SceneImageKey(1), "")));
        EXPECT_EQ(store->getInt("CurrentSceneData", -1), 1);
    }

    // The next start opens the window on that slot, with its picture, and loads the pet.
    std::ofstream(look) << "open-screen 04.Scene\nwait 0.5\ntap OnClickMenu\nwait 0.3\ntap OnClickSaveLoad\nwait 0.5\n"
                           "expect shown GO_ScreenShot1\nexpect hidden GO_ScreenShot0\n"
                           "tap OnClickLoad 1\nwait 0.6\nexpect hidden GO_SaveLoad\nexpect shown Image_Pet0\nquit\n";
    int rc = Wait(StartGame(data, look, false));
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << "the second start's script failed";
}

} // namespace
