#pragma once
// Addresses with secrets in every place a URL carries them (user info, query, fragment), for the tests that
// check that no log line shows one: each test puts its own host in, sends the addresses where its area logs them,
// and looks for the secrets in every line.

#include <string>
#include <vector>

namespace testkit {

struct SecretUrl {
    std::string text;  // "{host}" stands for the host (and port) the test serves
    std::vector<std::string> secrets;
};

inline const std::vector<SecretUrl>& SecretUrls() {
    static const std::vector<SecretUrl> urls = {
        {"http://Usr1a:Pw1b@{host}/p?q=1", {"Usr1a", "Pw1b"}},
        {"http://Usr2a@{host}/p", {"Usr2a"}},
        {"http://{host}/p?key=Key3&city=Oslo", {"Key3"}},
        {"http://{host}/p?sig=Sig4", {"Sig4"}},
        {"http://{host}/cb#access_token=Tok5&state=1", {"Tok5"}},
        {"http://{host}/p?x=1#id_token=Tok6", {"Tok6"}},
        {"http://Usr7a:Pw7b@{host}/w?locCode=EUR&ac=Code7&version=1#auth=Auth7", {"Usr7a", "Pw7b", "Code7", "Auth7"}},
        {"http://{host}/p?next=%2Fa&Password=Pw8&apiKey=Key8", {"Pw8", "Key8"}},
        {"http://{host}/p#/route?client_secret=Sec9", {"Sec9"}},
    };
    return urls;
}

// The address with the host put in.
inline std::string WithHost(const SecretUrl& url, const std::string& host) {
    std::string text = url.text;
    const std::size_t at = text.find("{host}");
    return at == std::string::npos ? text : text.replace(at, 6, host);
}

// The first secret of any address that a text shows, or empty when it shows none.
inline std::string ShownSecret(const std::string& text) {
    for (const SecretUrl& url : SecretUrls()) {
        for (const std::string& secret : url.secrets) {
            if (text.find(secret) != std::string::npos) return secret;
        }
    }
    return {};
}

}  // namespace testkit
