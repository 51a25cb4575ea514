#include "kit/FreshProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testkit {

void InFreshProcess(const std::function<void()>& story) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            story();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace testkit
