// A test authority with the servers the network tests talk to: a good one and one per TLS fault.
#pragma once

#include "net/TestCertificates.h"
#include "net/TlsTestServer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace moto::test {

/// Made once per test program (certificates and servers take a moment); each test sets the
/// behaviour of the server it uses.
struct TlsWorld {
    static TlsWorld& shared();
    ~TlsWorld();

    std::filesystem::path dir;
    std::unique_ptr<TestCertificates> authority;
    std::unique_ptr<TlsTestServer> good;        // signed by the authority for 127.0.0.1
    std::unique_ptr<TlsTestServer> selfSigned;  // trusted by nobody
    std::unique_ptr<TlsTestServer> wrongHost;   // signed, but for another name
    std::unique_ptr<TlsTestServer> expired;     // signed, for 127.0.0.1, no longer valid
    std::unique_ptr<TlsTestServer> plain;       // no TLS at all

private:
    TlsWorld();
};

}  // namespace moto::test
