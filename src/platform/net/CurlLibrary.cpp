// dlopen of libcurl by its versioned name, as the package installs it; where it is linked in (the
// phone's static build) its functions are taken as they are.
#include "platform/net/CurlLibrary.h"

#include <atomic>
#include <mutex>

#include "platform/system/SharedLibrary.h"

namespace moto {
namespace {

struct Loaded {
    CurlLibrary functions;
    bool ok = false;
    std::string error;
};

#ifdef MOTO_CURL_LIBRARY
constexpr const char* kLibraryName = MOTO_CURL_LIBRARY;

bool resolveAll(Loaded& loaded) {
    // Kept for the whole run: the functions are called until the process ends.
    const SharedLibrary library = SharedLibrary::open(kLibraryName, loaded.error);
    if (!library.isOpen()) return false;
    CurlLibrary& f = loaded.functions;
    std::string& e = loaded.error;
    decltype(&curl_global_init) globalInit = nullptr;
    bool ok = library.resolve("curl_global_init", globalInit, e);
    ok = library.resolve("curl_easy_init", f.easyInit, e) && ok;
    ok = library.resolve("curl_easy_setopt", f.easySetopt, e) && ok;
    ok = library.resolve("curl_easy_perform", f.easyPerform, e) && ok;
    ok = library.resolve("curl_easy_getinfo", f.easyGetinfo, e) && ok;
    ok = library.resolve("curl_easy_cleanup", f.easyCleanup, e) && ok;
    ok = library.resolve("curl_easy_strerror", f.easyStrerror, e) && ok;
    ok = library.resolve("curl_url", f.url, e) && ok;
    ok = library.resolve("curl_url_set", f.urlSet, e) && ok;
    ok = library.resolve("curl_url_get", f.urlGet, e) && ok;
    ok = library.resolve("curl_url_cleanup", f.urlCleanup, e) && ok;
    ok = library.resolve("curl_free", f.free, e) && ok;
    if (ok && globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        e = "libcurl's global set-up failed";
        ok = false;
    }
    return ok;
}
#else
bool resolveAll(Loaded& loaded) {
    loaded.functions = {&curl_easy_init,  &curl_easy_setopt, &curl_easy_perform, &curl_easy_getinfo,
                        &curl_easy_cleanup, &curl_easy_strerror, &curl_url, &curl_url_set,
                        &curl_url_get,    &curl_url_cleanup, &curl_free};
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.error = "libcurl's global set-up failed";
        return false;
    }
    return true;
}
#endif

struct State {
    std::once_flag once;
    Loaded loaded;
    std::atomic<bool> done{false};
};

State& state() {
    static State s;
    return s;
}

void loadOnce() {
    State& s = state();
    // curl's global set-up runs exactly once, whichever thread gets here first; the others wait.
    std::call_once(s.once, [&s] {
        s.loaded.ok = resolveAll(s.loaded);
        s.done.store(true, std::memory_order_release);
    });
}

}  // namespace

bool CurlLibrary::loaded() {
    return state().done.load(std::memory_order_acquire);
}

const CurlLibrary* CurlLibrary::load(std::string& error) {
    loadOnce();
    const Loaded& loaded = state().loaded;
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace moto
