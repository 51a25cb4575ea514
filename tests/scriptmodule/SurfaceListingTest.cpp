// The module's script surface against the listing kept in data/surface.txt. A class, member, function or
// constant that appears, disappears or changes access shows as a difference.

#include "ModuleState.h"
#include "SurfaceListing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace scriptmodule {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SurfaceListing, MatchesTheKeptListing) {
    ModuleState state;
    // The test helpers are globals of their own, not the module's.
    ASSERT_EQ(state.Run("advance_clock, new_object_list, new_bool_slot, finish_slots, slot_value, update_property ="
                        " nil"),
              "");
    ASSERT_EQ(state.Run("new_slot, slot_target, end_firing, key_down, delete_waiting_assets = nil"),
              "");
    const std::string listing = SurfaceListing(state.L());
    const std::string kept = ReadFile(std::string(PARVEL_TEST_DATA) + "/surface.txt");
    if (listing != kept) {
        std::istringstream built(listing);
        std::istringstream expected(kept);
        std::string builtLine;
        std::string expectedLine;
        int line = 1;
        while (std::getline(built, builtLine) && std::getline(expected, expectedLine) && builtLine == expectedLine) {
            ++line;
        }
        std::ofstream(::testing::TempDir() + "surface.txt") << listing;
        ADD_FAILURE() << "line " << line << ": built \"" << builtLine << "\", kept \"" << expectedLine
                      << "\"; the whole listing as built is in " << ::testing::TempDir() << "surface.txt";
    }
}

}  // namespace
}  // namespace scriptmodule
