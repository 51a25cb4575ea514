// Random hives written by our writer, then rewritten as people edit them (comments, blanks, line ends,
// continued hex lists, keyword case, encodings), load back equal.

#include "HiveTextSupport.h"
#include "RegistryTestSupport.h"
#include "kit/DebugOutputCapture.h"
#include "kit/TempRegistry.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace platform;
using namespace registrytest;

namespace {

// Makes a random hive and then a random edit of its text form. One generator drives both, so the
// content and the edits follow from the seed as long as the calls come in the same order: Fill
// first, then Rewritten. A failing seed thus repeats the whole case, given the same standard
// library.
class RandomHive {
public:
    explicit RandomHive(unsigned seed) : random_(seed) {}

    // Fills HKEY_CURRENT_USER with a few keys (some empty) holding values of every kind.
    void Fill() {
        const int keys = Between(1, 6);
        for (int k = 0; k < keys; ++k) {
            std::u16string path;
            for (int depth = Between(1, 3); depth > 0; --depth) path += (path.empty() ? u"" : u"\\") + Name(false);
            // The key is made before the number of values is drawn, so a draw of zero leaves an
            // empty key.
            OpenKey key(HKEY_CURRENT_USER, path.c_str());
            for (int v = Between(0, 5); v > 0; --v) {
                const std::u16string name = Chance(8) ? u"" : Name(true);
                const auto [type, data] = Data();
                // A failed ASSERT returns from Fill alone; the calling test goes on with a partly
                // filled hive.
                ASSERT_EQ(SetValue(key, name.c_str(), type, data), ERROR_SUCCESS);
            }
        }
    }

    // text (our writer's, LF line ends) as a person might have edited it, in some encoding and line end.
    std::string Rewritten(const std::string& text) {
        std::string out;
        std::size_t start = 0;
        bool first = true;
        while (start < text.size()) {
            // The text must end with LF. Without one, find returns npos, end + 1 wraps to 0 and
            // the loop starts over.
            const std::size_t end = text.find('\n', start);
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            if (first && Chance(3)) {  // the header is optional
                first = false;
                continue;
            }
            first = false;
            // Such a line can also land before the header when the header is kept, so the loader
            // has to accept a header that follows comments and blanks.
            if (Chance(5)) out += Pick({"\n", "; a note\n", "# another\n", "  ; indented \"quoted\" [x]\n"});
            // Headers, comments and blank lines are copied unchanged. The test for an empty line
            // comes first because the others look at its first character.
            if (line.empty() || line[0] == ';' || line.rfind("Windows", 0) == 0) {
                out += line;
            } else if (line[0] == '[') {
                out += Blanks() + line + Blanks() + (Chance(3) ? " ; section note" : "");
            } else {
                out += Blanks() + ValueLine(line);
            }
            out += '\n';
        }
        const char* lineEnd = Pick({"\n", "\r\n", "\r"});
        // Line ends are replaced after the edits, so the breaks inside continued hex lists get the
        // same kind, and the encoding comes last because the replacement works on single bytes.
        return Encoded(WithLineEnds(out, lineEnd), kEncodings[Between(0, 2)]);
    }

private:
    // Both bounds are included, and low must not exceed high.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int oneIn) { return Between(1, oneIn) == 1; }
    const char* Pick(std::initializer_list<const char*> choices) { return choices.begin()[Between(0, static_cast<int>(choices.size()) - 1)]; }
    std::string Blanks() { return Pick({"", "", " ", "\t", "  \t "}); }

    // Names of letters and of the characters that the text form must escape or could mistake; key names
    // hold no '\' (the separator) and no ';' (a comment after a section is told from a name by it).
    std::u16string Name(bool valueName) {
        static const std::u16string common = u"abcXYZ09 _-.@=[]#\"é名🌍";
        const std::u16string extra = valueName ? u"\\;," : u"";
        const std::u16string alphabet = common + extra;
        std::u16string name;
        for (int n = Between(1, 8); n > 0; --n) {
            std::size_t at = static_cast<std::size_t>(Between(0, static_cast<int>(alphabet.size()) - 1));
            // The index counts UTF-16 units, so it can hit the second half of the emoji. Stepping
            // back one unit lets the code below append both halves.
            if (at > 0 && alphabet[at] >= 0xDC00 && alphabet[at] <= 0xDFFF) --at;  // keep surrogate pairs whole
            name += alphabet[at];
            if (alphabet[at] >= 0xD800 && alphabet[at] <= 0xDBFF) name += alphabet[at + 1];
        }
        return name;
    }

    std::pair<DWORD, Bytes> Data() {
        Bytes bytes;
        for (int n = Between(0, 24); n > 0; --n) bytes.push_back(static_cast<BYTE>(Between(0, 255)));
        switch (Between(0, 6)) {
            case 0:
                // The tail holds a semicolon, quotes and a backslash, which the reader must not
                // take for a comment, the end of the text or a continuation.
                return {REG_SZ, TextBytes(Name(true) + u" ;\"x\" \\ ")};
            case 1:
                return {REG_SZ, bytes};  // not plain text: written as hex(1)
            case 2:
                return {REG_DWORD, MakeBytes({Between(0, 255), Between(0, 255), Between(0, 255), Between(0, 255)})};
            case 3:
                return {REG_EXPAND_SZ, TextBytes(u"%TEMP%\\x")};
            case 4:
                return {REG_MULTI_SZ, MakeBytes({'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0})};
            case 5:
                // The bound is the largest int, since Between works with int; type numbers above
                // it are not drawn.
                return {static_cast<DWORD>(Between(0, 0x7FFFFFFF)), bytes};
            default:
                return {REG_BINARY, bytes};
        }
    }

    std::string Keyword(const std::string& lower) {
        std::string word = lower;
        for (char& c : word) {
            // The cast to unsigned char is required because toupper is undefined for negative
            // values other than EOF. Digits and brackets pass unchanged.
            if (Chance(2)) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return word;
    }

    // Blanks around '=' and inside the data, keyword case, continued hex lists, a comment at the end.
    std::string ValueLine(const std::string& line) {
        std::size_t nameEnd = 1;
        if (line[0] == '"') {
            while (line[nameEnd] != '"') nameEnd += line[nameEnd] == '\\' ? 2 : 1;
            // The loop above jumps over a backslash together with the character after it, so an
            // escaped quote does not end the name. In "a\"b" it visits a, the backslash, b and the
            // closing quote, and nameEnd then points at the equals sign.
            ++nameEnd;
        }
        std::string out = line.substr(0, nameEnd) + Blanks() + "=" + Blanks();
        const std::string data = line.substr(nameEnd + 1);
        if (data.rfind("dword:", 0) == 0) {
            // The additional zero makes nine digits, as in dword:00000002a, which must still load
            // because the number itself fits.
            out += Keyword("dword:") + Blanks() + (Chance(3) ? "0" : "") + data.substr(6);
        } else if (data.rfind("hex", 0) == 0) {
            const std::size_t colon = data.find(':');
            out += Keyword(data.substr(0, colon)) + ":" + Blanks();
            const std::string list = data.substr(colon + 1);
            for (std::size_t i = 0; i < list.size(); ++i) {
                out += list[i];
                // A line is broken just after a comma, so the two digits of a byte stay together.
                if (list[i] != ',') continue;
                if (Chance(4)) {
                    out += std::string("\\") + (Chance(2) ? " ; continued" : "") + "\n";
                    if (Chance(3)) out += Pick({"\n", "; between\n", "  # between\n"});
                    out += "  ";
                } else {
                    out += Blanks();
                }
            }
            // An empty list gets no comma, since there would be no byte in front of it.
            if (!list.empty() && Chance(4)) out += ",";
        } else {
            out += data;
        }
        return out + Blanks() + (Chance(3) ? "; the end" : "");
    }

    std::mt19937 random_;
};

TEST(HiveTextProperty, RandomHivesEditedByHandLoadBackEqual) {
    testkit::TempRegistry registry;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        // An empty file and a restart clear out what the previous seed left behind.
        registry.writeHiveFile(HKEY_CURRENT_USER, "");
        ASSERT_TRUE(registry.restart());
        RandomHive hive(seed);
        hive.Fill();
        std::string written;
        ASSERT_EQ(ExportRegistryKey(HKEY_CURRENT_USER, u"", written), ERROR_SUCCESS);
        // Taken before the file is replaced. The export is sorted and uniform, so equal texts
        // after the reload mean equal content.
        const std::string stored = StoredHive(HKEY_CURRENT_USER);

        const std::string edited = hive.Rewritten(written);
        registry.writeHiveFile(HKEY_CURRENT_USER, edited);
        testkit::DebugOutputCapture output;
        ASSERT_TRUE(registry.restart());
        // No output at all is allowed: a skipped line would be reported here even if the hive
        // happened to come out equal.
        EXPECT_EQ(output.utf8(), "");
        EXPECT_EQ(StoredHive(HKEY_CURRENT_USER), stored) << "written:\n" << written << "edited:\n" << edited;
    }
}

}  // namespace
