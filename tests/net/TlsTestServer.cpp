// The server on cpp-httplib with OpenSSL: one handler for every path, faults chosen by the test.
#include "net/TlsTestServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace moto::test {

// Runs an httplib server on a thread of its own and answers every GET according to the behaviour
// the test has chosen. https() or plain() puts the server into an Impl, and the constructor then
// registers the handler, binds a port and starts the thread. The test and the handler threads
// share the behaviour, status, body, request count and stop flag, all guarded by one mutex.
// Destruction wakes a silent handler first, then stops the server and joins the thread.
struct TlsTestServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    Behaviour behaviour = Behaviour::Reply;
    int status = 200;
    std::string body = "{}";
    int requests = 0;

    void handle(const httplib::Request&, httplib::Response& res) {
        // A unique_lock is needed because the silent case gives the mutex up while it waits.
        std::unique_lock lock(mutex);
        // Counts requests that got as far as HTTP; a failed TLS handshake never reaches this
        // point.
        ++requests;
        switch (behaviour) {
            case Behaviour::Reply:
                res.status = status;
                res.set_content(body, "application/json");
                break;
            case Behaviour::Redirect:
                res.set_redirect("/elsewhere");
                break;
            case Behaviour::Silent:
                // Waiting releases the mutex, so the test can still call behave() or requests().
                // The predicate ignores spurious wake-ups, and the 20 seconds bound the wait if
                // nobody stops the server.
                wake.wait_for(lock, std::chrono::seconds(20), [this] { return stopping; });
                res.status = 200;
                res.set_content("{}", "application/json");
                break;
            case Behaviour::Huge:
                res.set_content(std::string(10 * 1024 * 1024, 'x'), "application/json");
                break;
            case Behaviour::HugeChunked:
                // httplib calls the provider repeatedly after handle() has returned and the mutex
                // is free, so it captures nothing. The offset is what has been sent so far: 160
                // chunks of 64 KB reach 10 MB. A failed write, as when the client hangs up,
                // returns false and ends the reply.
                res.set_chunked_content_provider("application/json",
                                                 [](size_t offset, httplib::DataSink& sink) {
                                                     if (offset >= 10u * 1024 * 1024) {
                                                         sink.done();
                                                         return true;
                                                     }
                                                     const std::string chunk(64 * 1024, 'x');
                                                     return sink.write(chunk.data(), chunk.size());
                                                 });
                break;
            case Behaviour::Truncated:
                res.set_content_provider(1000, "application/json",
                                         [](size_t, size_t, httplib::DataSink& sink) {
                                             const std::string part(100, ' ');
                                             sink.write(part.data(), part.size());
                                             return false;  // httplib drops the connection here
                                         });
                break;
        }
    }
};

TlsTestServer::TlsTestServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    // The lambdas capture the heap-allocated Impl, whose address stays the same for the life of
    // this object.
    Impl& s = *impl_;
    s.server->Get(".*", [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res); });
    // Binding happens here and not on the thread, so the port is known once the constructor
    // returns, and a failure throws before there is a thread to join.
    port_ = s.server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the test server cannot bind a port");
    s.thread = std::thread([&s] { s.server->listen_after_bind(); });
}

TlsTestServer::~TlsTestServer() {
    {
        // Setting the flag under the mutex means a handler about to wait cannot miss the wake-up.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    // This must come before the join, which would otherwise wait for a silent handler to run out
    // its 20 seconds.
    impl_->wake.notify_all();
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::unique_ptr<TlsTestServer> TlsTestServer::https(const ServerCertificate& certificate) {
    auto impl = std::make_unique<Impl>();
    auto server = std::make_unique<httplib::SSLServer>(certificate.cert.c_str(), certificate.key.c_str());
    // SSLServer does not throw on an unusable certificate or key; it reports it here.
    if (!server->is_valid()) throw std::runtime_error("the TLS test server rejects its certificate");
    impl->server = std::move(server);
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<TlsTestServer>(new TlsTestServer(std::move(impl)));
}

std::unique_ptr<TlsTestServer> TlsTestServer::plain() {
    auto impl = std::make_unique<Impl>();
    impl->server = std::make_unique<httplib::Server>();
    return std::unique_ptr<TlsTestServer>(new TlsTestServer(std::move(impl)));
}

std::string TlsTestServer::endpoint() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

void TlsTestServer::reply(int status, std::string body) {
    std::lock_guard lock(impl_->mutex);
    // Also ends any fault chosen earlier. All three fields change under one lock, so no request
    // sees a new status with an old body.
    impl_->behaviour = Behaviour::Reply;
    impl_->status = status;
    impl_->body = std::move(body);
}

void TlsTestServer::behave(Behaviour behaviour) {
    std::lock_guard lock(impl_->mutex);
    // Status and body are kept, so going back to Reply repeats the last reply set.
    impl_->behaviour = behaviour;
}

int TlsTestServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

}  // namespace moto::test
