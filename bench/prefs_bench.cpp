// SPDX-License-Identifier: MIT
// Preference store with every slot in use: reading the slots at start, and saving one setting.
// The stores are built once per run in a temporary folder and removed at exit.

#include "platform/prefs/pref_store.h"
#include "platform/prefs/store_recovery.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSlots = 2997;
constexpr int kSlotKeys = 12000;

std::string base64Like(std::size_t n, std::uint32_t seed) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s(n, 'A');
    std::uint32_t x = seed * 2654435761u + 1;
    for (char& c : s) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = alphabet[x & 63];
    }
    return s;
}

class BenchDir {
public:
    BenchDir() {
        const char* tmp = std::getenv("TMPDIR");
        m_path = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("pomwick-prefs-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& benchDir() {
    static BenchDir dir;
    return dir.path();
}

pw::PrefStore openOrDie(const std::filesystem::path& file) {
    auto store = pw::PrefStore::open(file);
    if (!store) {
        std::fprintf(stderr, "%s\n", store.error().c_str());
        std::abort();
    }
    return std::move(*store);
}

void flushOrDie(pw::PrefStore& store) {
    if (pw::Status s = store.flush(); !s) {
        std::fprintf(stderr, "%s\n", s.error().c_str());
        std::abort();
    }
}

// 12,000 keys of about 20 KB each.
const std::filesystem::path& slotStore() {
    static const std::filesystem::path file = [] {
        auto f = benchDir() / "slots.sqlite";
        pw::PrefStore store = openOrDie(f);
        for (int n = 0; n < kSlotKeys; ++n) {
            store.setString("Slot" + std::to_string(n), base64Like(20 * 1024, n));
            if (n % 1000 == 999) flushOrDie(store);
        }
        flushOrDie(store);
        return f;
    }();
    return file;
}

// Every avatar and scene slot in use, with titles and thumbnails, and the settings.
const std::filesystem::path& fullStore() {
    static const std::filesystem::path file = [] {
        auto f = benchDir() / "full.sqlite";
        pw::PrefStore store = openOrDie(f);
        for (int n = 0; n < kSlots; ++n) {
            const std::string i = std::to_string(n);
            store.setString("AvatarData" + i, base64Like(2 * 1024, n));
            store.setString("SceneData" + i, base64Like(20 * 1024, n + kSlots));
            store.setString("SceneTitle" + i, "My scene " + i);
            store.setString("SceneImage" + i, base64Like(20 * 1024 + (n % 5) * 10 * 1024, n + 2 * kSlots));
            if (n % 300 == 299) flushOrDie(store);
        }
        store.setInt("Language", 2);
        store.setFloat("MusicVolume", 1.0f);
        store.setFloat("SoundVolume", 1.0f);
        store.setString("Age", "07");
        flushOrDie(store);
        return f;
    }();
    return file;
}

// Bytes this process handed to write(), to show what one flush costs the disk.
long long bytesWritten() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value;
    while (io >> name >> value) {
        if (name == "wchar:") return value;
    }
    return 0;
}

// A cold start as the game makes it: a new store, then every slot key once.
void BM_ReadSlotKeysColdStart(benchmark::State& state) {
    const auto& file = slotStore();
    std::size_t bytes = 0;
    for (auto _ : state) {
        pw::PrefStore store = openOrDie(file);
        for (int n = 0; n < kSlotKeys; ++n) {
            std::string v = store.getString("Slot" + std::to_string(n), "empty");
            bytes += v.size();
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetBytesProcessed(std::int64_t(bytes));
    state.counters["keys"] = kSlotKeys;
}
BENCHMARK(BM_ReadSlotKeysColdStart)->Unit(benchmark::kMillisecond);

// What the two editors read at their start in a full store: the settings, every avatar slot and every
// scene record (thumbnails are read only for the three shown slots).
void BM_EditorsStartInFullStore(benchmark::State& state) {
    const auto& file = fullStore();
    for (auto _ : state) {
        pw::PrefStore store = openOrDie(file);
        benchmark::DoNotOptimize(store.getInt("Language", 0));
        benchmark::DoNotOptimize(store.getFloat("MusicVolume", 1.0f));
        for (int n = 0; n < kSlots; ++n) {
            benchmark::DoNotOptimize(store.getString("AvatarData" + std::to_string(n), "empty"));
            benchmark::DoNotOptimize(store.getString("SceneData" + std::to_string(n), "empty"));
        }
        for (int n = 0; n < 3; ++n) benchmark::DoNotOptimize(store.getString("SceneImage" + std::to_string(n), ""));
    }
}
BENCHMARK(BM_EditorsStartInFullStore)->Unit(benchmark::kMillisecond);

// The checks the game can make of the file at start: structure only, and structure with every
// index entry against its row (what finds slots that read as absent without an error).
void BM_QuickCheckFullStore(benchmark::State& state) {
    const auto& file = fullStore();
    for (auto _ : state) benchmark::DoNotOptimize(pw::quickCheck(file));
    state.counters["MB"] = double(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_QuickCheckFullStore)->Unit(benchmark::kMillisecond);

void BM_IntegrityCheckFullStore(benchmark::State& state) {
    const auto& file = fullStore();
    for (auto _ : state) benchmark::DoNotOptimize(pw::integrityCheck(file));
}
BENCHMARK(BM_IntegrityCheckFullStore)->Unit(benchmark::kMillisecond);

void BM_FlushOneSettingInFullStore(benchmark::State& state) {
    pw::PrefStore store = openOrDie(fullStore());
    float volume = 0;
    const long long before = bytesWritten();
    for (auto _ : state) {
        volume = volume > 0.5f ? 0.1f : 0.9f;
        store.setFloat("MusicVolume", volume);
        flushOrDie(store);
    }
    state.counters["bytes_per_flush"] =
        benchmark::Counter(double(bytesWritten() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FlushOneSettingInFullStore)->Unit(benchmark::kMicrosecond);

int g_saves = 0;

// Saving a scene: record, title and thumbnail of one slot in one flush.
void BM_FlushOneSceneSaveInFullStore(benchmark::State& state) {
    pw::PrefStore store = openOrDie(fullStore());
    // Content differs from what the slot held: SQLite skips pages whose bytes did not change.
    constexpr int kVariants = 64;
    std::vector<std::string> records, thumbs;
    for (int v = 0; v < kVariants; ++v) {
        records.push_back(base64Like(20 * 1024, 100 + v));
        thumbs.push_back(base64Like(40 * 1024, 200 + v));
    }
    const long long before = bytesWritten();
    for (auto _ : state) {
        const int save = g_saves++;
        const std::string i = std::to_string(save % kSlots);
        store.setString("SceneData" + i, records[save % kVariants]);
        store.setString("SceneTitle" + i, "Saved " + std::to_string(save));
        store.setString("SceneImage" + i, thumbs[save % kVariants]);
        flushOrDie(store);
    }
    state.counters["bytes_per_flush"] =
        benchmark::Counter(double(bytesWritten() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FlushOneSceneSaveInFullStore)->Unit(benchmark::kMicrosecond);

} // namespace
