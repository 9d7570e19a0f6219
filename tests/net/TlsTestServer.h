// A real local HTTPS (or plain HTTP) server on 127.0.0.1 for the network tests, with chosen faults.
#pragma once

#include "net/TestCertificates.h"

#include <memory>
#include <string>

namespace moto::test {

class TlsTestServer {
public:
    enum class Behaviour {
        /// The status and body set by reply().
        Reply,
        /// A 302 to another path of this server.
        Redirect,
        /// Takes the request and never answers (until the server stops).
        Silent,
        /// 10 MB with its Content-Length.
        Huge,
        /// 10 MB in chunks, no length given up front.
        HugeChunked,
        /// Announces 1000 bytes, sends 100, closes the connection.
        Truncated,
    };

    /// TLS with the given certificate.
    static std::unique_ptr<TlsTestServer> https(const ServerCertificate& certificate);
    /// Plain HTTP: what a TLS client meets when it reaches the wrong kind of server.
    static std::unique_ptr<TlsTestServer> plain();
    ~TlsTestServer();

    int port() const { return port_; }
    /// "https://127.0.0.1:PORT", whatever the server speaks.
    std::string endpoint() const;

    void reply(int status, std::string body);
    void behave(Behaviour behaviour);
    int requests() const;

private:
    struct Impl;
    explicit TlsTestServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace moto::test
