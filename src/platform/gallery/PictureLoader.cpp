// The picture worker: a queue of files, one thread decoding them, results handed over per frame.
#include "platform/gallery/PictureLoader.h"

#include "platform/core/Engine.h"
#include "platform/gallery/PictureFile.h"

#include <exception>

namespace moto {

// Decodes requested files one at a time on a single worker thread and runs their callbacks on the
// thread that calls frameBegin. A request goes from load into queue_, through decoder_ in work,
// into finished_, and leaves in the next frameBegin. mutex_ guards both lists and busy_, but is
// released while a file decodes and while callbacks run. The destructor sets stop_, which ends the
// worker's loop and is also the flag handed to the decoder, and then joins the thread before the
// members go.
PictureLoader::PictureLoader(Engine& engine, Decoder decoder)
    : engine_(engine), decoder_(std::move(decoder)) {
    if (!decoder_) {
        decoder_ = [](const std::filesystem::path& file, std::string& error, const std::atomic<bool>& stop) {
            return PictureFile::read(file, error, PictureLimits{}, stop);
        };
    }
    engine.setService<PictureLoader>(this);
    engine.addModule(*this);
}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot test its wait condition just before this and
        // fall asleep just after the notify, which would leave join waiting for good.
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    engine_.removeModule(*this);
    if (engine_.service<PictureLoader>() == this) engine_.setService<PictureLoader>(nullptr);
}

PictureLoader* PictureLoader::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<PictureLoader>() : nullptr;
}

void PictureLoader::load(std::filesystem::path file, Done done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(file), std::move(done)});
        // Started on the first picture: most runs never decode one.
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

int PictureLoader::decoding() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size()) + (busy_ ? 1 : 0);
}

void PictureLoader::waitUntilDecoded() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void PictureLoader::frameBegin(Engine&) {
    std::vector<Result> results;
    {
        std::lock_guard lock(mutex_);
        // Taken out in one swap so that callbacks run unlocked: one that calls load would
        // otherwise lock the mutex twice.
        results.swap(finished_);
    }
    for (Result& r : results) r.done(std::move(r.picture), r.error);
}

void PictureLoader::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Request request = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking: the request has left the queue but still counts, so
        // waitUntilDecoded does not return early.
        busy_ = true;
        lock.unlock();
        Result result{std::move(request.done), nullptr, {}};
        try {
            result.picture = decoder_(request.file, result.error, stop_);
        } catch (const std::exception& e) {
            // An exception must not end the worker (and with it the program).
            result.picture = nullptr;
            result.error = std::string("it could not be decoded (") + e.what() + ")";
        }
        lock.lock();
        busy_ = false;
        finished_.push_back(std::move(result));
        idle_.notify_all();
    }
}

}  // namespace moto
