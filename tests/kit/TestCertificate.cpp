/*
 * Builds a self-signed P-256 certificate in memory and keeps its key, X509 object and PEM text for
 * the life of the process. The constructor fills in every field before it signs, because the
 * signature covers them all, and writes the PEM text last.
 */
#include "kit/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace testkit {
namespace {

constexpr long kValiditySeconds = 24 * 60 * 60;

void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Issuer and subject are the same certificate. The "hash" key identifier is computed from the
    // subject's public key, so the key must be set before this runs.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr || X509_add_ext(certificate, extension, -1) != 1) {
        // X509_add_ext stores a copy, so the extension is freed on both paths; freeing null does
        // nothing.
        X509_EXTENSION_free(extension);
        throw std::runtime_error("cannot add a certificate extension");
    }
    X509_EXTENSION_free(extension);
}

}  // namespace

void TestCertificate::FreeKey::operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }

void TestCertificate::FreeCertificate::operator()(X509* certificate) const { X509_free(certificate); }

const TestCertificate& TestCertificate::Shared() {
    // If the constructor throws, the static stays unmade and the next call tries again.
    static const TestCertificate certificate;
    return certificate;
}

TestCertificate::TestCertificate() : key_(EVP_EC_gen("P-256")), certificate_(X509_new()) {
    if (!key_ || !certificate_) {
        throw std::runtime_error("cannot make a test key");
    }
    X509* certificate = certificate_.get();
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear the DER integer needs no leading zero byte: 0xFF becomes 0x7F.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);
    // The field counts from zero, so 2 means version 3, which extensions require.
    X509_set_version(certificate, 2);
    // Starting a minute ago tolerates a clock that is slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), kValiditySeconds);
    X509_set_pubkey(certificate, key_.get());
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Parvel test server"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    AddExtension(certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate, NID_subject_key_identifier, "hash");
    AddExtension(certificate, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    if (X509_sign(certificate, key_.get(), EVP_sha256()) == 0) {
        throw std::runtime_error("cannot sign the test certificate");
    }

    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(out, certificate);
    char* text = nullptr;
    // The text belongs to the BIO, so it is copied before BIO_free.
    const long length = BIO_get_mem_data(out, &text);
    pem_.assign(text, static_cast<std::size_t>(length));
    BIO_free(out);
}

}  // namespace testkit
