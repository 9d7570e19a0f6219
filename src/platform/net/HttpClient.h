// HTTPS GET requests on libcurl, one at a time on one worker thread, finished on the main thread.
#pragma once

#include "platform/core/EngineModule.h"
#include "platform/net/HttpOperation.h"
#include "platform/net/HttpRequest.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace moto {

class Engine;

/// Every request is HTTPS only, with the peer's certificate and host name verified, TLS 1.2 or
/// newer, no redirects followed, a total time-out and a cap on the reply's size. The frame module
/// delivers finished replies in frame step 1; destroying the client cuts off what is still running
/// and waits for its thread. One worker serves every request in turn, so however often a scene
/// asks, the threads, handles and buffers alive at once stay one request's worth; a queued request
/// whose operation nobody holds any more is dropped unsent.
class HttpClient final : public EngineModule {
public:
    struct Settings {
        /// A PEM bundle of trusted authorities; empty: the system's trust store. Tests trust their
        /// own authority this way; the game never sets it.
        std::string caFile;
    };

    /// Installs itself as the engine's HttpClient service and frame module.
    explicit HttpClient(Engine& engine, Settings settings = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The client of the current engine; null when none was installed.
    static HttpClient* current();

    /// Starts the request; never null. The very first one leaves at the beginning of a later
    /// frame, when the worker starts. A refused address finishes as a network error, like any other
    /// failure, without touching the network: on the next frame, or once the worker has checked
    /// it when the library was still loading.
    std::shared_ptr<const HttpOperation> get(HttpRequest request);
    /// Why the address may not be fetched, or empty when it may: the scheme must be https and the
    /// address must parse.
    static std::string refusal(std::string_view url);

    /// Requests asked for whose replies have not been handed over yet.
    std::size_t pending() const { return pending_; }

    void frameBegin(Engine& engine) override;

private:
    struct Job;
    static void run(Job& job, const Settings& settings, const std::atomic<bool>& stopping);
    void serve();
    static void handOver(Job& job);

    Engine& engine_;
    Settings settings_;
    std::thread worker_;  ///< started at the beginning of a frame after the first request's
    bool workerAsked_ = false;
    std::uint64_t askedAtFrame_ = 0;  ///< the frame count when the first request was asked
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> queued_;     ///< guarded by mutex_
    std::vector<std::unique_ptr<Job>> finished_;  ///< guarded by mutex_
    std::vector<std::unique_ptr<Job>> refused_;   ///< main thread only: finished on the next frame
    std::size_t pending_ = 0;                     ///< main thread only
    std::atomic<bool> stopping_{false};
};

}  // namespace moto
