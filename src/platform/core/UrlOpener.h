// Opening a web, store or mail address with the system's opener, through the backend installed.
#pragma once

#include <string>
#include <string_view>

namespace moto {

/// Game code calls UrlOpener::open. The desktop window installs a backend that hands the address to
/// the desktop's opener, tests install a RecordingUrlOpener, and with none installed (headless) the
/// address is only logged. Every address is checked first, so outside text never reaches the system
/// opener unless it is a plain address of an allowed scheme.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    /// Hands a checked address to the installed backend, or logs "open url: <url>" when none is;
    /// true when it was handed on. A refused address is one warning line and goes nowhere.
    static bool open(const std::string& url);
    /// Why the address may not be opened, or empty when it may: it needs the scheme http, https,
    /// market or mailto with something after it (a host for http and https), at most 2048
    /// characters, all printable ASCII without spaces or the characters an address percent-encodes
    /// (" < > \ ^ ` { | }).
    static std::string refusal(std::string_view url);

    /// The backend open() uses from now on; null for none. The caller keeps it alive and takes it
    /// out again before it goes.
    static void setCurrent(UrlOpener* opener);
    static UrlOpener* current();

protected:
    /// Receives only addresses that passed the check.
    virtual void openChecked(const std::string& url) = 0;
};

}  // namespace moto
