// Benchmarks of the preference store: a read, an unchanged set, and a changed set with its frame commit.
#include "Figures.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace moto {
namespace {

constexpr int kKeys = 200;

// A store on a real file in a fresh folder under /tmp, filled with kKeys keys; removed afterwards.
class BenchStore {
public:
    BenchStore() {
        Log::setLevel(LogLevel::Warn);  // each run opens a store; its info line would break up the table
        std::string pattern = (std::filesystem::temp_directory_path() / "moto-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        opened_ = store_->open(dir_).status == StoreOpenStatus::Opened;
        for (int i = 0; i < kKeys; ++i) {
            keys_.push_back("settings.key" + std::to_string(i));
            store_->setInt(keys_.back(), i);
        }
        store_->flush();
    }
    ~BenchStore() {
        store_.reset();  // closes the file before its folder goes
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    bool opened() const { return opened_; }
    const std::string& key(int i) const { return keys_[static_cast<std::size_t>(i)]; }
    PreferenceStore& store() { return *store_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<PreferenceStore> store_ = std::make_unique<PreferenceStore>();
    std::vector<std::string> keys_;
    bool opened_ = false;
};

void BM_StoreGet(benchmark::State& state) {
    BenchStore bench;
    const std::string key = bench.key(kKeys / 2);
    for (auto _ : state) benchmark::DoNotOptimize(bench.store().getInt(key));
}
BENCHMARK(BM_StoreGet);

void BM_StoreSetUnchanged(benchmark::State& state) {
    BenchStore bench;
    const std::string key = bench.key(kKeys / 2);
    const std::int32_t value = bench.store().getInt(key);
    for (auto _ : state) bench.store().setInt(key, value);
    if (bench.store().hasPendingChanges()) state.SkipWithError("an unchanged set was queued");
}
BENCHMARK(BM_StoreSetUnchanged);

// One frame: `range(0)` keys change, then the end-of-frame commit writes them.
void BM_StoreSetChangedCommit(benchmark::State& state) {
    BenchStore bench;
    if (!bench.opened()) state.SkipWithError("the store did not open");
    const int changed = static_cast<int>(state.range(0));
    std::int32_t value = kKeys;
    for (auto _ : state) {
        for (int i = 0; i < changed; ++i) bench.store().setInt(bench.key(i), ++value);
        if (!bench.store().commitFrame()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_StoreSetChangedCommit)->Arg(1)->Arg(20);

[[maybe_unused]] const bool registered = [] {
    bench::figure("store_get", "ns", [](const bench::Results& r) { return r.nanos("BM_StoreGet"); });
    bench::figure("store_set_unchanged", "ns",
                  [](const bench::Results& r) { return r.nanos("BM_StoreSetUnchanged"); });
    bench::figureMicros("store_set_changed_commit", "BM_StoreSetChangedCommit/1");
    bench::figureMicros("store_set_changed_commit_20_keys", "BM_StoreSetChangedCommit/20");
    return true;
}();

}  // namespace
}  // namespace moto
