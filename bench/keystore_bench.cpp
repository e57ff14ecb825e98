// Key store writes (each committed and synced before it returns) and reads, on a file in a temp dir.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/keystore.h"

namespace {

namespace fs = std::filesystem;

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
