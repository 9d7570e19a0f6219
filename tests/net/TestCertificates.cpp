// Certificates made with OpenSSL's API: the authority, leaf certificates with names and dates.
#include "net/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace moto::test {
namespace {

// Creates a certificate authority in memory, then makes server certificates signed by it or by
// themselves and writes them as PEM files for the server and client to load. The steps run in a
// fixed order: newCert fills in the fields, addExtension adds to them, and sign comes last because
// the signature covers everything before it. Impl keeps the authority's key, certificate and next
// serial between calls, and the authority's key is never written to disk. Keys and certificates
// returned by the helpers belong to the caller, who frees them.
EVP_PKEY* newKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("no EC key");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Values such as "hash" and "keyid" are worked out from the certificates in this context, so
    // the subject needs its public key, and the issuer its key identifier, before the call.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("bad extension " + value);
    // X509_add_ext stores a copy, so the extension made here is still ours to free; -1 appends it.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* newCert(const std::string& commonName, EVP_PKEY* key, X509* issuer, long serial, int fromDays,
              int toDays) {
    X509* cert = X509_new();
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Both dates are offsets from now, and negative ones lie in the past: -10 and -1 would give a
    // certificate that expired yesterday.
    X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(fromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(toDays) * 86400);
    X509_set_pubkey(cert, key);
    // This points into the certificate itself, so adding an entry edits it in place and the name
    // must not be freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // Without an issuer the certificate names itself. The subject has to be filled in by now
    // because the name is copied.
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    return cert;
}

void sign(X509* cert, EVP_PKEY* key) {
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("signing failed");
}

void writeCert(const std::filesystem::path& file, X509* cert) {
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f || PEM_write_X509(f, cert) != 1) throw std::runtime_error("cannot write " + file.string());
    std::fclose(f);
}

void writeKey(const std::filesystem::path& file, EVP_PKEY* key) {
    FILE* f = std::fopen(file.c_str(), "w");
    // No cipher is passed, so the key is written unencrypted and loads without a password.
    if (!f || PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        throw std::runtime_error("cannot write " + file.string());
    std::fclose(f);
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

}  // namespace

struct TestCertificates::Impl {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    // The authority takes 1 and issued certificates count up from 2, so none of them share a
    // serial.
    long serial = 1;
};

TestCertificates::TestCertificates(std::filesystem::path dir) : impl_(new Impl), dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
    impl_->key = newKey();
    impl_->cert = newCert("motostunt test authority", impl_->key, nullptr, impl_->serial++, -1, 30);
    // Without CA:TRUE a verifier would not accept this certificate as the issuer of others.
    addExtension(impl_->cert, impl_->cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(impl_->cert, impl_->cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    addExtension(impl_->cert, impl_->cert, NID_subject_key_identifier, "hash");
    sign(impl_->cert, impl_->key);
    caFile_ = dir_ / "ca.pem";
    writeCert(caFile_, impl_->cert);
}

TestCertificates::~TestCertificates() {
    X509_free(impl_->cert);
    EVP_PKEY_free(impl_->key);
    delete impl_;
}

// The name is both the common name and the file stem, so issuing the same name twice in one
// directory overwrites the earlier files.
ServerCertificate TestCertificates::issue(const std::string& name, const std::vector<std::string>& altNames,
                                          int fromDays, int toDays) {
    EVP_PKEY* key = newKey();
    X509* cert = newCert(name, key, impl_->cert, impl_->serial++, fromDays, toDays);
    addExtension(cert, impl_->cert, NID_basic_constraints, "CA:FALSE");
    addExtension(cert, impl_->cert, NID_ext_key_usage, "serverAuth");
    // Host checks go by these names, so leaving out the address a client connects to yields a
    // certificate for the wrong host.
    addExtension(cert, impl_->cert, NID_subject_alt_name, joined(altNames));
    addExtension(cert, impl_->cert, NID_authority_key_identifier, "keyid");
    sign(cert, impl_->key);
    ServerCertificate out{dir_ / (name + ".pem"), dir_ / (name + ".key")};
    writeCert(out.cert, cert);
    writeKey(out.key, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

ServerCertificate TestCertificates::selfSigned(const std::string& name) {
    EVP_PKEY* key = newKey();
    X509* cert = newCert(name, key, nullptr, 1, -1, 30);
    // The names do match the local server, so a refusal comes from the missing trust and not from
    // the host check.
    addExtension(cert, cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    sign(cert, key);
    ServerCertificate out{dir_ / (name + ".pem"), dir_ / (name + ".key")};
    writeCert(out.cert, cert);
    writeKey(out.key, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

}  // namespace moto::test
