// The shell-out functions as scripts call them: the forms of Shell_NavigateTo and Shell_ComposeMessage, the
// process-wide OnNavigateTo event, and the file check.

#include "ShellScriptFixture.h"

#include "platform/DevicePath.h"
#include "platform/Launch.h"
#include "platform/ShellLibrary.h"

#include <optional>
#include <string>
#include <vector>

namespace shellscript {
namespace {

class ShellFunctionsTest : public ShellScriptFixture {
protected:
    void SetUp() override {
        ShellScriptFixture::SetUp();
        // The record of launches outlives a single test, so it is emptied to let the tests count
        // from zero.
        platform::launch_simulation::ClearLaunches();
    }

    // The locations OnNavigateTo reports while the chunk runs, comma-separated, or "error: " and the chunk's
    // error without its position. The
    // listener is a script function connected through Shell_GetOnNavigateTo and removed again in any case:
    // the event outlives this script state.
    std::string Opened(const std::string& chunk) const {
        // The chunk runs inside pcall so that an error can't skip the disconnect. The pattern cuts
        // the shortest leading part that ends in a line number, as in "name:1: ", and leaves the
        // message. Several locations come out in order as "1,2", none as an empty string.
        return Eval(
            "(function()\n"
            "    local seen = {}\n"
            "    local function record(location) seen[#seen + 1] = location end\n"
            "    local event = Shell_GetOnNavigateTo()\n"
            "    event:connect(record)\n"
            "    local ok, message = pcall(function() " +
            chunk +
            " end)\n"
            "    event:disconnect(record)\n"
            "    if not ok then return 'error: ' .. (tostring(message):gsub('^.-:%d+: ', '')) end\n"
            "    return table.concat(seen, ',')\n"
            "end)()");
    }
};

TEST_F(ShellFunctionsTest, NavigateToReadsOneArgumentAsALocationAndTwoByTheKindOfTheFirst) {
    // A single argument is read as a number: '9' gives 9, 2.7 is cut to 2, and text without a
    // number gives 0. With two, a number or the name of a location decides alone, other text such
    // as 'notes.exe' reports 0, and two empty texts report nothing. Three arguments or none match
    // no form.
    const struct Case {
        const char* call;
        const char* opened;
    } cases[] = {
        {"Shell_NavigateTo('abc')", "0"},
        {"Shell_NavigateTo(ShellLocation_Clock)", "1"},
        {"Shell_NavigateTo('9')", "9"},
        {"Shell_NavigateTo(2.7)", "2"},
        {"Shell_NavigateTo(ShellLocation_Alarm, 'ignored')", "2"},
        {"Shell_NavigateTo('ShellLocation::Alarm', '')", "2"},
        {"Shell_NavigateTo('notes.exe', '-new')", "0"},
        {"Shell_NavigateTo('', '')", ""},
        {"Shell_NavigateTo()", "error: No matching function for overloaded 'Shell_NavigateTo'"},
        {"Shell_NavigateTo(1, '', '')", "error: No matching function for overloaded 'Shell_NavigateTo'"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.call);
        EXPECT_EQ(Opened(test.call), test.opened);
    }
}

TEST_F(ShellFunctionsTest, ComposeMessageTakesTwoOrFourTexts) {
    ASSERT_EQ(Run("Shell_ComposeMessage('SMS', '+4912345')\n"
                  "Shell_ComposeMessage('SMS', '+4912345', 'Hello', 'World')"),
              "");
    const std::vector<platform::launch_simulation::Launch> launches = platform::launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 2u);
    // The raw text is compared here to pin down the quotes, while the longer command line below is
    // split first and compared by its arguments.
    EXPECT_EQ(launches[0].commandLine, u"-service \"SMS\" -to \"+4912345\"");
    EXPECT_EQ(platform::CommandLineToArgv(launches[1].commandLine),
              (std::vector<std::u16string>{u"-service", u"SMS", u"-to", u"+4912345", u"-subject", u"Hello", u"-text",
                                           u"World"}));
    // One and three texts fall between the two accepted forms; a subject without a body is
    // refused, not filled in.
    for (const char* call : {"Shell_ComposeMessage('SMS')", "Shell_ComposeMessage('SMS', 'a', 'b')"}) {
        SCOPED_TRACE(call);
        EXPECT_TRUE(FailsWith(call, "No matching function for overloaded 'Shell_ComposeMessage'"));
    }
}

TEST_F(ShellFunctionsTest, PickPictureHandsFlagAndFolderToThePickerAndAnswersThePick) {
    // The last check compares the complete list of calls, so calls left from before would break
    // it.
    platform::shell_library_simulation::ClearCalls();
    platform::shell_library_simulation::SetPickedPicture(u"\\My Pictures\\b.jpg");
    // Backslashes are escaped twice, by C++ and by Lua: four in this source are one in the folder
    // that the picker gets.
    EXPECT_EQ(Eval("Shell_PickPicture(true, '\\\\My Pictures')"), "\\My Pictures\\b.jpg");
    platform::shell_library_simulation::SetPickedPicture(std::nullopt);
    // No pick comes back as an empty string, not nil. The empty folder is handed on as null, as
    // the second recorded call shows.
    EXPECT_EQ(Eval("Shell_PickPicture(false, '')"), "");
    EXPECT_EQ(platform::shell_library_simulation::Calls(),
              (std::vector<std::u16string>{u"entry 2042 \"\\My Pictures\" 0x1000002", u"entry 2042 null 0x10002"}));
}

TEST_F(ShellFunctionsTest, IsFileExistAsksTheFileSystemOnlyForAPath) {
    std::vector<std::u16string> lookups;
    // The hook serves only to record each path that is looked up; by returning no replacement it
    // redirects nothing. It refers to the local vector, so it must be removed before the test
    // ends.
    platform::SetPathRedirection([&lookups](std::u16string_view path) -> std::optional<std::u16string> {
        lookups.emplace_back(path);
        return std::nullopt;
    });
    const std::string empty = Eval("tostring(Shell_IsFileExist('')) .. ' ' .. tostring(Shell_IsFileExist(nil))");
    // A copy taken at this point, because the calls that follow add to the same vector.
    const std::vector<std::u16string> lookupsForEmpty = lookups;
    const std::string paths = Eval(
        "tostring(Shell_IsFileExist('\\\\Movies\\\\root.odv')) .. ' ' .. tostring(Shell_IsFileExist('\\\\movies'))"
        " .. ' ' .. tostring(Shell_IsFileExist('\\\\Movies\\\\none.odv'))");
    // Taken out ahead of the checks, so the hook is gone whatever they find.
    platform::SetPathRedirection({});

    EXPECT_EQ(empty, "false false");
    EXPECT_TRUE(lookupsForEmpty.empty());
    // The folder counts as existing too, and its name is found although it is written in small
    // letters.
    EXPECT_EQ(paths, "true true false");
    // One lookup for each call, in the order of the calls and with the path exactly as the script
    // wrote it.
    EXPECT_EQ(lookups, (std::vector<std::u16string>{u"\\Movies\\root.odv", u"\\movies", u"\\Movies\\none.odv"}));
}

}  // namespace
}  // namespace shellscript
