// The picture worker: frames never wait for a decode, results come at a frame's begin in order,
// and ending the program stops a decode that would run on.
#include "gallery/ManyScanJpeg.h"
#include "platform/core/Engine.h"
#include "platform/gallery/PictureLoader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

namespace moto {
namespace {

namespace fs = std::filesystem;

/// A decoder that holds each decode until the test opens its gate, and counts what it did.
class GatedDecoder {
public:
    PictureLoader::Decoder decoder() {
        return [this](const fs::path& file, std::string& error, const std::atomic<bool>& stop) {
            std::unique_lock lock(mutex_);
            ++started_;
            changed_.notify_all();
            // The stop is a flag the decoder looks at as it goes, as the real one does.
            while (!open_ && !stop) changed_.wait_for(lock, std::chrono::milliseconds(1));
            if (stop) {
                error = "stopped";
                return std::shared_ptr<Picture>();
            }
            auto picture = std::make_shared<Picture>();
            picture->width = static_cast<int>(file.string().size());
            picture->height = 1;
            picture->rgba.assign(static_cast<std::size_t>(picture->width) * 4u, 0);
            return picture;
        };
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void waitStarted(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return started_ >= n; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    int started_ = 0;
};

TEST(PictureLoader, FramesGoOnWhileADecodeRunsAndItsResultComesAtAFrameBegin) {
    Engine engine;
    GatedDecoder gate;
    PictureLoader loader(engine, gate.decoder());
    std::vector<std::string> seen;
    loader.load("first", [&](std::shared_ptr<const Picture> p, const std::string&) {
        seen.push_back("first " + std::to_string(p ? p->width : 0));
    });
    loader.load("second one", [&](std::shared_ptr<const Picture> p, const std::string&) {
        seen.push_back("second " + std::to_string(p ? p->width : 0));
    });
    gate.waitStarted(1);
    // The decode is held: the frames that asked for it and the ones after return without it.
    for (int frame = 0; frame < 5; ++frame) engine.tick(0.02f);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(loader.decoding(), 2);
    gate.open();
    loader.waitUntilDecoded();
    EXPECT_EQ(loader.decoding(), 0);
    EXPECT_TRUE(seen.empty()) << "handed over at a frame's begin, not on the worker";
    engine.tick(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 5", "second 10"}));
    engine.tick(0.02f);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(PictureLoader, EndingTheProgramStopsTheDecodeInProgressAndDropsTheRest) {
    Engine engine;
    GatedDecoder gate;
    int results = 0;
    {
        PictureLoader loader(engine, gate.decoder());
        for (const char* file : {"a", "b", "c"})
            loader.load(file, [&](std::shared_ptr<const Picture>, const std::string&) { ++results; });
        gate.waitStarted(1);
        // The gate never opens: only the stop ends the decode, or this never returns.
    }
    engine.tick(0.02f);
    EXPECT_EQ(results, 0);
}

TEST(PictureLoader, AHostileJpegIsRefusedOnTheWorkerWithItsReason) {
    const fs::path file = fs::temp_directory_path() / ("moto-loader-" + std::to_string(::getpid()) + ".jpg");
    const std::vector<std::uint8_t> bytes = test::manyScanJpeg(4096, 100000);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Engine engine;
    PictureLoader loader(engine);
    std::string refused = "not yet";
    loader.load(
        file, [&](std::shared_ptr<const Picture> p, const std::string& error) { refused = p ? "" : error; });
    engine.tick(0.02f);
    loader.waitUntilDecoded();
    engine.tick(0.02f);
    EXPECT_NE(refused.find("more than 100 scans"), std::string::npos) << refused;
    fs::remove(file);
}

}  // namespace
}  // namespace moto
