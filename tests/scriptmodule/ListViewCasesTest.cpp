// List views as scripts drive them, in a headless movie (ListsMovie.h): the case files whose cases need the
// views run each case in a fresh movie.

#include "ListsMovie.h"
#include "ModuleState.h"

#include <gtest/gtest.h>

#include <string>

namespace scriptmodule {
namespace {

class ListViewCases : public ListsMovie, public ::testing::WithParamInterface<const char*> {};

TEST_P(ListViewCases, EveryCasePasses) {
    const std::string file = GetParam();
    const std::vector<std::string> names = CaseNames(file);
    EXPECT_FALSE(names.empty());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            TearDown();
            SetUp();
        }
        const std::string script =
            "local cases = dofile([[" + CasePath(file) + "]]) cases[" + std::to_string(i + 1) + "][2]()";
        EXPECT_EQ(Run(script, names[i]), "") << file << ": " << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Module, ListViewCases, ::testing::Values("listviews.lua", "list_scrolling.lua"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace scriptmodule
