// Every member of the application's script classes, called with missing, odd and out-of-range arguments:
// each call either works or ends in a script error, and never reaches freed or null objects.

#include "ShellScriptFixture.h"

namespace shellscript {
namespace {

using AwkwardArgumentsTest = ShellScriptFixture;

// Calls every method, getter and setter of the object's class with each argument list of `awkward`.
constexpr const char* kSweep = R"(
    awkward = {{}, {nil, nil, nil, nil}, {"text", {}, -1.5, true}, {1e300, -1e300, 0/0, print},
               {Softkey(), _application, false}}
    swept = 0
    function sweep(object)
        local _ = object.nothing
        local metatable = getmetatable(object)
        for _, kind in ipairs({".fn", ".get", ".set"}) do
            for _, member in pairs(metatable[kind]) do
                for _, arguments in ipairs(awkward) do
                    pcall(member, object, unpack(arguments, 1, 4))
                    pcall(member, unpack(arguments, 1, 4))
                    swept = swept + 1
                end
            end
        end
    end
)";

TEST_F(AwkwardArgumentsTest, MembersOfTheApplicationsClassesStaySafe) {
    ASSERT_EQ(Run(kSweep), "");
    ASSERT_EQ(Run("sweep(Softkey('Back', print, 1)) sweep(_application.Glidex) sweep(_application.Navigator)"
                  "_application.Navigator.OnWheel:connect(function(event) sweep(event) end)"),
              "");
    application->GetNavigator().OnWMWheel(0x0805, 0x01020304);
    ASSERT_EQ(Run("sweep(_application) collectgarbage() collectgarbage()"), "");
    EXPECT_NE(Eval("swept"), "0");
    // The application still answers afterwards.
    EXPECT_EQ(Eval("swig_type(Application_Instance())"), "Parvel::Application *");
}

}  // namespace
}  // namespace shellscript
