// The libcurl transfer of one GET on the worker thread, its strict TLS settings and the hand-over.
#include "platform/net/HttpClient.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/CurlLibrary.h"

#include <curl/curl.h>

#include <cmath>
#include <utility>

namespace moto {
namespace {

// get wraps a request in a Job that passes from queued_ to the worker thread, which does the
// transfer in serve and run, and then to finished_, from which frameBegin gives the reply to the
// caller's HttpOperation. An address refused at once goes through refused_ and is answered at the
// same point. mutex_ guards queued_ and finished_, the lists shared with the worker; refused_ and
// pending_ are used without it. Closing cuts off a running transfer through stopping_ and still
// answers each job.
constexpr std::size_t kMaxUrlLength = 2048;

struct Sink {
    std::string body;
    std::size_t cap = 0;
    bool tooLarge = false;
};

// A chunk that would pass the cap is refused whole: with a cap of 100 and 90 bytes held, 10 more
// fit but 20 end the transfer. The flag lets run tell this from other write errors.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& sink = *static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    if (sink.body.size() + bytes > sink.cap) {
        sink.tooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    sink.body.append(data, bytes);
    return bytes;
}

// A non-zero return makes curl abort, so the destructor's join does not have to wait for the reply
// or the time limit.
int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load(std::memory_order_relaxed) ? 1 : 0;
}

long milliseconds(float seconds) {
    // For curl's overall limit 0 means none, so a zero, negative or non-finite time becomes 1 ms
    // instead.
    if (!std::isfinite(seconds) || seconds <= 0.0f) return 1;
    return std::lround(static_cast<double>(seconds) * 1000.0);
}

std::string secondsText(float seconds) {
    // to_string gives six decimals: "2.500000" is cut to "2.5", and "10.000000" to "10." and then
    // "10".
    std::string text = std::to_string(seconds);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

// A job has one owner at a time, so its fields need no lock of their own. The worker writes to
// result; the operation shared with the caller is filled only at the hand-over.
struct HttpClient::Job {
    HttpRequest request;
    // Checked on the worker: the library was still loading when it was asked for.
    bool checkAddress = false;
    std::shared_ptr<HttpOperation> operation = std::make_shared<HttpOperation>();
    HttpReply result;
};

HttpClient::HttpClient(Engine& engine, Settings settings) : engine_(engine), settings_(std::move(settings)) {
    engine_.setService<HttpClient>(this);
    engine_.addModule(*this);
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that the worker cannot check the flag, miss the change and then
        // sleep through the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // Finished replies are handed over as usual; whatever never ran is cut off.
    for (auto& job : finished_) handOver(*job);
    for (auto& job : refused_) handOver(*job);
    for (auto& job : queued_) {
        job->result.outcome = HttpOutcome::NetworkError;
        job->result.error = "cancelled: the game is closing";
        handOver(*job);
    }
    finished_.clear();
    refused_.clear();
    queued_.clear();
    pending_ = 0;
    engine_.removeModule(*this);
    if (engine_.service<HttpClient>() == this) engine_.setService<HttpClient>(nullptr);
}

HttpClient* HttpClient::current() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->service<HttpClient>() : nullptr;
}

// An empty result means the address may be fetched. The check may have to wait for the library, so
// get calls it only once loading has ended.
std::string HttpClient::refusal(std::string_view url) {
    if (url.empty()) return "no address given";
    if (url.size() > kMaxUrlLength) return "the address is longer than 2048 characters";
    // c_str() below would end at the NUL, and only the part before it would be checked.
    if (url.find('\0') != std::string_view::npos) return "the address holds a NUL byte";
    std::string why;
    const CurlLibrary* curl = CurlLibrary::load(why);
    if (!curl) return "the HTTP client could not start (" + why + ")";
    CURLU* parsed = curl->url();
    if (!parsed) return "out of memory";
    const std::string text(url);
    if (curl->urlSet(parsed, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        why = "the address does not parse";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        if (curl->urlGet(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme ||
            std::string_view(scheme) != "https") {
            why = "only https:// addresses are fetched";
        } else if (curl->urlGet(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
            why = "the address has no host";
        }
        curl->free(scheme);
        curl->free(host);
    }
    curl->urlCleanup(parsed);
    return why;
}

std::shared_ptr<const HttpOperation> HttpClient::get(HttpRequest request) {
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    // The address is checked with the library, which the main thread never waits for.
    if (!CurlLibrary::loaded()) {
        job->checkAddress = true;
    } else if (std::string why = refusal(job->request.url); !why.empty()) {
        job->result.outcome = HttpOutcome::NetworkError;
        job->result.error = "refused: " + why;
    }
    std::shared_ptr<const HttpOperation> operation = job->operation;
    ++pending_;
    if (job->result.outcome != HttpOutcome::Pending) {
        // A refusal is not answered on the spot: it waits for frameBegin, so the caller sees a
        // pending operation first, as with a real transfer.
        refused_.push_back(std::move(job));
        return operation;
    }
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(job));
    }
    // The worker starts at the beginning of a frame after this one: its first request loads the
    // library, which would otherwise compete with the frame being made (the game's first among them).
    if (worker_.joinable()) {
        wake_.notify_one();
    } else if (!workerAsked_) {
        // Only the first request notes the frame, so later ones do not put off the worker's start.
        workerAsked_ = true;
        askedAtFrame_ = engine_.time().frameCount();
    }
    return operation;
}

void HttpClient::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
        if (stopping_) return;
        std::unique_ptr<Job> job = std::move(queued_.front());
        queued_.pop_front();
        // The lock is let go during the transfer, so get and frameBegin do not wait for the
        // network.
        lock.unlock();
        // The job's own reference is the last: the routine that asked has ended (its scene went).
        if (job->operation.use_count() == 1) {
            job->result.outcome = HttpOutcome::NetworkError;
            job->result.error = "cancelled: nobody waits for the reply";
        } else if (std::string why = job->checkAddress ? refusal(job->request.url) : ""; !why.empty()) {
            job->result.outcome = HttpOutcome::NetworkError;
            job->result.error = "refused: " + why;
        } else {
            run(*job, settings_, stopping_);
        }
        lock.lock();
        finished_.push_back(std::move(job));
    }
}

void HttpClient::handOver(Job& job) {
    job.operation->reply_ = std::move(job.result);
}

void HttpClient::run(Job& job, const Settings& settings, const std::atomic<bool>& stopping) {
    HttpReply& out = job.result;
    std::string loadError;
    const CurlLibrary* lib = CurlLibrary::load(loadError);
    CURL* curl = lib ? lib->easyInit() : nullptr;
    if (!curl) {
        out.outcome = HttpOutcome::NetworkError;
        out.error = "the HTTP client could not start";
        if (!lib) out.error += " (" + loadError + ")";
        return;
    }
    Sink sink;
    sink.cap = job.request.maxReplyBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    const long timeout = milliseconds(job.request.timeoutSeconds);
    lib->easySetopt(curl, CURLOPT_URL, job.request.url.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect therefore arrives as a plain 3xx reply and ends as an HttpError below.
    lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 asks for the host name to match the certificate; VERIFYPEER covers only the certificate's
    // chain.
    lib->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easySetopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    if (!settings.caFile.empty()) lib->easySetopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
    lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    // Signals would reach the game's thread, not this one.
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // This stops a reply whose announced size is too large before its body arrives; writeBody
    // holds the cap when no size is announced.
    lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.cap));
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &sink);
    // Progress calls are off by default, and without them stopping_ would not reach a running
    // transfer.
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&stopping));
    lib->easySetopt(curl, CURLOPT_USERAGENT, "motostunt");
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = lib->easyPerform(curl);
    // The status has to be read before the cleanup destroys the handle.
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
    lib->easyCleanup(curl);

    const std::string cap = std::to_string(sink.cap);
    if (code == CURLE_OK) {
        if (out.status >= 200 && out.status < 300) {
            out.outcome = HttpOutcome::Success;
        } else {
            out.outcome = HttpOutcome::HttpError;
            out.error = "HTTP " + std::to_string(out.status);
            if (out.status >= 300 && out.status < 400)
                out.error += " (a redirect; redirects are not followed)";
        }
        // The body is kept for HTTP errors as well, so the caller can read what the server said.
        out.body = std::move(sink.body);
    } else {
        out.outcome = HttpOutcome::NetworkError;
        if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            out.error = "the reply is larger than " + cap + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            out.timedOut = true;
            out.error = "no complete answer within " + secondsText(job.request.timeoutSeconds) + " s";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            out.error = "cancelled: the game is closing";
        } else {
            out.error = lib->easyStrerror(code);
            if (errorText[0]) out.error += std::string(": ") + errorText;
        }
        // A status that arrived before the transfer broke off is kept, so a timed-out reply may
        // carry 200; the outcome decides, not the status.
        out.status = out.status > 0 ? out.status : 0;
    }
}

void HttpClient::frameBegin(Engine&) {
    // pending_ counts jobs from get to the hand-over, so an idle client takes no lock here.
    if (pending_ == 0) return;
    // frameBegin comes before the frame's count goes up: a request asked at a scene's load, before
    // the first frame, is sent as the second begins.
    if (!worker_.joinable() && workerAsked_ && engine_.time().frameCount() > askedAtFrame_) {
        std::lock_guard lock(mutex_);
        if (!queued_.empty()) worker_ = std::thread([this] { serve(); });
    }
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out keeps the lock short; the replies are handed over after it is
        // released.
        done.swap(finished_);
    }
    for (auto* list : {&refused_, &done}) {
        for (auto& job : *list) handOver(*job);
        pending_ -= list->size();
        list->clear();
    }
}

}  // namespace moto
