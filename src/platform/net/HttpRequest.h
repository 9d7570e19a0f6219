// What one HTTPS GET asks for: the address, its time-out and the largest reply it accepts.
#pragma once

#include <cstddef>
#include <string>

namespace moto {

struct HttpRequest {
    /// Only https:// addresses are fetched; anything else is refused before it leaves the game.
    std::string url;
    /// The whole request, connection and TLS handshake included.
    float timeoutSeconds = 2.0f;
    /// A longer reply is an error, never a cut-off success.
    std::size_t maxReplyBytes = 64 * 1024;
};

}  // namespace moto
