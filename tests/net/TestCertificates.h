// A certificate authority made at test time, and server certificates it signs or that sign themselves.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace moto::test {

/// PEM files of one server certificate and its key.
struct ServerCertificate {
    std::filesystem::path cert;
    std::filesystem::path key;
};

/// EC P-256 keys and SHA-256 signatures, written into `dir`.
class TestCertificates {
public:
    explicit TestCertificates(std::filesystem::path dir);
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    /// The authority's certificate: the one file a client trusts.
    const std::filesystem::path& caFile() const { return caFile_; }

    /// Signed by the authority, for the subject alternative names given ("DNS:localhost",
    /// "IP:127.0.0.1"), valid from `fromDays` to `toDays` days from now.
    ServerCertificate issue(const std::string& name, const std::vector<std::string>& altNames,
                            int fromDays = -1, int toDays = 30);
    /// Valid for 127.0.0.1 but signed by nobody the client trusts.
    ServerCertificate selfSigned(const std::string& name);

private:
    struct Impl;
    Impl* impl_;
    std::filesystem::path dir_;
    std::filesystem::path caFile_;
};

}  // namespace moto::test
