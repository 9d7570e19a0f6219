// Decoding a gallery picture at the largest size the profile takes: its time and its peak memory.
#include "Figures.h"
#include "platform/gallery/PictureFile.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace moto {
namespace {

// Measures the reading of one large PNG, first for time and then for memory. The picture is
// generated and written to a temporary folder on first use, and both benchmarks share it, so
// neither counts its making. Memory comes from the kernel's own figures for this process, which
// ties the second benchmark to Linux. Either benchmark is skipped with a message when the file
// could not be written.
constexpr int kSide = 4096;

/// A 4096 x 4096 RGBA PNG shaped like a photo (smooth light and detail), written once per run.
class BigPicture {
public:
    BigPicture() {
        // mkdtemp replaces the six X's in place, so it needs a writable string. On failure dir_
        // stays empty, which the check before the write relies on.
        std::string pattern = (std::filesystem::temp_directory_path() / "moto-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dir_ = pattern;
        Picture p;
        p.width = kSide;
        p.height = kSide;
        p.rgba.resize(static_cast<std::size_t>(kSide) * kSide * 4);
        std::uint32_t noise = 12345;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                noise = noise * 1664525u + 1013904223u;
                std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * kSide + x) * 4];
                // Takes the top three bits, 0 to 7, because the low bits of such a generator
                // repeat after short periods. The unsigned product wraps by design.
                const int grain = static_cast<int>(noise >> 29);
                // At x = 4095 with grain 7 this is 255 + 7 = 262, which the mask wraps to 6.
                px[0] = static_cast<std::uint8_t>((x / 16 + grain) & 0xff);
                px[1] = static_cast<std::uint8_t>((y / 16 + grain) & 0xff);
                px[2] = static_cast<std::uint8_t>(((x + y) / 32) & 0xff);
                px[3] = 255;
            }
        }
        file_ = dir_ / "photo.png";
        std::string error;
        // The empty check comes first, otherwise the file would land in the working directory.
        ok_ = !dir_.empty() && PictureFile::write(file_, p, error);
        if (!ok_) error_ = error.empty() ? "no temporary folder" : error;
    }
    ~BigPicture() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, as a destructor must.
        std::filesystem::remove_all(dir_, ec);
    }
    // A copy's destructor would delete the folder while the original still uses it.
    BigPicture(const BigPicture&) = delete;
    BigPicture& operator=(const BigPicture&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path file_;
    bool ok_ = false;
    std::string error_;
};

BigPicture& bigPicture() {
    // Built on the first call, so a run that filters out both benchmarks never generates it, and
    // deleted at normal program exit.
    static BigPicture picture;
    return picture;
}

/// A line of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        // The colon keeps a field from matching a longer name. For "VmRSS:   1234 kB" strtol skips
        // the blanks and stops at the unit, giving 1234.
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return -1;
}

void BM_PictureDecode(benchmark::State& state) {
    BigPicture& picture = bigPicture();
    if (!picture.ok()) {
        state.SkipWithError(("the picture could not be written: " + picture.error()).c_str());
        return;
    }
    std::string error;
    for (auto _ : state) {
        // The result dies at the end of each pass, so freeing the pixels is part of the time.
        auto decoded = PictureFile::read(picture.file(), error);
        if (!decoded) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_PictureDecode)->Unit(benchmark::kMillisecond)->Iterations(8);

// The resident memory the decode adds at its highest: the peak mark is reset just before it.
void BM_PictureDecodePeak(benchmark::State& state) {
    BigPicture& picture = bigPicture();
    if (!picture.ok()) {
        state.SkipWithError(("the picture could not be written: " + picture.error()).c_str());
        return;
    }
    double peakMb = 0.0;
    std::string error;
    for (auto _ : state) {
        ::malloc_trim(0);
        // The trim above returns freed heap to the kernel; otherwise the decode could reuse it and
        // appear to need less. Writing 5 sets VmHWM back to the current resident size, and the
        // temporary stream closes within this statement, so the reset is done before the next
        // reading.
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = statusKb("VmRSS");
        auto decoded = PictureFile::read(picture.file(), error);
        const long peak = statusKb("VmHWM");
        if (!decoded || before < 0 || peak < 0) {
            state.SkipWithError(decoded ? "no memory figures in /proc/self/status" : error.c_str());
            break;
        }
        // In kB, so a rise from 20000 to 151072 is 131072 / 1024 = 128 MB.
        peakMb = static_cast<double>(peak - before) / 1024.0;
    }
    state.counters["peak_mb"] = peakMb;
}
BENCHMARK(BM_PictureDecodePeak)->Iterations(1);

const bool figures = [] {
    bench::figure("picture_decode_ms", "ms",
                  [](const bench::Results& r) { return r.nanos("BM_PictureDecode/iterations:8") / 1e6; });
    bench::figure("picture_decode_peak_mb", "MB", [](const bench::Results& r) {
        return r.counter("BM_PictureDecodePeak/iterations:1", "peak_mb");
    });
    return true;
}();

}  // namespace
}  // namespace moto
