#pragma once
// A self-signed certificate for 127.0.0.1 and localhost, made with a fresh key when the test process first asks
// for it. It is its own certificate authority: a client that is given its PEM text as the authority to trust
// verifies the scripted https server as it would any other server.

#include <openssl/types.h>

#include <memory>
#include <string>

namespace testkit {

class TestCertificate {
public:
    // The process's certificate, made on the first call. Thread-safe.
    static const TestCertificate& Shared();

    // The certificate as PEM text: the authority a client trusts.
    const std::string& AuthorityPem() const { return pem_; }
    X509* Certificate() const { return certificate_.get(); }
    EVP_PKEY* Key() const { return key_.get(); }

private:
    TestCertificate();

    struct FreeKey {
        void operator()(EVP_PKEY* key) const;
    };
    struct FreeCertificate {
        void operator()(X509* certificate) const;
    };

    std::unique_ptr<EVP_PKEY, FreeKey> key_;
    std::unique_ptr<X509, FreeCertificate> certificate_;
    std::string pem_;
};

}  // namespace testkit
