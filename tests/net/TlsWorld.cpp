// The shared authority and servers, in a folder of their own under the system's temporary folder.
#include "net/TlsWorld.h"

#include <unistd.h>

namespace moto::test {

// Builds a certificate authority and five local servers on the first call and gives later callers
// the same set; at program exit the servers go first, then the folder.
TlsWorld& TlsWorld::shared() {
    static TlsWorld world;
    return world;
}

TlsWorld::TlsWorld()
    : dir(std::filesystem::temp_directory_path() / ("motostunt-tls-" + std::to_string(::getpid()))) {
    authority = std::make_unique<TestCertificates>(dir);
    good = TlsTestServer::https(authority->issue("good", {"IP:127.0.0.1", "DNS:localhost"}));
    selfSigned = TlsTestServer::https(authority->selfSigned("self-signed"));
    wrongHost = TlsTestServer::https(authority->issue("wrong-host", {"DNS:wrong.example"}));
    expired = TlsTestServer::https(authority->issue("expired", {"IP:127.0.0.1"}, -30, -1));
    plain = TlsTestServer::plain();
}

TlsWorld::~TlsWorld() {
    good.reset();
    selfSigned.reset();
    wrongHost.reset();
    expired.reset();
    plain.reset();
    // Taking an error code keeps a failed removal from throwing out of the destructor, which would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace moto::test
