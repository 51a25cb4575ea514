// The module's behaviour through script case files: each file (cases/*.lua) returns a list of
// {name, function}; every case runs in a fresh state with the module open and passes when it returns.

#include "ModuleState.h"

#include <gtest/gtest.h>

#include <string>

namespace scriptmodule {
namespace {

class CaseFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(CaseFiles, EveryCasePasses) {
    const std::string file = GetParam();
    const std::vector<std::string> names = CaseNames(file);
    EXPECT_FALSE(names.empty());
    for (std::size_t i = 0; i < names.size(); ++i) {
        ModuleState state;
        const std::string script = "local cases = dofile([[" + CasePath(file) + "]]) cases[" +
                                   std::to_string(i + 1) + "][2]()";
        EXPECT_EQ(state.Run(script, names[i]), "") << file << ": " << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Module, CaseFiles,
                         ::testing::Values("opening.lua", "constants.lua", "values.lua", "properties.lua",
                                           "image.lua", "events.lua", "addresses.lua", "timer.lua",
                                           "object_list.lua", "collections.lua", "scenegraph.lua",
                                           "key.lua", "text.lua", "input.lua", "language.lua", "out_params.lua",
                                           "layouts.lua", "generators.lua"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace scriptmodule
