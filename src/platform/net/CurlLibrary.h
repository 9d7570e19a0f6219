// libcurl loaded by the HTTP client's worker with its first request, rather than linked: it and the
// libraries it pulls in (TLS, Kerberos, LDAP, SSH... a few dozen) would otherwise be loaded before
// main, ahead of the first frame.
#pragma once

#include <curl/curl.h>

#include <string>

namespace moto {

/// The libcurl functions the HTTP client calls, looked up once per process. curl's global set-up
/// is done with the loading, once, and kept until the process ends.
struct CurlLibrary {
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_free) free = nullptr;

    /// True once a loading has ended, well or not: load() then returns without waiting.
    static bool loaded();
    /// The library, loaded by the first call from any thread (the others wait for it); null when
    /// it cannot be loaded, with why in `error` (the same text on every call).
    static const CurlLibrary* load(std::string& error);
};

}  // namespace moto
