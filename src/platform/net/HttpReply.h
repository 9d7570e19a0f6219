// How one HTTPS GET ended: the outcome, the status, an error text and the body.
#pragma once

#include <string>

namespace moto {

enum class HttpOutcome {
    Pending,
    /// A 2xx status with the whole body.
    Success,
    /// The server answered with another status (a redirect included: none are followed).
    HttpError,
    /// No usable answer: refused address, name, connection, certificate, time-out, size, cut-off body.
    NetworkError,
};

struct HttpReply {
    HttpOutcome outcome = HttpOutcome::Pending;
    /// The HTTP status, 0 when no answer came.
    long status = 0;
    /// Empty on success; otherwise one line that says what went wrong.
    std::string error;
    std::string body;
    bool timedOut = false;

    bool ok() const { return outcome == HttpOutcome::Success; }
};

}  // namespace moto
