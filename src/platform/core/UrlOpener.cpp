// Checking addresses against the allowed schemes and handing them to the installed backend.
#include "platform/core/UrlOpener.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

namespace moto {
namespace {

// Stands between game code and the system's address opener. open() asks refusal() for a reason; if
// there is one it logs a warning and returns false, otherwise it passes the unchanged address to
// the installed backend or logs it when none is set. refusal() checks length and characters before
// scheme and host, so the later steps work on printable ASCII only.
constexpr std::size_t kLongest = 2048;
constexpr std::array<std::string_view, 4> kSchemes{"http", "https", "market", "mailto"};
// Printable characters that a well-formed address never holds as they are (RFC 3986).
constexpr std::string_view kNeverPlain = "\"<>\\^`{|}";

UrlOpener* installed = nullptr;

bool isPrintable(char c) {
    // Without the cast, bytes above 0x7f could be negative where char is signed. The bounds leave
    // out the space, which forLog() lets through itself.
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7f;
}

/// The address as it may appear in a log line: escaped, and cut short when long.
std::string forLog(std::string_view url) {
    std::string out;
    // The limit counts input bytes, and an escaped byte takes four characters in the result. A
    // line break comes out as \x0a, which keeps the entry on one log line.
    for (std::size_t i = 0; i < url.size() && i < 120; ++i) {
        if (isPrintable(url[i]) || url[i] == ' ') {
            out += url[i];
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x",
                          static_cast<unsigned>(static_cast<unsigned char>(url[i])));
            out += hex;
        }
    }
    if (url.size() > 120) out += "...";
    return out;
}

}  // namespace

std::string UrlOpener::refusal(std::string_view url) {
    if (url.empty()) return "it is empty";
    if (url.size() > kLongest) return "it is longer than " + std::to_string(kLongest) + " characters";
    for (std::size_t i = 0; i < url.size(); ++i) {
        const auto byte = static_cast<unsigned char>(url[i]);
        // Positions in the messages count from 1.
        if (byte == ' ') return "it holds a space at character " + std::to_string(i + 1);
        if (byte < 0x20 || byte == 0x7f)
            return "it holds a control character at character " + std::to_string(i + 1);
        if (byte > 0x7f) return "it holds a character outside ASCII at character " + std::to_string(i + 1);
        if (kNeverPlain.find(url[i]) != std::string_view::npos)
            return std::string("it holds '") + url[i] + "' at character " + std::to_string(i + 1) +
                   ", which an address percent-encodes";
    }
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "it has no scheme";
    std::string scheme(url.substr(0, colon));
    // The syntax of a scheme; it also keeps an address from starting like a command-line option.
    const bool wellFormed =
        !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0])) &&
        std::all_of(scheme.begin(), scheme.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        });
    if (!wellFormed) return "its scheme is malformed";
    // Schemes are compared in lower case, so HTTP is accepted too; only this copy changes, not the
    // address that is opened.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    if (std::find(kSchemes.begin(), kSchemes.end(), scheme) == kSchemes.end())
        return "the scheme \"" + scheme + "\" is not one of http, https, market and mailto";
    const std::string_view rest = url.substr(colon + 1);
    if (rest.empty()) return "nothing follows the scheme";
    if (scheme == "http" || scheme == "https") {
        if (!rest.starts_with("//")) return "it names no host";
        // The part between the two slashes and the next `/`, `?` or `#`: for "//host/x" the search
        // finds index 6, and 6 - 2 gives the 4 characters of "host". With no such character the
        // count is huge and substr stops at the end. "///x" gives an empty part.
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (authority.empty()) return "it names no host";
    }
    return "";
}

bool UrlOpener::open(const std::string& url) {
    if (const std::string why = refusal(url); !why.empty()) {
        Log::warn("refused to open the address \"", forLog(url), "\": ", why);
        return false;
    }
    if (installed) {
        installed->openChecked(url);
    } else {
        Log::info("open url: ", url);
    }
    return true;
}

// The pointer is stored without taking ownership.
void UrlOpener::setCurrent(UrlOpener* opener) {
    installed = opener;
}

UrlOpener* UrlOpener::current() {
    return installed;
}

}  // namespace moto
