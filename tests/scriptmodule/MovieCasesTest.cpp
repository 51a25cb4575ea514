// The module's behaviour on the objects of a loaded movie: each movie case file (cases/movie_*.lua) returns a
// list of {name, function}; every case runs in a fresh fixture movie (MovieHarness.h) and passes when it
// returns.

#include "ModuleState.h"
#include "MovieHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace scriptmodule {
namespace {

std::string ReadCaseFile(const std::string& file) {
    std::ifstream in(CasePath(file), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class MovieCaseFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(MovieCaseFiles, EveryCasePasses) {
    const std::string file = GetParam();
    const std::vector<std::string> names = CaseNames(file);
    EXPECT_FALSE(names.empty());
    const std::string source = ReadCaseFile(file);
    for (std::size_t i = 0; i < names.size(); ++i) {
        MovieHarness harness;
        const std::string script =
            "local cases = (function() " + source + "\nend)() cases[" + std::to_string(i + 1) + "][2]()";
        EXPECT_EQ(harness.Run(script, names[i]), "") << file << ": " << names[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Movie, MovieCaseFiles,
                         ::testing::Values("movie_scene.lua", "movie_input.lua", "movie_locale.lua"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace scriptmodule
