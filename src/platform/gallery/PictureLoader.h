// Decodes pictures on a worker thread and hands them over on the main thread, so no frame waits.
#pragma once

#include "platform/core/EngineModule.h"
#include "platform/ui/Picture.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace moto {

class Engine;

/// One worker decodes the requests in order; their results wait for the start of the next frame
/// and are handed over there, on the main thread, like input. A picture that would take long
/// (a huge or hostile file) delays only the pictures queued after it, never a frame.
class PictureLoader final : public EngineModule {
public:
    /// Decodes one file; gives up soon after `stop` turns true.
    using Decoder = std::function<std::shared_ptr<Picture>(
        const std::filesystem::path& file, std::string& error, const std::atomic<bool>& stop)>;
    /// The picture, or null and why not.
    using Done = std::function<void(std::shared_ptr<const Picture> picture, const std::string& error)>;

    /// Installs itself as the engine's PictureLoader service and frame module. Without a decoder,
    /// files are read with the gallery's limits (PictureFile).
    explicit PictureLoader(Engine& engine, Decoder decoder = {});
    /// Stops the decode in progress and drops what was not handed over.
    ~PictureLoader() override;
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    /// The PictureLoader of the current engine; null when none was installed.
    static PictureLoader* current();

    /// Main thread: queues `file`; `done` runs during the first frame begin after it is decoded,
    /// never within this call.
    void load(std::filesystem::path file, Done done);
    /// Requests queued or being decoded, not counting results waiting for their frame.
    int decoding() const;
    /// Blocks until nothing is queued or being decoded (tests and scenario steps, never a frame).
    void waitUntilDecoded();

    void frameBegin(Engine& engine) override;

private:
    struct Request {
        std::filesystem::path file;
        Done done;
    };
    struct Result {
        Done done;
        std::shared_ptr<const Picture> picture;
        std::string error;
    };

    void work();

    Engine& engine_;
    Decoder decoder_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> queue_;
    std::vector<Result> finished_;
    bool busy_ = false;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace moto
