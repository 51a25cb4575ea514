#include "tarnwell/URL.h"

#include "UrlTestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

using namespace tarnwell;

namespace {

TEST(WebURL, SplitsServerCredentialsAndPort) {
    struct Case {
        const char16_t* text;
        const char16_t* server;
        const char16_t* username;
        const char16_t* password;
        std::uint32_t port;
        const char16_t* requestPath;
        const char16_t* textForm;
    };
    const Case cases[] = {
        {u"http://u:p@host:8080/x/y?q=1", u"host", u"u", u"p", 8080, u"/x/y?q=1", u"http://u:p@host:8080/x/y?q=1"},
        {u"http://host/x/y?q=1", u"host", u"", u"", 80, u"/x/y?q=1", u"http://host:80/x/y?q=1"},
        {u"https://host", u"host", u"", u"", 443, u"/", u"https://host:443"},
        {u"HTTPS://host:80/x", u"host", u"", u"", 80, u"/x", u"https://host:80/x"},
        {u"https://host:abc/x", u"host", u"", u"", 443, u"/x", u"https://host:443/x"},
        {u"http://u@host/x", u"host", u"u", u"", 80, u"/x", u"http://u:@host:80/x"},
        {u"http://host:abc/x", u"host", u"", u"", 80, u"/x", u"http://host:80/x"},
        {u"http://host:0/x", u"host", u"", u"", 0, u"/x", u"http://host/x"},
        {u"http://host\\a\\b", u"host", u"", u"", 80, u"/a\\b", u"http://host:80/a\\b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        WebURL url(c.text);
        EXPECT_EQ(S(url.GetServer()), c.server);
        EXPECT_EQ(S(url.GetUsername()), c.username);
        EXPECT_EQ(S(url.GetPassword()), c.password);
        EXPECT_EQ(url.GetPort(), c.port);
        EXPECT_EQ(S(url.GetPath()), c.requestPath);
        EXPECT_EQ(S(url.GetText()), c.requestPath);
        EXPECT_EQ(S(url.ToString()), c.textForm);
    }
}

TEST(WebURL, LogFormHidesCredentialsButRequestsKeepThem) {
    WebURL url(u"http://user:secret@host:8080/x?q=1");
    EXPECT_EQ(S(url.ToString()), u"http://user:secret@host:8080/x?q=1");
    EXPECT_EQ(S(url.ToLogString()), u"http://***@host:8080/x?q=1");
    EXPECT_EQ(S(WebURL(u"http://host/x").ToLogString()), u"http://host:80/x");

    struct Case {
        const char16_t* text;
        const char16_t* logged;
    };
    const Case cases[] = {
        {u"https://u:p@h/x", u"https://***@h:443/x"},
        {u"ftp://u:p@h/x", u"ftp://***@h:80/x"},
        {u"file://u:p@h/x", u"***@h:80/x"},
        {u" http://u:p@h/x", u" http://***@h:80/x"},
        {u"u:p@h/x", u"***@h:80/x"},
    };
    for (const auto& c : cases) {
        WebURL masked(c.text);
        EXPECT_EQ(S(masked.ToLogString()), c.logged);
        EXPECT_EQ(S(masked.GetPassword()), u"p");
    }
}

TEST(WebURL, NewAndEmptiedWebURLs) {
    WebURL fresh;
    EXPECT_EQ(fresh.GetPort(), 80u);
    EXPECT_EQ(S(fresh.GetServer()), u"");
    EXPECT_EQ(S(fresh.GetUsername()), u"");
    EXPECT_EQ(S(fresh.GetPassword()), u"");

    WebURL url(u"http://u:p@host:81/x?q=1");
    url.EnsureParsed();
    url.SetType(URLType_Empty);
    EXPECT_EQ(url.GetPort(), 0u);
    EXPECT_EQ(S(url.GetServer()), u"");
    EXPECT_EQ(S(url.GetUsername()), u"");
    EXPECT_EQ(S(url.ToString()), u"");

    WebURL relative(u"http://host/x");
    relative.EnsureParsed();
    relative.SetType(URLType_Relative);
    EXPECT_EQ(S(relative.GetServer()), u"");
    EXPECT_EQ(S(relative.GetPath()), u"/x");
}

TEST(WebURL, CopiesKeepTheServerPart) {
    WebURL original(u"http://u:p@host:81/x");
    original.EnsureParsed();
    WebURL copy = original;
    EXPECT_EQ(S(copy.GetServer()), u"host");
    EXPECT_EQ(copy.GetPort(), 81u);
    EXPECT_EQ(S(copy.GetPassword()), u"p");
}

TEST(ModuleUrl, IsOneParsedFileUrlNamingTheProgram) {
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    std::vector<URL*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &URL::GetCurrentModuleUrl(); });
    for (auto& thread : threads) thread.join();
    for (URL* url : seen) EXPECT_EQ(url, &URL::GetCurrentModuleUrl());

    URL& module = URL::GetCurrentModuleUrl();
    EXPECT_FALSE(module.NeedsParse());
    EXPECT_EQ(module.GetType(), URLType_File);
    Bstrlib::BString name;
    ASSERT_TRUE(module.GetFileName(name));
    EXPECT_EQ(S(name), executable.filename().u16string());
    Bstrlib::BString joined;
    URL::MakeAbsolute(module, URL(u"parvel.xml")).GetFileName(joined);
    EXPECT_EQ(S(joined), u"parvel.xml");
}

}  // namespace
