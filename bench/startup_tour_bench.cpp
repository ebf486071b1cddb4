// SPDX-License-Identifier: MIT
// A first start played through in a process of its own, as a player meets it: intro, menu with
// the age window, scene editor, avatar editor, back to the scene editor and the menu
// (bench/scripts/startup_tour.pws). Counters, from the game's screen log (POMWICK_SCREEN_LOG):
// the menu's first frame after the launch, the longest screen change, and resident and peak
// memory when the menu and each editor first show. Headless here; the window figures come from
// `tools/measure_startup.py --window` (docs/engine.md, "Measuring start-up and memory").
//
// Figures on the 15-core build machine under load (ranges over runs, headless):
//   before: menu first frame 672-775 ms after launch, intro->menu switch 364-441 ms,
//           resident at the menu 269 MiB, peak 317-318 MiB, back at the menu at the end 425-440 MiB
//   after:  menu first frame 541-804 ms after launch, intro->menu switch 135-174 ms,
//           resident at the menu 276-277 MiB, peak 289-290 MiB, back at the menu 481-491 MiB
// The UI atlas in pages by screen (load average 45-65, so times are noisy):
//   before: menu first frame 1272-1440 ms after launch, intro->menu switch 269-286 ms, resident
//           at the menu 343 MiB, peak 356 MiB, editors 562-573 / 508 MiB, end peak 556-568 MiB,
//           longest to-frame 136-175 ms
//   after:  menu first frame 726 ms, intro->menu switch 94 ms, resident at the menu 208 MiB,
//           peak 217 MiB, editors 479 / 461 MiB, end peak 487 MiB, longest to-frame 160 ms
// Drawn-size copies instead of whole software pages, copies dropped half a second after their
// last use, and no software GL loaded in a window without a graphics device
// (tools/measure_startup.py, 3 runs each, before and after in turn, load average 10-25):
//   headless before: menu first frame 338-481 ms after launch, resident at the menu 209-212 MiB,
//           settled 278-300, peak 218-221; editors 380-390 / 441-457 MiB; menu at the end settled
//           335-405 MiB; first scene editor to-frame 58-133 ms, avatar editor 34-72 ms
//   headless after: menu first frame 366-377 ms, resident at the menu 163-165 MiB, settled
//           214-222, peak 176-179; editors 237-253 / 284-288 MiB; menu at the end settled
//           234-289 MiB; first scene editor to-frame 96-138 ms, avatar editor 37-42 ms
//   window before: the game's first frame (intro) 319-330 ms after start, the menu's first frame
//           after the intro 2563-2579 ms; resident at the menu 322-335 MiB, settled 377-392,
//           peak 322-344; scene editor to-frame 93-119 ms, avatar editor 53-81 ms
//   window after: intro 153-191 ms, menu after the intro 2387-2447 ms; resident at the menu
//           171 MiB, settled 157-164, peak 189-192; scene editor to-frame 118-153 ms, avatar
//           editor 69-93 ms
// Pictures of nodes built hidden decoded when first drawn, and the intro (shown once) leaving no
// pictures decoded behind (tools/measure_startup.py, 3 runs each, before and after in turn,
// load average 9.5-14):
//   headless before: resident at the menu 172-173 MiB, peak 186, settled 220-225; menu at the end
//           settled 296-318 MiB; first scene editor to-frame 135-141 ms, avatar editor 45-49 ms
//   headless after: resident at the menu 147-150 MiB, peak 160-163, settled 196-202; menu at the
//           end settled 223-253 MiB; first scene editor to-frame 129-151 ms, avatar editor 71-78 ms
//   window before: resident at the menu 178-179 MiB, settled 165-174; scene editor to-frame
//           102-149 ms, avatar editor 96-102 ms
//   window after: resident at the menu 153-156 MiB, settled 142-149; scene editor to-frame
//           170-184 ms, avatar editor 82-117 ms (the editors' first frames: see the closing remark
//           in docs/engine.md; not shown to be as fast as before)
// A lone atlas sprite prefetched decodes its own page only (each decoded all eight interface
// pages), and a load behind the loading screen decodes hidden nodes' pictures ahead on workers
// (tools/measure_startup.py, before and after in turn; window: 6 runs each at load 1.1-1.5,
// headless: 6 runs each at load 0.9-7):
//   window before: intro 185-229 ms after start; resident at the menu 151-153 MiB, peak 164-182,
//           settled 135-144; menu to-frame 68-99 ms, first scene editor 166-216 ms (switch
//           675-726), avatar editor 102-144 ms (switch 608-650); menu at the end, 2.4 s in,
//           179-275 MiB
//   window after: intro 205-226 ms; resident at the menu 100-116 MiB, peak 114-119, settled
//           86-99; menu to-frame 66-89 ms, first scene editor 103-185 ms (switch 611-686),
//           avatar editor 71-117 ms (switch 575-628); menu at the end 152-196 MiB
//   headless before: resident at the menu 146-160 MiB, peak 158-164; menu to-frame 67-84 ms,
//           first scene editor 112-174 ms, avatar editor 46-76 ms (switch 129-218)
//   headless after: resident at the menu 94-109 MiB, peak 108-112; menu to-frame 50-87 ms,
//           first scene editor 129-154 ms, avatar editor 44-59 ms (switch 195-231: the
//           avatar editor's own page now decodes behind its loading screen, not at the first load)
// Drawn-size copies made on up to four threads once a frame's commands are recorded (before and
// after in turn, to-frame; headless 6 runs each at load 4-10, window 6 runs each at load 3-6.5):
//   headless before: menu 60-94 ms, first scene editor 97-152 ms, avatar editor 40-74 ms, scene
//           editor again 35-50 ms, menu again 19-29 ms
//   headless after: menu 42-60 ms, first scene editor 75-133 ms, avatar editor 20-46 ms, scene
//           editor again 21-33 ms, menu again 8-19 ms
//   window before: menu 66-96 ms, first scene editor 129-195 ms, avatar editor 92-126 ms, scene
//           editor again 40-62 ms
//   window after: menu 45-62 ms, first scene editor 78-147 ms, avatar editor 51-77 ms, scene
//           editor again 25-41 ms
#include <benchmark/benchmark.h>

#include "bench/bench_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_fixture.h"

namespace {

using Fields = std::map<std::string, std::string>;

double monotonicMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double number(const Fields& f, const char* key) {
    auto it = f.find(key);
    return it == f.end() ? 0 : std::strtod(it->second.c_str(), nullptr);
}

// Runs the game once; the screen log's lines, each as key=value fields.
bool runTour(const std::filesystem::path& dataDir, std::vector<Fields>& lines, double& launched) {
    std::filesystem::path log = dataDir / "screens.log";
    std::filesystem::remove(log);
    std::string game = POMWICK_GAME_BIN, script = POMWICK_BENCH_DIR "/scripts/startup_tour.pws";
    std::string data = dataDir.string();
    launched = monotonicMs();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("POMWICK_SCREEN_LOG", log.c_str(), 1);
        setenv("POMWICK_RES", POMWICK_RES_DIR, 1);
        // The game's own output would mix into the benchmark's; without /dev/null it goes there.
        if (!std::freopen("/dev/null", "w", stdout)) std::perror("startup tour: /dev/null");
        execl(game.c_str(), game.c_str(), "--headless", "--data-dir", data.c_str(), "--fresh", "--script", script.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        Fields f;
        std::istringstream words(line);
        for (std::string kv; words >> kv;)
            if (auto eq = kv.find('='); eq != std::string::npos) f[kv.substr(0, eq)] = kv.substr(eq + 1);
        lines.push_back(std::move(f));
    }
    return !lines.empty();
}

void BM_FirstStartTour(benchmark::State& state) {
    pwtest::TempDir dir;
    std::vector<Fields> warm;
    double launched = 0;
    if (!runTour(dir.path(), warm, launched)) {   // builds the font index, as an installed game has it
        state.SkipWithError("the tour did not run (build the game and its content first)");
        return;
    }
    std::map<std::string, double> counters;   // summed over runs, averaged below
    std::map<std::string, double> highest;    // the largest over runs
    for (auto _ : state) {
        std::vector<Fields> lines;
        auto start = std::chrono::steady_clock::now();
        if (!runTour(dir.path(), lines, launched)) {
            state.SkipWithError("the tour failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        double longest = 0;
        bool menuSeen = false;
        for (const Fields& f : lines) {
            const std::string& screen = f.at("screen");
            longest = std::max(longest, number(f, "to_frame"));
            if (screen == "02.Main" && !menuSeen) {
                menuSeen = true;
                counters["menu_after_start_ms"] += number(f, "at") - launched;
                counters["menu_switch_ms"] += number(f, "switch");
                counters["menu_resident_MiB"] += number(f, "rss_mb");
                counters["menu_peak_MiB"] += number(f, "peak_mb");
            }
            if (screen == "04.Scene" || screen == "05.Avatar") {
                double& top = highest[screen + "_resident_MiB"];
                top = std::max(top, number(f, "rss_mb"));
            }
        }
        counters["longest_switch_to_frame_ms"] += longest;
        counters["end_peak_MiB"] += number(lines.back(), "peak_mb");
    }
    for (auto& [name, value] : counters) state.counters[name] = value / double(state.iterations());
    for (auto& [name, value] : highest) state.counters[name] = value;
}
BENCHMARK(BM_FirstStartTour)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(pwbench::iterations(3));

} // namespace
