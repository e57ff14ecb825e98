// Key store writes (each committed before it returns) and reads, on a file in a temp dir.
//
// Budget: a SetInt on the main thread takes under 50 us at the 99th percentile, so no write costs
// the frame a disk sync. BM_SetIntLatency/0 times every call of a tight loop and reports median, p99
// and worst in us and the calls over 1 ms; the label says whether p99 is within budget.
// BM_SetIntLatency/16 writes once per frame instead: each write then runs its system calls (six lock
// calls and two writes; no sync) on a cold path, which on a busy virtual machine costs several times
// the tight loop's figure, about as much as a bare SQLite write with the same settings.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/keystore.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSetIntP99BudgetUs = 50;

/// A store file in a fresh temp folder, removed afterwards.
struct TempStore {
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "cc-keystore-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) tmpl = "/tmp/cc-keystore-bench";
        dir = tmpl;
        store =
            cc::KeyStore::Open(dir + "/keys.db", [](std::string m) { fprintf(stderr, "%s\n", m.c_str()); });
    }
    ~TempStore() {
        store = cc::KeyStore::InMemory();
        fs::remove_all(dir);
    }
    std::string dir;
    cc::KeyStore store = cc::KeyStore::InMemory();
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("lock item " + std::to_string(i));
    return keys;
}

void BM_SetInt(benchmark::State& state) {
    TempStore t;
    if (!t.store.persistent()) state.SkipWithError("no store file");
    auto keys = Keys(64);
    int i = 0;
    for (auto _ : state) {
        t.store.SetInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
        ++i;
    }
}
BENCHMARK(BM_SetInt);

/// Each SetInt timed on its own: the frame feels the slow calls, which a mean hides. The argument is
/// the pause between writes in ms: 0 for a tight loop, else one write per frame or so, as the game
/// writes during play, so the store's sync runs between them.
void BM_SetIntLatency(benchmark::State& state) {
    TempStore t;
    if (!t.store.persistent()) state.SkipWithError("no store file");
    const auto pause = std::chrono::milliseconds(state.range(0));
    auto keys = Keys(64);
    std::vector<double> us;
    us.reserve(1 << 20);
    int i = 0;
    for (auto _ : state) {
        if (pause.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(pause);
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        t.store.SetInt(keys[static_cast<std::size_t>(i) % keys.size()], i);
        auto end = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++i;
    }
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[static_cast<std::size_t>(q * static_cast<double>(us.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["worst_us"] = us.back();
    state.counters["over_1ms"] =
        static_cast<double>(std::count_if(us.begin(), us.end(), [](double v) { return v > 1000; }));
    state.SetLabel(at(0.99) > kSetIntP99BudgetUs ? "p99 OVER the 50 us budget"
                                                 : "p99 within the 50 us budget");
}
BENCHMARK(BM_SetIntLatency)->Arg(0)->Iterations(200000);
BENCHMARK(BM_SetIntLatency)->Arg(16)->Iterations(500);

void BM_SetFloat(benchmark::State& state) {
    TempStore t;
    if (!t.store.persistent()) state.SkipWithError("no store file");
    float v = 0;
    for (auto _ : state) t.store.SetFloat("progress", v += 0.5f);
}
BENCHMARK(BM_SetFloat);

void BM_GetInt(benchmark::State& state) {
    TempStore t;
    auto keys = Keys(static_cast<int>(state.range(0)));
    for (std::size_t k = 0; k < keys.size(); ++k) t.store.SetInt(keys[k], static_cast<int>(k));
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(t.store.GetInt(keys[i++ % keys.size()]));
}
BENCHMARK(BM_GetInt)->Arg(16)->Arg(1000);

void BM_OpenExisting(benchmark::State& state) {
    TempStore t;
    auto keys = Keys(200);
    for (std::size_t k = 0; k < keys.size(); ++k) t.store.SetInt(keys[k], static_cast<int>(k));
    std::string path = t.dir + "/keys.db";
    for (auto _ : state) benchmark::DoNotOptimize(cc::KeyStore::Open(path).persistent());
}
BENCHMARK(BM_OpenExisting);

}  // namespace
