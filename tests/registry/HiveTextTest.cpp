// Hive files as people and registry editors write them: every line form, in every encoding and with every
// kind of line end, against the store that results and the lines that are skipped.

#include "HiveTextSupport.h"
#include "kit/DebugOutputCapture.h"
#include "kit/TempRegistry.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace platform;
using namespace registrytest;

namespace {

// A line expected to be skipped: its number, counted from 1, and the exact reason in the message.
struct Skipped {
    int line;
    std::string why;
};

// One text, the hive that must result from it, and the lines that must be reported. An empty
// skipped list means that the load must not report a single skipped line.
struct Case {
    const char* what;
    std::string text;    // with LF line ends; the test writes every encoding and line end from it
    std::string stored;  // the hive as our writer then writes it, after its header
    std::vector<Skipped> skipped;
};

// Values around a bad line, which must survive it.
const std::string kGoodBefore = "[HKEY_CURRENT_USER\\A]\n\"before\"=dword:1\n";
// The values come back sorted by name, so "after" precedes "before" in the stored form, and
// dword:2 is padded to eight digits.
const std::string kGoodAfter = "\"after\"=dword:2\n";
const std::string kStoredAround = "\n[HKEY_CURRENT_USER\\A]\n\"after\"=dword:00000002\n\"before\"=dword:00000001\n";

// Forms that must load without a skipped line. In the REGEDIT4 case the text types hold one byte
// per character and are widened: e9,80 becomes e9,00,ac,20 and a terminator 00,00 is added, since
// 80 is the euro sign in Windows-1252. A list of strings gets its closing empty string too, so 61
// grows to 61,00,00,00,00,00. Plain hex data is left alone, and under the current header the same
// text types are taken as raw bytes.
std::vector<Case> AcceptedForms() {
    return {
        {"the current header", "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"x\"\n",
         "\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"x\"\n", {}},
        {"the old header", "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"x\"\n", "\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"x\"\n", {}},
        {"no header", "[hkey_current_user\\A]\n\"v\"=\"x\"\n[HKEY_CURRENT_USER\\a\\B]\n",
         "\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"x\"\n\n[HKEY_CURRENT_USER\\A\\B]\n", {}},
        {"comments",
         "; top\n# also a comment\n[HKEY_CURRENT_USER\\A] ; the key\n\"t\"=\"x;y\" ; a text\n\"d\"=dword:2 ; a dword\n"
         "\"b\"=hex:01,02 ; bytes\n\"t2\"=\"\" ;\n  ; indented\n\"gone\"=- ; a deletion\n",
         "\n[HKEY_CURRENT_USER\\A]\n\"b\"=hex:01,02\n\"d\"=dword:00000002\n\"t\"=\"x;y\"\n\"t2\"=\"\"\n", {}},
        {"blanks", "  [HKEY_CURRENT_USER\\A]  \n  \"v\"  =  \"x\"  \n\t@ =\t\"def\"\n\"d\" = dword: 0000002a\n"
                   "\"b\"= hex: 01 , 02 \n\"m\"=hex(7): 61,00,00,00\n[ HKEY_CURRENT_USER \\B]\n",
         "\n[HKEY_CURRENT_USER\\A]\n@=\"def\"\n\"b\"=hex:01,02\n\"d\"=dword:0000002a\n\"m\"=hex(7):61,00,00,00\n"
         "\"v\"=\"x\"\n\n[HKEY_CURRENT_USER\\B]\n",
         {}},
        {"continuation lines", "[HKEY_CURRENT_USER\\A]\n\"b\"=hex:01,\\\n  02,\\ ; a comment\n\n; between\n  03\n\"c\"=dword:1\n",
         "\n[HKEY_CURRENT_USER\\A]\n\"b\"=hex:01,02,03\n\"c\"=dword:00000001\n", {}},
        {"a trailing comma", "[HKEY_CURRENT_USER\\A]\n\"b\"=hex:01,02,\n\"e\"=hex:\n",
         "\n[HKEY_CURRENT_USER\\A]\n\"b\"=hex:01,02\n\"e\"=hex:\n", {}},
        {"deletions",
         "[HKEY_CURRENT_USER\\A\\B]\n\"x\"=dword:1\n[HKEY_CURRENT_USER\\C]\n\"v\"=dword:1\n\"w\"=dword:2\n"
         "[-HKEY_CURRENT_USER\\A]\n[-HKEY_CURRENT_USER\\Missing\\Deep]\n[HKEY_CURRENT_USER\\C]\n\"v\"=-\n\"none\"=-\n",
         "\n[HKEY_CURRENT_USER\\C]\n\"w\"=dword:00000002\n", {}},
        {"the default value", "[HKEY_CURRENT_USER\\A]\n@=\"first\"\n\"\"=\"second\"\n\"@\"=\"named\"\n",
         "\n[HKEY_CURRENT_USER\\A]\n@=\"second\"\n\"@\"=\"named\"\n", {}},
        {"a trailing backslash in a key name", "[HKEY_CURRENT_USER\\A\\]\n\"v\"=dword:1\n[HKEY_CURRENT_USER\\]\n\"r\"=dword:2\n",
         "\n[HKEY_CURRENT_USER]\n\"r\"=dword:00000002\n\n[HKEY_CURRENT_USER\\A]\n\"v\"=dword:00000001\n", {}},
        {"dwords", "[HKEY_CURRENT_USER\\A]\n\"a\"=dword:1\n\"b\"=DWORD:000000001\n\"c\"=dword:FFFFFFFF\n",
         "\n[HKEY_CURRENT_USER\\A]\n\"a\"=dword:00000001\n\"b\"=dword:00000001\n\"c\"=dword:ffffffff\n", {}},
        {"escapes and odd names", "[HKEY_CURRENT_USER\\K]ey ; x]\n\"q\\\"b\\\\\"=\"C:\\\\dir\\\\\\\"x\\\"\"\n",
         "\n[HKEY_CURRENT_USER\\K]ey ; x]\n\"q\\\"b\\\\\"=\"C:\\\\dir\\\\\\\"x\\\"\"\n", {}},
        {"REGEDIT4 texts are narrow",
         "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"e\"=hex(2):25,50,00\n\"m\"=hex(7):61,00,62,00,00\n\"n\"=hex(7):61\n"
         "\"c\"=hex(2):e9,80\n\"b\"=hex:61\n",
         "\n[HKEY_CURRENT_USER\\A]\n\"b\"=hex:61\n\"c\"=hex(2):e9,00,ac,20,00,00\n\"e\"=hex(2):25,00,50,00,00,00\n"
         "\"m\"=hex(7):61,00,00,00,62,00,00,00,00,00\n\"n\"=hex(7):61,00,00,00,00,00\n",
         {}},
        {"texts of the current form are bytes", "[HKEY_CURRENT_USER\\A]\n\"e\"=hex(2):25,50,00\n",
         "\n[HKEY_CURRENT_USER\\A]\n\"e\"=hex(2):25,50,00\n", {}},
    };
}

// Puts a broken line between good values and states what is reported. The stored result is the
// same for all the cases: key A with both good values and nothing from the broken part.
std::vector<Case> BadLines() {
    // Each entry is a line and the reason it is skipped for. Both headers appear here because a
    // header in the middle of a file is not accepted.
    const std::pair<const char*, const char*> lines[] = {
        {"\"v\"=str(2):\"x\"", "unknown kind of value"},
        {"\"v\"=dword:123456789", "bad dword"},
        {"\"v\"=dword:", "bad dword"},
        {"\"v\"=dword:-1", "bad dword"},
        {"\"v\"=hex:1g", "bad byte in a hex list"},
        {"\"v\"=hex:01,,02", "bad byte in a hex list"},
        {"\"v\"=hex(zz):01", "bad type in hex(...)"},
        {"\"v\"=hex(2)01", "':' expected after hex"},
        {"\"v\"=\"bad \\n escape\"", "unknown escape in a quoted text"},
        {"\"v\"=\"not closed", "a quoted text is not closed"},
        {"\"v\"=\"x\" trailing", "text after the value"},
        {"\"v\"=-x", "text after the value"},
        {"\"v\"dword:1", "'=' expected after the value name"},
        {"plain words", "neither a section nor a value"},
        {"Windows Registry Editor Version 5.00", "neither a section nor a value"},
        {"REGEDIT4", "neither a section nor a value"},
    };
    std::vector<Case> cases;
    for (const auto& [line, why] : lines) cases.push_back({line, kGoodBefore + line + "\n" + kGoodAfter, kStoredAround, {{3, why}}});

    // A section that cannot be used costs its values as well, up to the next section.
    const std::pair<const char*, const char*> sections[] = {
        {"[HKEY_CURRENT_USER\\B", "a section is not closed with ']'"},
        {"[HKEY_CLASSES_ROOT\\B]", "a root key this registry does not have"},
        {"[HKEY_LOCAL_MACHINE\\B]", "the section belongs to the other hive"},
        {"[HKEY_CURRENT_USER\\B\\\\C]", "bad key name"},
        {"[-HKEY_CURRENT_USER]", "a whole hive is never deleted"},
    };
    for (const auto& [line, why] : sections) {
        cases.push_back({line, kGoodBefore + line + "\n\"lost\"=dword:3\n[HKEY_CURRENT_USER\\A]\n" + kGoodAfter,
                         kStoredAround,
                         {{3, why}, {4, "a value under a section that was skipped"}}});
    }
    cases.push_back({"a value before the first section", "\"early\"=dword:3\n" + kGoodBefore + kGoodAfter, kStoredAround,
                     {{1, "a value before the first section"}}});
    cases.push_back({"a value under a deleted key",
                     "[-HKEY_CURRENT_USER\\B]\n\"lost\"=dword:3\n" + kGoodBefore + kGoodAfter, kStoredAround,
                     {{2, "a value under a deleted key"}}});
    // A stray '\' never swallows the next value; a list that goes on with garbage costs its own lines.
    cases.push_back({"a continuation into the next value", kGoodBefore + "\"b\"=hex:01,\\\n" + kGoodAfter, kStoredAround,
                     {{3, "a hex list ends in '\\' but the next line is no part of it"}}});
    cases.push_back({"a continuation into garbage", kGoodBefore + "\"b\"=hex:01,\\\n  02,\\\n  zz\n" + kGoodAfter,
                     kStoredAround, {{3, "bad byte in a hex list"}}});
    cases.push_back({"a continuation at the end", kGoodBefore + kGoodAfter + "\"b\"=hex:01,\\\n\n", kStoredAround,
                     {{4, "the file ends inside a hex list"}}});
    return cases;
}

// Runs a Case through the loader by way of a real file: Load writes the bytes and restarts, and
// Check compares the hive and the messages.
class HiveText : public ::testing::Test {
protected:
    // Loads text as the file of HKEY_CURRENT_USER; the debug output of the load goes to output.
    void Load(const std::string& bytes, testkit::DebugOutputCapture& output) {
        registry_.writeHiveFile(HKEY_CURRENT_USER, bytes);
        // The capture is shared by several loads, and Check counts the messages of one, so earlier
        // output has to go first.
        output.clear();
        // The restart succeeds even when lines are skipped; false is kept for files that are
        // refused as a whole.
        EXPECT_TRUE(registry_.restart()) << output.utf8();
    }

    void Check(const Case& c) {
        SCOPED_TRACE(c.what);
        testkit::DebugOutputCapture output;
        // Three encodings times three line ends make nine loads for a case. The expected hive and
        // line numbers are the same in all nine, so CR LF has to count as one line end.
        for (const Encoding encoding : kEncodings) {
            for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
                // The second character of the line end is nonzero for CR LF alone; for a lone CR
                // it is the terminator of the string.
                SCOPED_TRACE(testing::Message() << "encoding " << static_cast<int>(encoding) << ", line end "
                                                << (lineEnd[0] == '\n' ? "LF" : lineEnd[1] ? "CR LF" : "CR"));
                // The line ends are replaced while the text is still UTF-8, so in UTF-16 they
                // become full two-byte units.
                Load(Encoded(WithLineEnds(c.text, lineEnd), encoding), output);
                EXPECT_EQ(StoredHive(HKEY_CURRENT_USER), c.stored);
                const std::string log = output.utf8();
                const std::string file = registry_.hiveFile(HKEY_CURRENT_USER).string();
                for (const Skipped& skipped : c.skipped) {
                    // The expected message has the file, the line, the reason and the LF that ends
                    // it, so a longer reason that merely starts the same does not match.
                    const std::string line = file + ", line " + std::to_string(skipped.line) + " skipped: " + skipped.why + "\n";
                    EXPECT_NE(log.find(line), std::string::npos) << "expected: " << line << "got: " << log;
                }
                // The loop above finds the expected messages but would miss surplus ones. The
                // count catches those, and for an accepted form it must be zero.
                EXPECT_EQ(Occurrences(log, " skipped: "), c.skipped.size()) << log;
            }
        }
    }

    testkit::TempRegistry registry_;
};

TEST_F(HiveText, EveryFormThatEditorsWriteLoads) {
    for (const Case& c : AcceptedForms()) Check(c);
}

TEST_F(HiveText, ABadLineCostsThatLineOnly) {
    for (const Case& c : BadLines()) Check(c);
}

TEST_F(HiveText, ABadLineOfTheLocalMachineHiveIsReportedInItsFile) {
    registry_.writeHiveFile(HKEY_LOCAL_MACHINE, "[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:1\n\"w\"=nonsense\n");
    testkit::DebugOutputCapture output;
    ASSERT_TRUE(registry_.restart());
    EXPECT_NE(output.utf8().find(registry_.hiveFile(HKEY_LOCAL_MACHINE).string() + ", line 3 skipped: unknown kind of value"),
              std::string::npos)
        << output.utf8();
    EXPECT_EQ(StoredHive(HKEY_LOCAL_MACHINE), "\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000001\n");
}

}  // namespace
