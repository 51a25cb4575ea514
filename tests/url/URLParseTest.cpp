#include "tarnwell/URL.h"

#include "UrlTestText.h"

#include <gtest/gtest.h>

using namespace tarnwell;

namespace {

struct ParseCase {
    const char16_t* text;
    URLType hint;
    URLType type;
    const char16_t* customName;
    const char16_t* path;
    const char16_t* parameters;
    const char16_t* textForm;
};

TEST(URLParse, DetectsTypeSchemePathAndParameters) {
    const ParseCase cases[] = {
        {u"Parvel://home/page?y=2&x=1", URLType_Empty, URLType_Custom, u"Parvel://", u"home/page", u"?x=1&y=2",
         u"Parvel://home/page?x=1&y=2"},
        {u"HTTP://Host/a", URLType_Empty, URLType_Http, u"", u"Host/a", u"", u"http://Host/a"},
        {u"https://h/p?q=1", URLType_Empty, URLType_Https, u"", u"h/p", u"?q=1", u"https://h/p?q=1"},
        {u"FILE://\\a\\b.txt", URLType_Empty, URLType_File, u"", u"\\a\\b.txt", u"", u"\\a\\b.txt"},
        {u"\\Windows\\parvel.xml", URLType_Empty, URLType_File, u"", u"\\Windows\\parvel.xml", u"",
         u"\\Windows\\parvel.xml"},
        {u"/storage/x.png", URLType_Empty, URLType_File, u"", u"/storage/x.png", u"", u"/storage/x.png"},
        {u"images\\b.png", URLType_Empty, URLType_Relative, u"", u"images\\b.png", u"", u"images\\b.png"},
        {u"?x=1", URLType_Empty, URLType_Relative, u"", u"", u"?x=1", u"?x=1"},
        // A scheme counts only at the start, never inside the path or the parameters.
        {u"a?from=http://x/y", URLType_Empty, URLType_Relative, u"", u"a", u"?from=http://x/y",
         u"a?from=http://x/y"},
        {u"img\\b.png?src=Parvel://x", URLType_Empty, URLType_Relative, u"", u"img\\b.png", u"?src=Parvel://x",
         u"img\\b.png?src=Parvel://x"},
        {u"\\a\\b?u=file://c", URLType_Empty, URLType_File, u"", u"\\a\\b", u"?u=file://c", u"\\a\\b?u=file://c"},
        // Pieces without "=" are skipped; the first "=" splits; a later duplicate wins.
        {u"p?a=1=2&flag&b=&a2=x&a2=y", URLType_Empty, URLType_Relative, u"", u"p", u"?a=1=2&a2=y&b=",
         u"p?a=1=2&a2=y&b="},
        // With a type hint the type stays; a leading scheme is dropped (and kept as the custom name).
        {u"http://x/y", URLType_Relative, URLType_Relative, u"", u"http://x/y", u"", u"http://x/y"},
        {u"host/p?q=1", URLType_Http, URLType_Http, u"", u"host/p", u"?q=1", u"http://host/p?q=1"},
        {u"HtTp://host/p", URLType_Http, URLType_Http, u"", u"host/p", u"", u"http://host/p"},
        {u"Parvel://home", URLType_Custom, URLType_Custom, u"Parvel://", u"home", u"", u"Parvel://home"},
        {u"home", URLType_Custom, URLType_Custom, u"", u"home", u"", u"home"},
        {u"\\a?u=http://x", URLType_File, URLType_File, u"", u"\\a", u"?u=http://x", u"\\a?u=http://x"},
        {u"", URLType_Empty, URLType_Empty, u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        URL url(c.text, c.hint);
        SCOPED_TRACE(testing::Message() << "text #" << (&c - cases));
        EXPECT_EQ(url.GetType(), c.type);
        EXPECT_EQ(S(url.GetCustomProtocolName()), c.customName);
        EXPECT_EQ(S(url.GetText()), c.path);
        EXPECT_EQ(S(url.GetParametersForSWIG().ToString()), c.parameters);
        EXPECT_EQ(S(url.ToString()), c.textForm);
    }
}

TEST(URLParse, ToStringLeavesOutMaskedParts) {
    struct Case {
        URLParts mask;
        const char16_t* expected;
    };
    const Case cases[] = {
        {URLParts_None, u"Parvel://home/page?x=1"},
        {URLParts_ProtocolPrefix, u"home/page?x=1"},
        {URLParts_Parameters, u"Parvel://home/page"},
        {URLParts_All, u"home/page"},
    };
    URL url(u"Parvel://home/page?x=1");
    for (const auto& c : cases) EXPECT_EQ(S(url.ToString(c.mask)), c.expected) << c.mask;
}

TEST(URLParse, ParsesOnceOnFirstUseAndSetTextFollowsTheState) {
    URL url(u"a\\b");
    EXPECT_TRUE(url.NeedsParse());
    EXPECT_EQ(S(url.GetText()), u"a\\b");
    url.SetText(u"http://h/x?k=v");  // before parsing: the whole address
    EXPECT_EQ(url.GetType(), URLType_Http);
    EXPECT_FALSE(url.NeedsParse());
    EXPECT_EQ(S(url.GetText()), u"h/x");

    url.SetText(u"other?z=1");  // after parsing: the path only, never parsed again
    EXPECT_EQ(url.GetType(), URLType_Http);
    EXPECT_EQ(S(url.ToString()), u"http://other?z=1?k=v");

    EXPECT_FALSE(URL().NeedsParse());
    EXPECT_EQ(URL().GetType(), URLType_Empty);
}

TEST(URLParse, SettingTheEmptyTypeClearsPathAndParameters) {
    URL url(u"\\a\\b?x=1");
    url.SetType(URLType_Empty);
    EXPECT_EQ(S(url.ToString()), u"");
    EXPECT_FALSE(url.GetParametersForSWIG().HasParameter(u"x"));
}

TEST(URLParse, CopiesKeepTheParsedState) {
    URL original(u"Parvel://home?x=1");
    original.EnsureParsed();
    URL copy = original;
    EXPECT_FALSE(copy.NeedsParse());
    copy.SetText(u"away");
    EXPECT_EQ(S(copy.ToString()), u"Parvel://away?x=1");
    EXPECT_EQ(S(original.ToString()), u"Parvel://home?x=1");
}

// Every form of address hides its credentials: the scheme does not matter, nor whether the text begins
// with it; an '@' in a path or in the parameters is no credential.
TEST(URLParse, LogFormHidesCredentialsOnly) {
    struct Case {
        const char16_t* text;
        const char16_t* logged;
    };
    const Case cases[] = {
        {u"http://u:p@h/x", u"http://***@h/x"},
        {u"https://a@b:pw@h/x?q=1", u"https://***@h/x?q=1"},
        {u"ftp://u:p@h/x", u"ftp://***@h/x"},
        {u"Parvel://u:p@home/page?x=1", u"Parvel://***@home/page?x=1"},
        {u"file://u:p@h/x", u"***@h/x"},
        {u"u:p@h/x", u"***@h/x"},
        {u" http://u:p@h/x", u" http://***@h/x"},
        {u"u@h", u"***@h"},
        {u"a:b@c?d=e@f", u"***@c?d=e@f"},
        {u"http://h/x?mail=a@b", u"http://h/x?mail=a@b"},
        {u"Parvel://home?x=1", u"Parvel://home?x=1"},
        {u"\\a@b\\c", u"\\a@b\\c"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(URL(c.text).ToLogString()), c.logged) << "case " << &c - cases;
}

// Values of parameters whose names suggest secrets are hidden too, whatever their case or escapes, in the
// query and in the fragment alike (an access token handed back after '#'); other values stay. (The text form
// lists parameters in order of their names.)
TEST(URLParse, LogFormHidesSecretParameterValues) {
    struct Case {
        const char16_t* text;
        const char16_t* logged;
    };
    const Case cases[] = {
        {u"http://h/x?ac=1234&x=2", u"http://h/x?ac=***&x=2"},
        {u"http://h/x?X-Api-Key=k4&apiKey=k3&api_key=k2&key=k1", u"http://h/x?X-Api-Key=***&apiKey=***&api_key=***&key=***"},
        {u"http://h/x?TOKEN=T&access_token=t&sessionToken=s", u"http://h/x?TOKEN=***&access_token=***&sessionToken=***"},
        {u"http://h/x?pass=r&passwd=q&password=p&pw=s&pwd=t", u"http://h/x?pass=***&passwd=***&password=***&pw=***&pwd=***"},
        {u"http://h/x?auth=a&client_secret=s&oauth_signature=o&sig=g", u"http://h/x?auth=***&client_secret=***&oauth_signature=***&sig=***"},
        {u"http://h/x?%41C=1&to%6Ben=t", u"http://h/x?%41C=***&to%6Ben=***"},
        {u"http://h/x?a=1;Key=2;b=3", u"http://h/x?a=1;Key=***"},
        {u"http://h/x?acc=1&city=Paris&key=", u"http://h/x?acc=1&city=Paris&key=***"},
        {u"http://h/x?q=1#key=2", u"http://h/x?q=1#key=***"},
        {u"http://h/cb#access_token=t&state=1", u"http://h/cb#access_token=***&state=1"},
        {u"http://u:p@h#x=1", u"http://***@h#x=1"},
        {u"http://u:p#w@h/x", u"http://***@h/x"},  // a '#' in the password is no fragment
        {u"Parvel://home#token=x;page=2", u"Parvel://home#token=***"},
        {u"http://h/p#/route?client_secret=s", u"http://h/p#/route?client_secret=***"},
        {u"http://h/x?next=/a?sig=s", u"http://h/x?next=/a?sig=***"},
        {u"http://h/x?c=d&key=a=b", u"http://h/x?c=d&key=***"},
        // A secret value runs to the next '&' or '#', where the address ends it, whatever it holds: ';', '?', '/',
        // ':' and '=' among them. Each kind of secret name with a ';' in its value, a configured access code too.
        {u"http://h/x?password=abc;def&x=1", u"http://h/x?password=***&x=1"},
        {u"http://h/x?ac=AB12;CD34&locCode=EUR", u"http://h/x?ac=***&locCode=EUR"},
        {u"http://h/x?access_token=tok;en99&x=1", u"http://h/x?access_token=***&x=1"},
        {u"http://h/x?api_key=k;1&pw=p;2&client_secret=s;3&auth=a;4&sig=g;5",
         u"http://h/x?api_key=***&auth=***&client_secret=***&pw=***&sig=***"},
        {u"http://h/x?a=1;key=k;2&b=3", u"http://h/x?a=1;key=***&b=3"},
        {u"http://h/x?q=1#access_token=tok;en99&state=1", u"http://h/x?q=1#access_token=***&state=1"},
        {u"http://h/x?password=abc;def#token=t;u", u"http://h/x?password=***#token=***"},
        {u"http://h/x?user=ann&password=secret?et-Tail&x=1", u"http://h/x?password=***&user=ann&x=1"},
        {u"http://h/x?token=a/b/c&x=1", u"http://h/x?token=***&x=1"},
        {u"http://h/x?sig=12:34:56&x=1", u"http://h/x?sig=***&x=1"},
        {u"http://h/x?key=a=b?c=d&e=f", u"http://h/x?e=f&key=***"},
        {u"http://h/x?next=/a?pw=s?t/u:v=w&x=1", u"http://h/x?next=/a?pw=***&x=1"},
        {u"http://h/x?q=1#access_token=t?u/v:w=z&state=1", u"http://h/x?q=1#access_token=***&state=1"},
        {u"Parvel://home#token=a?b;page=2", u"Parvel://home#token=***"},
        {u"http://u:p@h/x?ac=AB12CD34&locCode=EUR|FR|PARIS&version=1",
         u"http://***@h/x?ac=***&locCode=EUR|FR|PARIS&version=1"},
        {u"Parvel://home?auth=x&page=1", u"Parvel://home?auth=***&page=1"},
        {u"http://h/key=1/x", u"http://h/key=1/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(URL(c.text).ToLogString()), c.logged) << "case " << &c - cases;
}

}  // namespace
